#include "app/system_colors.h"
#include "color/color_parser.h"
#include "color/color_value.h"

#include <QApplication>
#include <QtTest>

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
        InstallDesktopSystemColors();

        TColorPageModel page;
        page.Color = 0xB580ED;
        QVERIFY(ParseColorText(page, "clBtnFace", false));
        QCOMPARE(ToColor32(page.Color), MakeColor32(10, 20, 30));

        pal.setColor(QPalette::Active, QPalette::Button, QColor(200, 100, 50));
        QApplication::setPalette(pal);
        QCOMPARE(ToColor32(page.Color), MakeColor32(200, 100, 50));
        // Indices without a palette counterpart keep the built-in defaults.
        QCOMPARE(ToColor32(0x80000002u), ToColor32(DefaultSystemColor(2)));
        SetSystemColorProvider(nullptr);
    }
};

QTEST_MAIN(SystemColorsTest)
#include "system_colors_test.moc"
