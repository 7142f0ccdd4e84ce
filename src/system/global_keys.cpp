#include "system/global_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace huebench {

TGlobalKeys::TGlobalKeys(TKeySource& keys, TScreenGrabber& grabber, TGlobalKeysHost& host, QObject* parent)
    : QObject(parent), keys_(keys), grabber_(grabber), host_(host)
{
    // Qt's clipboard gives up on an owner that does not answer, so a dead program cannot hang us.
    ReadClipboardText = [] { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); };
    connect(&grabber_, &TScreenGrabber::Taken, this, &TGlobalKeys::Taken);
    connect(&grabber_, &TScreenGrabber::Failed, this, &TGlobalKeys::Failed);
}

TGlobalKeys::~TGlobalKeys()
{
    RemoveHook();
}

void TGlobalKeys::SetHandlePrintScreen(bool value)
{
    if (value == options_.HandlePrintScreen)
        return;
    options_.HandlePrintScreen = value;
    UpdateHook();
}

void TGlobalKeys::SetHandleCopyColor(bool value)
{
    if (value == options_.HandleCopyColor)
        return;
    options_.HandleCopyColor = value;
    UpdateHook();
}

void TGlobalKeys::UpdateHook()
{
    const bool wanted = options_.HandlePrintScreen || options_.HandleCopyColor;
    if (wanted && !hookInstalled_)
        InstallHook();
    else if (!wanted && hookInstalled_)
        RemoveHook();
    const bool takeOver = hookInstalled_ && options_.HandlePrintScreen;
    if (takeOver != printTakenOver_)
        printTakenOver_ = keys_.SetTakeOverPrint(takeOver) && takeOver;
}

void TGlobalKeys::InstallHook()
{
    state_.Reset();
    hookInstalled_ = keys_.Start([this](bool down, std::uint32_t vk) { return KeyboardHookProc(down, vk); });
}

void TGlobalKeys::RemoveHook()
{
    if (printTakenOver_)
        keys_.SetTakeOverPrint(false);
    printTakenOver_ = false;
    if (hookInstalled_)
        keys_.Stop();
    hookInstalled_ = false;
    state_.Reset();
}

bool TGlobalKeys::KeyboardHookProc(bool down, TVirtualKey vk)
{
    if (!hookInstalled_)
        return false;
    return state_.KeyEvent(down ? TKeyMessage::KeyDown : TKeyMessage::KeyUp, vk, options_, *this);
}

bool TGlobalKeys::TakeClipboardColor()
{
    const QString text = ReadClipboardText ? ReadClipboardText() : QString();
    if (!host_.ParseColorText(text))
        return false;
    host_.ShowSelectColorPage();
    return true;
}

void TGlobalKeys::CaptureScreen(bool FullScreen)
{
    CaptureFromKey(FullScreen ? TGrabTarget::Screen : TGrabTarget::ActiveWindow);
}

void TGlobalKeys::CaptureArea()
{
    CaptureFromKey(TGrabTarget::Area);
}

void TGlobalKeys::CaptureFromKey(TGrabTarget target)
{
    if (CaptureDelay <= 0 || CaptureBusy) {
        Capture(target);
        return;
    }
    // Busy from the key on: another PrintScreen meanwhile starts nothing.
    CaptureBusy = true;
    QTimer::singleShot(CaptureDelay * 1000, this, [this, target] {
        CaptureBusy = false;
        Capture(target);
    });
}

void TGlobalKeys::Capture(TGrabTarget target)
{
    // A capture still on its way to the editor wins.
    if (CaptureBusy)
        return;
    CaptureBusy = true;
    captureError_.clear();
    waiting_ = true;
    if (!grabber_.Grab(target, CaptureAlpha)) {
        waiting_ = false;
        CaptureBusy = false;
        std::fprintf(stderr, "huebench: the desktop is still busy with another screenshot.\n");
    }
}

void TGlobalKeys::Taken(const TBitmap32& image, bool withAlpha)
{
    // What was asked for here, or a screenshot the desktop sent on its own while none is on its way.
    if (!std::exchange(waiting_, false) && CaptureBusy)
        return;
    CaptureBusy = true;
    CapturedImage = image;
    CapturedWithAlpha = withAlpha;
    StartDelivery();
}

void TGlobalKeys::Failed(const QString& message, bool quiet)
{
    if (!std::exchange(waiting_, false) && CaptureBusy)
        return;
    if (quiet) {
        // The user (or the desktop on the user's behalf) said no: nothing to show but one line.
        std::fprintf(stderr, "huebench: %s\n", qPrintable(message));
        CaptureBusy = false;
        return;
    }
    CaptureBusy = true;
    CapturedImage.reset();
    captureError_ = message;
    StartDelivery();
}

void TGlobalKeys::StartDelivery()
{
    if (!DeliveryTimer) {
        DeliveryTimer = new QTimer(this);
        DeliveryTimer->setInterval(50);
        connect(DeliveryTimer, &QTimer::timeout, this, &TGlobalKeys::DeliveryTimerTick);
    }
    DeliveryTimer->start();
}

void TGlobalKeys::DeliveryTimerTick()
{
    DeliveryTimer->stop();
    // Taken out first and the busy flag kept until the end: a PrintScreen while the question is
    // open is ignored instead of replacing this capture or stacking a second question.
    std::optional<TBitmap32> image = std::move(CapturedImage);
    CapturedImage.reset();
    const QString error = std::exchange(captureError_, QString());
    struct TClearBusy {
        bool& busy;
        ~TClearBusy() { busy = false; }
    } clearBusy{CaptureBusy};
    if (image && image->Empty()) {
        // Never an empty image in the editor: it could neither be saved nor resized.
        std::fputs("huebench: the screenshot came out empty\n", stderr);
        return;
    }
    if (!image) {
        if (!error.isEmpty())
            host_.ReportCaptureError(error);
        return;
    }
    const bool wasUnmodified = !host_.IsImageModified();
    if (!host_.PresentScreenshot(std::move(*image), CapturedWithAlpha))
        return;
    if (wasUnmodified)
        host_.ShowConvertImagePage();
}

}  // namespace huebench
