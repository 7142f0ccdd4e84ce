// The hook object with a scripted key source, screen and main window: when the hook is there, what
// the keys do, and how a screenshot reaches the editor.
#include "platform/screen_source.h"
#include "system/global_keys.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace huebench;

namespace {

// A key source without a system behind it. Start stores the hook's handler, and Key calls it
// directly, so a test sees at once whether the key was swallowed (true) or passed on (false). Key
// needs an earlier Start.
struct TFakeKeys : TKeySource {
    TKeyHandler handler;
    int starts = 0, stops = 0;
    bool running = false, printTaken = false, refusePrint = false;
    bool Start(TKeyHandler h) override
    {
        handler = std::move(h);
        ++starts;
        running = true;
        return true;
    }
    void Stop() override
    {
        ++stops;
        running = false;
    }
    bool SetTakeOverPrint(bool on) override
    {
        printTaken = on && !refusePrint;
        // Letting PrintScreen go succeeds even with refusePrint set; only taking it over can be
        // refused.
        return on ? !refusePrint : true;
    }
    bool Key(bool down, TVirtualKey vk) { return handler(down, vk); }
};

// The screen is 64 x 48 and the foreground window 20 x 10, so the size of a delivered picture
// tells which of the two was captured.
struct TFakeScreen : TScreenSource {
    int copies = 0;
    bool fail = false;
    TRect VirtualScreen() override { return {0, 0, 64, 48}; }
    std::optional<TForegroundWindow> ForegroundWindow() override
    {
        // The rectangle is given by its edges: 30 - 10 = 20 wide and 20 - 10 = 10 high.
        return TForegroundWindow{5, {10, 10, 30, 20}, false, {}, false};
    }
    void CopyScreenArea(const TRect& area, TBitmap32& bitmap) override
    {
        // Counted before the possible throw, so a failed attempt counts as well.
        ++copies;
        if (fail)
            throw TScreenError("Cannot read the screen.");
        bitmap.SetSize(area.Width(), area.Height(), 0xFF336699);
    }
    std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect&, TWindowId, TColor32) override
    {
        throw TScreenError("no backdrop here");
    }
};

// Records the calls of the hook in order in events, so that a comparison checks both what happened
// and its sequence. Texts offered as colors are kept apart in parsed.
struct TFakeHost : TGlobalKeysHost {
    bool active = false, modified = false, confirm = true;
    QStringList parsed;
    QStringList events;
    TBitmap32 presented;
    bool presentedAlpha = false;
    bool IsMainWindowActive() override { return active; }
    bool ParseColorText(const QString& text) override
    {
        parsed << text;
        // Takes any text that starts like an rgb color, which is enough to tell the rig's default
        // clipboard from "hello".
        return text.startsWith(QLatin1String("rgb("));
    }
    void ShowSelectColorPage() override { events << QStringLiteral("select color"); }
    bool IsImageModified() override { return modified; }
    bool PresentScreenshot(TBitmap32 image, bool hasAlpha) override
    {
        // Plays the question about unsaved changes: "asked" is recorded first, and with confirm
        // false the picture is dropped before presented is touched.
        if (modified) {
            events << QStringLiteral("asked");
            if (!confirm)
                return false;
        }
        presented = std::move(image);
        presentedAlpha = hasAlpha;
        events << QStringLiteral("presented");
        return true;
    }
    void ShowConvertImagePage() override { events << QStringLiteral("convert image"); }
    void ReportCaptureError(const QString& text) override { events << QStringLiteral("error: ") + text; }
};

// The members refer to each other, and they are built in the order of their declaration: screen
// must precede grabber, and keys, grabber and host must precede hook. Destruction runs the other
// way, so the hook goes before the objects it uses.
struct TRig {
    TFakeKeys keys;
    TFakeScreen screen;
    TFakeHost host;
    TDirectGrabber grabber{screen};
    TGlobalKeys hook{keys, grabber, host};
    QString clipboard = QStringLiteral("rgb(1, 2, 3)");
    TRig()
    {
        // Reads the rig's own string instead of the system clipboard. The lambda holds this, so a
        // rig must stay where it was built.
        hook.ReadClipboardText = [this] { return clipboard; };
        // The grabber's wait is replaced by nothing, so captures run without a delay.
        grabber.WaitWithMessages = [] {};
        hook.SetHandleCopyColor(true);
        hook.SetHandlePrintScreen(true);
    }
    // Returns whether the press of PrintScreen was swallowed. Alt goes down before it and up after
    // it, because Alt must be held at that press to choose the window instead of the screen.
    bool PressPrint(bool withAlt = false)
    {
        if (withAlt)
            keys.Key(true, VK_LMENU);
        const bool swallowed = keys.Key(true, VK_SNAPSHOT);
        keys.Key(false, VK_SNAPSHOT);
        if (withAlt)
            keys.Key(false, VK_LMENU);
        return swallowed;
    }
    // Delivery needs the event loop, which QTRY_VERIFY runs until the hook is no longer busy.
    void WaitForDelivery() { QTRY_VERIFY(!hook.CaptureBusy); }
};

}  // namespace

class TGlobalKeysTest : public QObject {
    Q_OBJECT
private slots:
    void hookFollowsTheTwoOptions()
    {
        TFakeKeys keys;
        TFakeScreen screen;
        TFakeHost host;
        TDirectGrabber grabber(screen);
        TGlobalKeys hook(keys, grabber, host);
        QVERIFY(!hook.HookInstalled());
        hook.SetHandlePrintScreen(true);
        QVERIFY(hook.HookInstalled());
        QVERIFY(keys.printTaken);
        hook.SetHandleCopyColor(true);
        hook.SetHandlePrintScreen(true);  // unchanged: nothing happens
        // Three setter calls, one start: the second option joins the running hook, and the
        // repeated value is ignored.
        QCOMPARE(keys.starts, 1);
        hook.SetHandlePrintScreen(false);  // copy color keeps the hook, PrintScreen is let go
        QVERIFY(hook.HookInstalled());
        QVERIFY(!keys.printTaken);
        hook.SetHandleCopyColor(false);
        QVERIFY(!hook.HookInstalled());
        QCOMPARE(keys.stops, 1);
        // Switching off an option that is already off must not stop the source a second time.
        hook.SetHandleCopyColor(false);
        QCOMPARE(keys.stops, 1);

        // A fresh hook knows nothing of keys held before.
        hook.SetHandleCopyColor(true);
        keys.Key(true, VK_LCONTROL);
        // Ctrl is still down when the hook goes, so its release is not seen. Were the key
        // remembered, the next hook would start with Ctrl held.
        hook.SetHandleCopyColor(false);
        hook.SetHandleCopyColor(true);
        QVERIFY(hook.HookState().PressedKeys.empty());
        // One start for each time the options went from both off to one on.
        QCOMPARE(keys.starts, 3);
    }

    void refusedPrintTakeOverKeepsTheHook()
    {
        TFakeKeys keys;
        keys.refusePrint = true;
        TFakeScreen screen;
        TFakeHost host;
        TDirectGrabber grabber(screen);
        TGlobalKeys hook(keys, grabber, host);
        hook.SetHandlePrintScreen(true);
        // The refusal concerns PrintScreen alone: the hook stays installed, and PrintTakenOver
        // tells that the key was not obtained.
        QVERIFY(hook.HookInstalled());
        QVERIFY(!hook.PrintTakenOver());
    }

    void copyTwiceTakesTheClipboardColor()
    {
        TRig rig;
        rig.keys.Key(true, VK_LCONTROL);
        // The first C passes, so the program in front still makes its copy. The second one, with
        // Ctrl held throughout, is swallowed once the text is accepted as a color.
        QVERIFY(!rig.keys.Key(true, VK_KEY_C));
        rig.keys.Key(false, VK_KEY_C);
        QVERIFY(rig.host.parsed.isEmpty());
        QVERIFY(rig.keys.Key(true, VK_KEY_C));
        QCOMPARE(rig.host.parsed, QStringList{QStringLiteral("rgb(1, 2, 3)")});
        QCOMPARE(rig.host.events, QStringList{QStringLiteral("select color")});

        // Text that is no color: nothing happens and the key passes.
        rig.keys.Key(false, VK_KEY_C);
        rig.keys.Key(false, VK_LCONTROL);
        rig.clipboard = QStringLiteral("hello");
        // The right Ctrl and Insert stand for the other copy shortcut. TFakeHost refuses "hello",
        // so the second Insert passes too, and events keeps its single entry from the first half.
        rig.keys.Key(true, VK_RCONTROL);
        rig.keys.Key(true, VK_INSERT);
        rig.keys.Key(false, VK_INSERT);
        QVERIFY(!rig.keys.Key(true, VK_INSERT));
        QCOMPARE(rig.host.events.size(), 1);
    }

    void printScreenDeliversTheWholeScreenToAnUnmodifiedEditor()
    {
        TRig rig;
        QVERIFY(rig.PressPrint());
        // Already busy when the key call returns, while the host has heard nothing: the delivery
        // is left to the event loop.
        QVERIFY(rig.hook.CaptureBusy);
        QVERIFY(rig.host.events.isEmpty());  // nothing reaches the editor inside the key event
        rig.WaitForDelivery();
        QCOMPARE(rig.host.events,
                 (QStringList{QStringLiteral("presented"), QStringLiteral("convert image")}));
        QCOMPARE(rig.host.presented.Width(), 64);
        QCOMPARE(rig.host.presented.Height(), 48);
        QVERIFY(!rig.host.presentedAlpha);
        // The picture is moved on to the host and not kept in the hook.
        QVERIFY(!rig.hook.CapturedImage);
    }

    void altPrintScreenCapturesTheWindowFrame()
    {
        TRig rig;
        QVERIFY(rig.PressPrint(true));
        rig.WaitForDelivery();
        QCOMPARE(rig.host.presented.Width(), 20);
        QCOMPARE(rig.host.presented.Height(), 10);
    }

    void printScreenWhileBusyIsIgnored()
    {
        TRig rig;
        rig.PressPrint();
        // No event loop has run since the first press, so that capture still waits for delivery.
        // One copy in all shows that the second press took no picture.
        QVERIFY(rig.PressPrint());  // still swallowed
        QCOMPARE(rig.screen.copies, 1);
        rig.WaitForDelivery();
        QCOMPARE(rig.host.events.count(QStringLiteral("presented")), 1);
    }

    void modifiedImageAsksFirstAndDecliningKeepsIt()
    {
        TRig rig;
        rig.host.modified = true;
        rig.host.confirm = false;
        rig.PressPrint();
        rig.WaitForDelivery();
        // After a refusal there is neither "presented" nor a page switch, and the captured picture
        // is dropped.
        QCOMPARE(rig.host.events, QStringList{QStringLiteral("asked")});
        QVERIFY(!rig.hook.CapturedImage);

        rig.host.events.clear();
        rig.host.confirm = true;
        rig.PressPrint();
        rig.WaitForDelivery();
        // The question brought the window up already; no second switch.
        QCOMPARE(rig.host.events, (QStringList{QStringLiteral("asked"), QStringLiteral("presented")}));
    }

    void failedCaptureIsReportedNotDelivered()
    {
        TRig rig;
        rig.screen.fail = true;
        rig.PressPrint();
        // A failure must clear CaptureBusy too; otherwise this wait would time out and later
        // presses would be ignored.
        rig.WaitForDelivery();
        QCOMPARE(rig.host.events, QStringList{QStringLiteral("error: Cannot read the screen.")});
        // A transparency capture whose backdrop cannot be made fails the same way.
        rig.host.events.clear();
        rig.screen.fail = false;
        rig.hook.CaptureAlpha = true;
        rig.PressPrint(true);
        rig.WaitForDelivery();
        QCOMPARE(rig.host.events, QStringList{QStringLiteral("error: no backdrop here")});
    }

    // An empty picture (from any source) never reaches the editor, and leaves it as it was.
    void emptyCaptureIsNotDelivered()
    {
        TRig rig;
        // With a modified image, a delivery made by mistake would show up at once as "asked".
        rig.host.modified = true;
        // Emitted straight from the grabber, past the keys and the screen, to stand for any source
        // of pictures.
        emit rig.grabber.Taken(TBitmap32(), false);
        rig.WaitForDelivery();
        QVERIFY(rig.host.events.isEmpty());
    }
};

// Called by main.cpp under its application object; 0 means that all cases passed.
int RunGlobalKeysTests(int argc, char** argv)
{
    TGlobalKeysTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "global_keys_test.moc"
