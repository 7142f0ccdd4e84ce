// The image view on a screen scaled by 1.5: 100 % is one image pixel per device pixel, and view
// coordinates still map to the right image pixels.
#include "controls/my_hint.h"
#include "editor/image_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace huebench;

class ImageViewHiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void oneImagePixelPerDevicePixelAndExactCoordinates()
    {
        TImageDocument doc;
        TBitmap32 img(300, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                img.SetPixel(x, y, 0xFF000000u | TColor32(x << 12) | TColor32(y));
        doc.SetBitmap(std::move(img));
        TImageView view(&doc);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.DevicePixelRatio(), 1.5);
        view.RenderBackBuffer();
        QCOMPARE(view.BackBuffer().Width(), 300);
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(151, 77), QPoint(299, 299)})
            QCOMPARE(view.BackBuffer().Pixel(p.x(), p.y()), doc.Bitmap().Pixel(p.x(), p.y()));
        QCOMPARE(view.ControlToImage(QPointF(100, 30)), (TFloatPoint{150, 45}));

        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), view.mapToGlobal(QPointF(50, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QCOMPARE(doc.Selection(), (TFloatRect{15, 15, 76, 46}));
        QCOMPARE(view.SizeHint()->Caption(), QStringLiteral("61 x 31 px"));
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));

        // A wheel notch scrolls 16 view pixels: 24 device pixels.
        TBitmap32 tall(300, 3000);
        doc.SetBitmap(std::move(tall));
        QWheelEvent wheel(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QCOMPARE(view.Zoom().ScrollY(), 24);
        // The thumb lies in view coordinates: 2000 view pixels of image in a 200-pixel view.
        QCOMPARE(view.VertScrollLayer()->Location.height(), 27);
        QCOMPARE(view.VertScrollLayer()->Location.right(), 199);
    }
};

QTEST_MAIN(ImageViewHiDpiTest)
#include "image_view_hidpi_test.moc"
