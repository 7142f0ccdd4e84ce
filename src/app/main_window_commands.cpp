// The main window's actions from outside: the commands a desktop shortcut hands over
// (huebench --capture screen|window|area, --pick), and the screen grabber's answers for a pick.
#include "app/area_capture.h"
#include "app/convert_image_page.h"
#include "app/frozen_screen.h"
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/pipette.h"
#include "app/resource_strings.h"
#include "app/select_color_page.h"
#include "controls/my_tabs.h"
#include "platform/platform.h"
#include "settings/qt/settings_model.h"
#include "system/global_keys.h"
#include "system/screen_grabber.h"

#include <QFileInfo>
#include <cstdio>

namespace huebench {

void TForm_Main::ConnectGrabber()
{
    TScreenGrabber& grabber = *grabber_;
    if (auto* direct = qobject_cast<TDirectGrabber*>(&grabber)) {
        // An area is chosen on the frozen screen, in device pixels.
        direct->ChooseArea = [this](TDirectGrabber::TAreaDone done, QString& error) {
            TAreaCapture* capture =
                StartAreaCapture(platform_.ScreenSource(), settings_->Get(settings::ShowMagnifier), this, &error);
            if (!capture)
                return false;
            connect(capture, &TAreaCapture::Chosen, this, [capture, done](const TBitmap32& image) {
                capture->deleteLater();
                done(image);
            });
            connect(capture, &TAreaCapture::Cancelled, this, [capture, done] {
                capture->deleteLater();
                done(std::nullopt);
            });
            return true;
        };
    }
    connect(&grabber, &TScreenGrabber::PickScreenTaken, this, &TForm_Main::FrozenScreenshotArrived);
    connect(&grabber, &TScreenGrabber::PickScreenFailed, this, &TForm_Main::FrozenScreenshotFailed);
    connect(&grabber, &TScreenGrabber::ColorPicked, this, [this](BgrColor c) {
        globalKeysLink_->ShowSelectColorPage();
        globalKeysLink_->ParseColorText(QStringLiteral("#%1%2%3")
                                            .arg(RedOf(c), 2, 16, QLatin1Char('0'))
                                            .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
                                            .arg(BlueOf(c), 2, 16, QLatin1Char('0')));
    });
    connect(&grabber, &TScreenGrabber::PickFailed, this, [this](const QString& message, bool quiet) {
        if (quiet)
            std::fprintf(stderr, "huebench: %s\n", qPrintable(message));
        else
            globalKeysLink_->ReportCaptureError(message);
    });
    if (!grabber.PicksOverStillScreen())
        return;
    // The pipette runs over a still picture of the screen taken when the pick starts.
    TPipette& pipette = page_SelectColor_->Pipette();
    pipette.SetPickOverFrozenScreen(true);
    connect(&pipette, &TPipette::FrozenScreenWanted, this, [this] {
        if (!grabber_->GrabForPick()) {
            std::fprintf(stderr, "huebench: the desktop is still busy with another screenshot.\n");
            page_SelectColor_->Pipette().CancelPick();
        }
    });
    connect(&pipette, &TPipette::FrozenPickEnded, this, [this] {
        // Called from the frozen screen's own event handler: it goes once that has returned.
        if (frozenScreen_)
            frozenScreen_->deleteLater();
        frozenScreen_ = nullptr;
        if (!page_SelectColor_->Pipette().PickCancelled())
            globalKeysLink_->ShowSelectColorPage();
        else if (isVisible())
            activateWindow();
    });
}

void TForm_Main::FrozenScreenshotArrived(const TBitmap32& image)
{
    TPipette& pipette = page_SelectColor_->Pipette();
    // Escape may have ended the pick while the desktop was taking the screenshot.
    if (!pipette.WaitingForFrozenScreen())
        return;
    const QRect desktop = TFrozenScreen::VirtualDesktop();
    if (!desktop.isEmpty()) {
        frozenScreen_ = new TFrozenScreen(image, desktop, this);
        if (pipette.BeginFrozenPick(frozenScreen_))
            return;
        delete frozenScreen_.data();
    }
    FrozenScreenshotFailed(QStringLiteral("The desktop's screenshot cannot be shown."));
}

void TForm_Main::FrozenScreenshotFailed(const QString& problem)
{
    TPipette& pipette = page_SelectColor_->Pipette();
    if (!pipette.WaitingForFrozenScreen())
        return;
    // No frozen screen: the desktop picks the color itself where it can (its answer arrives as a
    // pick); where it cannot either, that answer says so.
    pipette.CancelPick();
    std::fprintf(stderr, "huebench: %s Picking through the desktop instead.\n", qPrintable(problem));
    grabber_->PickColor();
}

void TForm_Main::RunInstanceCommand(TInstanceCommand command)
{
    switch (command) {
    case TInstanceCommand::CaptureScreen:
        globalKeyHook_->Capture(TGrabTarget::Screen);
        break;
    case TInstanceCommand::CaptureWindow:
        globalKeyHook_->Capture(TGrabTarget::ActiveWindow);
        break;
    case TInstanceCommand::CaptureArea:
        globalKeyHook_->Capture(TGrabTarget::Area);
        break;
    case TInstanceCommand::Pick:
        if (grabber_->PicksOverStillScreen()) {
            // The pick runs over a screenshot of the screen as it is now, without this window
            // brought up over it first; the page comes up with the picked color.
            tabStrip_->SetActiveTabIndex(0);
            page_SelectColor_->Pipette().Button_DragMouseDown(Qt::LeftButton);
            break;
        }
        ActivateMainWindow();
        tabStrip_->SetActiveTabIndex(0);
        // The pick runs until the next click, as if the button had been pressed and held.
        page_SelectColor_->Pipette().Button_DragMouseDown(Qt::LeftButton);
        break;
    case TInstanceCommand::Show:
        // As the tray icon does: the window comes up on the page it shows.
        MenuItem_ShowClick();
        break;
    case TInstanceCommand::StayHidden:
    case TInstanceCommand::Open:
    case TInstanceCommand::None:
        break;
    }
}

void TForm_Main::OpenInstanceFile(const QString& path, bool hidden)
{
    // Only ever read as an image, and only a plain file: a pipe or a device could block the reader.
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile()) {
        if (!hidden)
            ActivateMainWindow();
        ShowMessageDialog(ResourceString("main.str_cannotopenimage"), QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    // The editor asks about unsaved changes before it reads the file.
    if (!page_EditImage_->Commands()->LoadImageFile(path))
        return;
    tabStrip_->SetActiveTabIndex(1);
    if (!hidden)
        ActivateMainWindow();
}

}  // namespace huebench
