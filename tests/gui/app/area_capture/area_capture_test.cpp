// An area of the frozen screen: a drag chooses it in device pixels (the arrow keys move the dragged
// corner by one), the release hands exactly those pixels on, Escape gives up; Shift+PrintScreen in
// the window brings the area to the editor as a new image.
#include "app/area_capture.h"
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "controls/magnifier.h"
#include "editor/image_document.h"
#include "imaging/operations.h"
#include "support/fake_platform.h"
#include "system/global_keys.h"
#include "system/instance_channel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace huebench;

namespace {

// Drives an area choice on a frozen screen with synthetic mouse and key events and compares the
// pixels it hands over with a crop of the source picture. The first two tests build the capture
// directly; the third reaches it through the main window, its key hook and a fake platform. In all
// of them the capture window is looked up among the visible top-level widgets, then given a press,
// a move and a release or Escape, in that order. Positions are given in device pixels and turned
// into window coordinates just before sending.
TBitmap32 Numbered(int w, int h)
{
    TBitmap32 b(w, h);
    // The low 16 bits tell the position: x = 20, y = 30 gives 30 << 8 | 20 = 0x1E14. Values are
    // unique while x stays below 256, so a crop that is off by one pixel there cannot compare
    // equal.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(y << 8 | x));
    return b;
}

// Returns the first visible match or null. The object name matters because the class alone does
// not tell an area capture from another frozen screen.
TFrozenScreenWindow* AreaWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frozen = qobject_cast<TFrozenScreenWindow*>(w);
            frozen && frozen->isVisible() && frozen->objectName() == QLatin1String("AreaCapture"))
            return frozen;
    return nullptr;
}

// The global position of a device pixel's centre, in the window's coordinates.
QPointF Local(TAreaCapture& c, TFrozenScreenWindow* w, int x, int y)
{
    // Going through the capture's own mapping keeps the tests in device pixels at any density: at
    // twice the density, device pixel 20 lies about 10 logical pixels from the left edge.
    return c.Pixels().DeviceToGlobal(QPoint(x, y)) - QPointF(w->Area().topLeft());
}

void Mouse(QWidget* w, QEvent::Type type, const QPointF& local)
{
    // Qt reports the buttons as they are after the event, so a release has none held, while a move
    // names no button but still holds the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, w->mapToGlobal(local),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Key(QWidget* w, int key)
{
    // Sent straight to the window, so it needs no keyboard focus; no key release follows.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class AreaCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void dragNudgeAndReleaseTakeExactlyThoseDevicePixels()
    {
        // A screen at twice the density of its logical desktop.
        const QRect desktop = TFrozenScreen::VirtualDesktop();
        // With two device pixels to each logical one, mixing up the two coordinate systems gives a
        // wrong area instead of passing by chance.
        const TBitmap32 screen = Numbered(desktop.width() * 2, desktop.height() * 2);
        TAreaCapture capture(screen, desktop);
        QSignalSpy chosen(&capture, &TAreaCapture::Chosen);
        capture.Show();
        TFrozenScreenWindow* w = AreaWindow();
        QVERIFY(w);

        Mouse(w, QEvent::MouseButtonPress, Local(capture, w, 20, 30));
        Mouse(w, QEvent::MouseMove, Local(capture, w, 41, 36));
        // Both corner pixels belong to the area: 20 to 41 is 22 wide and 30 to 36 is 7 high, which
        // is what the magnifier's text says.
        QCOMPARE(capture.Area(), QRect(QPoint(20, 30), QPoint(41, 36)));
        QVERIFY(capture.Magnifier() && capture.Magnifier()->isVisible());
        QCOMPARE(capture.Magnifier()->Text(), QStringLiteral("22 x 7 px"));
        // Right and Up move only the dragged corner, from (41, 36) to (42, 35).
        Key(w, Qt::Key_Right);
        Key(w, Qt::Key_Up);
        QCOMPARE(capture.Area(), QRect(QPoint(20, 30), QPoint(42, 35)));
        // The release where the pointer last was keeps the nudged corner.
        Mouse(w, QEvent::MouseButtonRelease, Local(capture, w, 41, 36));
        QCOMPARE(chosen.count(), 1);
        const TBitmap32 got = chosen[0][0].value<TBitmap32>();
        // The crop's right and bottom are exclusive, so the last pixel (42, 35) becomes 43 and 36:
        // 23 x 6 pixels.
        QVERIFY(got == CropBitmap(screen, {20, 30, 43, 36}));
        QVERIFY(!w->isVisible());
    }

    void aDragUpwardsAndEscapeWork()
    {
        const QRect desktop = TFrozenScreen::VirtualDesktop();
        const TBitmap32 screen = Numbered(desktop.width(), desktop.height());
        {
            // The inner block destroys this capture before the second one is shown.
            TAreaCapture capture(screen, desktop);
            QSignalSpy chosen(&capture, &TAreaCapture::Chosen);
            capture.Show();
            TFrozenScreenWindow* w = AreaWindow();
            // Dragging up and to the left swaps the corners but keeps both pixels: 45 to 50 and 38
            // to 40, a crop of 6 x 3.
            Mouse(w, QEvent::MouseButtonPress, Local(capture, w, 50, 40));
            Mouse(w, QEvent::MouseMove, Local(capture, w, 45, 38));
            Mouse(w, QEvent::MouseButtonRelease, Local(capture, w, 45, 38));
            QCOMPARE(chosen.count(), 1);
            QVERIFY(chosen[0][0].value<TBitmap32>() == CropBitmap(screen, {45, 38, 51, 41}));
        }
        TAreaCapture capture(screen, desktop);
        QSignalSpy chosen(&capture, &TAreaCapture::Chosen);
        QSignalSpy cancelled(&capture, &TAreaCapture::Cancelled);
        capture.Show();
        TFrozenScreenWindow* w = AreaWindow();
        Mouse(w, QEvent::MouseButtonPress, Local(capture, w, 5, 5));
        Mouse(w, QEvent::MouseMove, Local(capture, w, 25, 25));
        Key(w, Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        // The button comes up after the cancel and must choose nothing. The window still receives
        // this event, so Escape may hide it but not delete it at once.
        Mouse(w, QEvent::MouseButtonRelease, Local(capture, w, 25, 25));
        QCOMPARE(chosen.count(), 0);
    }

    void shiftPrintScreenBringsTheAreaToTheEditor()
    {
        QTemporaryDir dir;
        TFakePlatform platform = FakePlatformIn(dir);
        platform.capture.Screen = Numbered(64, 48);
        TForm_Main form(platform);
        const TImageDocument& doc = form.ConvertImagePage()->Document();
        // The second round replaces an image that is still modified; answering Yes at once keeps a
        // dialog from stalling the test.
        form.MessageDialogExec = [](TMessageDialog&) { return QMessageBox::Yes; };
        // The delay also widens the drag by one pixel, 8 x 5 and then 9 x 5, so the first round's
        // image cannot pass for the second's.
        for (int delay : {0, 1}) {
            form.GlobalKeyHook()->CaptureDelay = delay;
            platform.keys.Press(VK_LSHIFT);
            QVERIFY(platform.keys.Press(VK_SNAPSHOT));
            platform.keys.Release(VK_SNAPSHOT);
            platform.keys.Release(VK_LSHIFT);
            QVERIFY(form.GlobalKeyHook()->CaptureBusy);
            QTRY_VERIFY(AreaWindow());
            TFrozenScreenWindow* w = AreaWindow();
            auto* capture = qobject_cast<TAreaCapture*>(form.findChild<TAreaCapture*>());
            QVERIFY(capture);
            Mouse(w, QEvent::MouseButtonPress, Local(*capture, w, 3, 4));
            Mouse(w, QEvent::MouseMove, Local(*capture, w, 10 + delay, 8));
            Mouse(w, QEvent::MouseButtonRelease, Local(*capture, w, 10 + delay, 8));
            QTRY_VERIFY(doc.Bitmap() == CropBitmap(platform.capture.Screen, {3, 4, 11 + delay, 9}));
            QVERIFY(doc.ImageModified());
            // The next round presses the keys again, so the hook has to be free first.
            QTRY_VERIFY(!form.GlobalKeyHook()->CaptureBusy);
        }
        // The desktop shortcut's area takes the same way; Escape there keeps the image.
        const TBitmap32 kept = doc.Bitmap();
        form.RunInstanceCommand(TInstanceCommand::CaptureArea);
        QTRY_VERIFY(AreaWindow());
        QVERIFY(form.GlobalKeyHook()->CaptureBusy);
        Key(AreaWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!form.GlobalKeyHook()->CaptureBusy);
        QVERIFY(!AreaWindow());
        QVERIFY(doc.Bitmap() == kept);
    }
};

QTEST_MAIN(AreaCaptureTest)
#include "area_capture_test.moc"
