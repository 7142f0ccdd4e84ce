#include "app/system_colors.h"
#include "color/color_parser.h"
#include "color/color_value.h"

#include <QApplication>
#include <QtTest>
#include <optional>

using namespace huebench;

class SystemColorsTest : public QObject {
    Q_OBJECT
private slots:
    // A typed system color name shows the desktop's color, and follows a palette change.
    void FollowTheDesktopPalette()
    {
        QPalette pal = QApplication::palette();
        pal.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
        QApplication::setPalette(pal);
        std::optional<TSystemColors> desktop;
        desktop.emplace();

        TColorPageModel page;
        page.Color = 0xB580ED;
        QVERIFY(ParseColorText(page, "clBtnFace", false));
        QCOMPARE(ToColor32(page.Color), MakeColor32(10, 20, 30));

        pal.setColor(QPalette::Active, QPalette::Button, QColor(200, 100, 50));
        QApplication::setPalette(pal);
        QCOMPARE(ToColor32(page.Color), MakeColor32(200, 100, 50));
        // Indices without a palette counterpart keep the built-in defaults.
        QCOMPARE(ToColor32(0x80000002u), ToColor32(DefaultSystemColor(2)));
        // Gone with its owner: the built-in table answers again.
        desktop.reset();
        QCOMPARE(ToColor32(page.Color), ToColor32(DefaultSystemColor(15)));
    }
};

QTEST_MAIN(SystemColorsTest)
#include "system_colors_test.moc"
