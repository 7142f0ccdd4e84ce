#pragma once
// The keyboard hook object: listens to the desktop's keys through a key source, decides with the
// hook rules, asks the screen grabber for screenshots (PrintScreen here, a desktop shortcut through
// Capture) and hands what it takes to the editor from a short timer, so that no question is ever
// asked while a key event is being handled.
#include "imaging/bitmap32.h"
#include "platform/key_source.h"
#include "system/key_hook.h"
#include "system/screen_grabber.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace huebench {

// What the hook needs of the main window.
class TGlobalKeysHost {
public:
    virtual ~TGlobalKeysHost() = default;
    virtual bool IsMainWindowActive() = 0;
    // The color parser: true when the text held a color, which is then the current color.
    virtual bool ParseColorText(const QString& text) = 0;
    // The Select Color page, with the main window brought to the front.
    virtual void ShowSelectColorPage() = 0;
    virtual bool IsImageModified() = 0;
    // Hands the screenshot to the editor as a new, unsaved image, with or without transparency;
    // the editor asks the unsaved-changes question first. False when the user kept the old image.
    virtual bool PresentScreenshot(TBitmap32 image, bool hasAlpha) = 0;
    // The Convert Image page, with the main window brought to the front.
    virtual void ShowConvertImagePage() = 0;
    // A capture that failed; text says why.
    virtual void ReportCaptureError(const QString& text) = 0;
};

class TGlobalKeys : public QObject, private TKeyHookActions {
    Q_OBJECT
public:
    // None of the three is owned; all must outlive this object.
    TGlobalKeys(TKeySource& keys, TScreenGrabber& grabber, TGlobalKeysHost& host, QObject* parent = nullptr);
    ~TGlobalKeys() override;

    // The hook is installed exactly while one of the two is on; setting the current value does nothing.
    bool HandlePrintScreen() const { return options_.HandlePrintScreen; }
    void SetHandlePrintScreen(bool value);
    bool HandleCopyColor() const { return options_.HandleCopyColor; }
    void SetHandleCopyColor(bool value);
    bool HookInstalled() const { return hookInstalled_; }
    // Whether PrintScreen is kept from other programs (the desktop may refuse).
    bool PrintTakenOver() const { return printTakenOver_; }

    // Window captures are made with transparency.
    bool CaptureAlpha = false;
    // Seconds between PrintScreen (or Alt+, Shift+PrintScreen) and the capture, so that a menu can
    // be opened meanwhile; the capture counts as busy from the key on.
    int CaptureDelay = 0;
    // The last capture, waiting for the delivery timer.
    std::optional<TBitmap32> CapturedImage;
    bool CapturedWithAlpha = false;
    QTimer* DeliveryTimer = nullptr;  // created on the first capture
    bool CaptureBusy = false;

    // One key event from the key source; true when it is to be swallowed.
    bool KeyboardHookProc(bool down, TVirtualKey vk);
    void CaptureScreen(bool FullScreen) override;
    // Shift+PrintScreen: an area of the frozen screen, chosen by the user.
    void CaptureArea() override;
    // A screenshot asked for by a desktop shortcut (huebench --capture); nothing while one is on
    // its way to the editor.
    void Capture(TGrabTarget target);
    void DeliveryTimerTick();
    const TKeyHookState& HookState() const { return state_; }

    // Replaceable for tests: how the clipboard text is read.
    std::function<QString()> ReadClipboardText;

private:
    void Taken(const TBitmap32& image, bool withAlpha);
    void Failed(const QString& message, bool quiet);
    // A key's capture, after CaptureDelay seconds (busy meanwhile).
    void CaptureFromKey(TGrabTarget target);
    void StartDelivery();
    void UpdateHook();
    void InstallHook();
    void RemoveHook();
    bool IsCaptureBusy() const override { return CaptureBusy; }
    bool IsMainWindowActive() const override { return host_.IsMainWindowActive(); }
    bool TakeClipboardColor() override;

    TKeySource& keys_;
    TScreenGrabber& grabber_;
    TGlobalKeysHost& host_;
    TKeyHookOptions options_;
    TKeyHookState state_;
    bool hookInstalled_ = false;
    bool printTakenOver_ = false;
    bool waiting_ = false;  // a screenshot asked of the grabber has not come yet
    QString captureError_;
};

}  // namespace huebench
