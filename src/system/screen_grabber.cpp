#include "system/screen_grabber.h"

#include "codecs/image_file.h"
#include "platform/platform.h"
#include "platform/portal/screenshot_portal.h"
#include "system/capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <new>

namespace huebench {

// ---- the screen itself ----

TDirectGrabber::TDirectGrabber(TScreenSource& screen, QObject* parent) : TScreenGrabber(parent), screen_(screen)
{
    WaitWithMessages = [] {
        QElapsedTimer timer;
        timer.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (timer.elapsed() <= 50);
    };
}

bool TDirectGrabber::Grab(TGrabTarget target, bool withAlpha)
{
    // The backdrop's pause runs the event loop: a second key press may come in meanwhile.
    if (busy_)
        return false;
    if (target == TGrabTarget::Area && ChooseArea) {
        // Busy until the user has chosen or given up; the answer comes from the choice's events.
        busy_ = true;
        QPointer<TDirectGrabber> self(this);
        QString error;
        const bool started = ChooseArea(
            [self](std::optional<TBitmap32> area) {
                if (!self)
                    return;
                self->busy_ = false;
                if (!area)
                    emit self->Failed(QStringLiteral("the area capture was cancelled"), true);
                else
                    emit self->Taken(std::move(*area), false);
            },
            error);
        if (!started) {
            busy_ = false;
            emit Failed(error, false);
        }
        return true;
    }
    busy_ = true;
    struct TClearBusy {
        bool& busy;
        ~TClearBusy() { busy = false; }
    } clear{busy_};
    QString error;
    TCaptureResult result;
    try {
        result = CaptureScreen(target == TGrabTarget::Screen, withAlpha, screen_, WaitWithMessages);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Not enough memory for the screenshot.");
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty())
        emit Failed(error, false);
    else
        emit Taken(std::move(result.Image), result.WithAlpha);
    return true;
}

// ---- the desktop portal ----

namespace {

// The portal's file as an image; the file stays where the desktop put it (it may be the user's
// copy: GNOME keeps one).
bool ReadPortalFile(const QString& path, TBitmap32& image)
{
    TLoadedImage loaded;
    try {
        if (!LoadImageFile(QFile::encodeName(path).toStdString(), loaded) || loaded.Bitmap.Empty())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    image = std::move(loaded.Bitmap);
    return true;
}

bool Quiet(TPortalStatus status)
{
    return status == TPortalStatus::Cancelled || status == TPortalStatus::Refused;
}

}  // namespace

TPortalGrabber::TPortalGrabber(TScreenshotPortal& portal, QObject* parent) : TScreenGrabber(parent), portal_(portal)
{
    connect(&portal_, &TScreenshotPortal::Finished, this, [this](const TPortalResult& r, bool pick) {
        // A screenshot is the pick's still screen only when one was asked for.
        TRequest request = std::exchange(request_, TRequest::None);
        if (pick)
            request = TRequest::Pick;
        else if (request != TRequest::PickScreen)
            request = TRequest::Editor;
        const bool ok = r.Status == TPortalStatus::Success;
        TBitmap32 image;
        switch (request) {
        case TRequest::None:
        case TRequest::Editor:
            if (!ok)
                emit Failed(r.Message, Quiet(r.Status));
            else if (!ReadPortalFile(r.FilePath, image))
                emit Failed(QString::fromLatin1(kCannotOpenImage), false);
            else
                emit Taken(std::move(image), false);
            break;
        case TRequest::PickScreen:
            if (!ok)
                emit PickScreenFailed(r.Message);
            else if (!ReadPortalFile(r.FilePath, image))
                emit PickScreenFailed(
                    QStringLiteral("The desktop's screenshot \"%1\" cannot be read.").arg(r.FilePath.left(200)));
            else
                emit PickScreenTaken(std::move(image));
            break;
        case TRequest::Pick:
            if (!ok)
                emit PickFailed(r.Message, Quiet(r.Status));
            else if (r.Color)
                emit ColorPicked(*r.Color);
            break;
        }
    });
}

bool TPortalGrabber::Grab(TGrabTarget target, bool)
{
    // The desktop asks for a window or an area itself when the capture is interactive.
    if (!portal_.Screenshot(target != TGrabTarget::Screen))
        return false;
    request_ = TRequest::Editor;
    return true;
}

bool TPortalGrabber::GrabForPick()
{
    // One screenshot without a dialog where the desktop allows that.
    if (!portal_.Screenshot(false))
        return false;
    request_ = TRequest::PickScreen;
    return true;
}

bool TPortalGrabber::PickColor()
{
    if (!portal_.PickColor())
        return false;
    request_ = TRequest::Pick;
    return true;
}

std::unique_ptr<TScreenGrabber> MakeScreenGrabber(TPlatform& platform, QObject* parent)
{
    if (TScreenshotPortal* portal = platform.ScreenshotPortal())
        return std::make_unique<TPortalGrabber>(*portal, parent);
    return std::make_unique<TDirectGrabber>(platform.ScreenSource(), parent);
}

}  // namespace huebench
