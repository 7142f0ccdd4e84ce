// The window on a screen scaled by 2: the color map's ring, the bar's triangles and the Settings
// page's wordmark are drawn in device pixels, not as doubled logical pixels.
#include "app/main_window.h"
#include "controls/my_tabs.h"
#include "support/fake_platform.h"
#include "support/find_child.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace huebench;

namespace {

// Whether every 2 x 2 block of device pixels has one color: a picture drawn at logical pixels and
// scaled up.
bool Doubled(const QImage& image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                return false;
        }
    return true;
}

}  // namespace

class MainWindowHiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void ShapesAndWordmarkInDevicePixels()
    {
        QTemporaryDir dir;
        TFakePlatform platform = FakePlatformIn(dir);
        TForm_Main form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), 2.0);
        for (const char* name : {"MapImage", "BarImage"}) {
            const QImage image = Child<QWidget>(&form, name)->grab().toImage();
            QCOMPARE(image.devicePixelRatio(), 2.0);
            QVERIFY2(!Doubled(image), name);
        }
        form.TabStrip()->SetActiveTabIndex(2);
        auto* header = Child<QLabel>(&form, "Image_Background");
        QTRY_VERIFY(header->isVisible());
        QVERIFY2(!Doubled(header->grab().toImage()), "wordmark");
    }
};

QTEST_MAIN(MainWindowHiDpiTest)
#include "main_window_hidpi_test.moc"
