// The main window's actions from outside: the commands a desktop shortcut hands over
// (huebench --capture screen|area, --pick) and the desktop portal's answers on Wayland.
#include "app/convert_image_page.h"
#include "app/frozen_screen.h"
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/pipette.h"
#include "app/resource_strings.h"
#include "app/select_color_page.h"
#include "codecs/image_file.h"
#include "controls/my_tabs.h"
#include "platform/platform.h"
#include "platform/portal/screenshot_portal.h"
#include "system/global_keys.h"

#include <QFileInfo>
#include <cstdio>

namespace huebench {

void TForm_Main::ConnectPortal()
{
    TScreenshotPortal* portal = platform_.ScreenshotPortal();
    if (!portal)
        return;
    connect(portal, &TScreenshotPortal::Finished, this, &TForm_Main::PortalFinished);
    // The pipette runs over a screenshot taken when the pick starts: one, without a dialog where
    // the desktop allows that.
    TPipette& pipette = page_SelectColor_->Pipette();
    pipette.OnFreezeScreen = [this, portal] {
        if (!portal->Screenshot(false)) {
            std::fprintf(stderr, "huebench: the desktop is still busy with another screenshot.\n");
            return false;
        }
        frozenRequest_ = true;
        return true;
    };
    pipette.OnFrozenPickEnd = [this] {
        // Called from the frozen screen's own event handler: it goes once that has returned.
        if (frozenScreen_)
            frozenScreen_->deleteLater();
        frozenScreen_ = nullptr;
        if (!page_SelectColor_->Pipette().PickCancelled())
            globalKeysLink_->ShowSelectColorPage();
        else if (isVisible())
            activateWindow();
    };
}

void TForm_Main::FrozenScreenshotArrived(const TPortalResult& result)
{
    TPipette& pipette = page_SelectColor_->Pipette();
    // Escape may have ended the pick while the desktop was taking the screenshot.
    if (!pipette.WaitingForFrozenScreen())
        return;
    QString problem = result.Message;
    if (result.Status == TPortalStatus::Success) {
        TLoadedImage image;
        const QRect desktop = TFrozenScreen::VirtualDesktop();
        if (LoadImageFile(result.FilePath.toStdString(), image) && !image.Bitmap.Empty() &&
            !desktop.isEmpty()) {
            frozenScreen_ = new TFrozenScreen(std::move(image.Bitmap), desktop, this);
            if (pipette.BeginFrozenPick(frozenScreen_))
                return;
            delete frozenScreen_.data();
        }
        problem =
            QStringLiteral("The desktop's screenshot \"%1\" cannot be read.").arg(result.FilePath.left(200));
    }
    // No frozen screen: the desktop picks the color itself where it can (its answer arrives as a
    // pick); where it cannot either, that answer says so.
    pipette.CancelPick();
    std::fprintf(stderr, "huebench: %s Picking through the desktop instead.\n", qPrintable(problem));
    if (TScreenshotPortal* portal = platform_.ScreenshotPortal())
        portal->PickColor();
}

void TForm_Main::PortalFinished(const TPortalResult& result, bool pick)
{
    if (!pick && frozenRequest_) {
        frozenRequest_ = false;
        FrozenScreenshotArrived(result);
        return;
    }
    switch (result.Status) {
    case TPortalStatus::Success:
        break;
    case TPortalStatus::Cancelled:
    case TPortalStatus::Refused:
        // The user (or the desktop on the user's behalf) said no: nothing to show but one line.
        std::fprintf(stderr, "huebench: %s\n", qPrintable(result.Message));
        return;
    case TPortalStatus::Unavailable:
    case TPortalStatus::Failed:
        globalKeysLink_->ReportCaptureError(result.Message);
        return;
    }
    if (pick) {
        if (result.Color) {
            const BgrColor c = *result.Color;
            globalKeysLink_->ShowSelectColorPage();
            globalKeysLink_->ParseColorText(QStringLiteral("#%1%2%3")
                                                .arg(RedOf(c), 2, 16, QLatin1Char('0'))
                                                .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
                                                .arg(BlueOf(c), 2, 16, QLatin1Char('0')));
        }
        return;
    }
    // The file stays where the desktop put it: it may be the user's copy (GNOME keeps one).
    TLoadedImage image;
    if (!LoadImageFile(result.FilePath.toStdString(), image)) {
        globalKeysLink_->ReportCaptureError(QString::fromLatin1(kCannotOpenImage));
        return;
    }
    if (!globalKeyHook_->CaptureBusy)
        globalKeyHook_->DeliverCapture(std::move(image.Bitmap), false);
}

void TForm_Main::RunInstanceCommand(TInstanceCommand command)
{
    switch (command) {
    case TInstanceCommand::CaptureScreen:
    case TInstanceCommand::CaptureArea:
        if (TScreenshotPortal* portal = platform_.ScreenshotPortal()) {
            // The desktop asks for a window or an area itself when the capture is interactive.
            if (!globalKeyHook_->CaptureBusy)
                portal->Screenshot(command == TInstanceCommand::CaptureArea);
            break;
        }
        // As for PrintScreen: a capture still on its way to the editor wins.
        if (!globalKeyHook_->CaptureBusy)
            globalKeyHook_->CaptureScreen(command == TInstanceCommand::CaptureScreen);
        break;
    case TInstanceCommand::Pick:
        if (platform_.ScreenshotPortal()) {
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
    if (!ConfirmDiscardChanges(ResourceString("main.str_imagechanged_open")))
        return;
    if (!page_EditImage_->LoadImageFile(path))
        return;
    tabStrip_->SetActiveTabIndex(1);
    if (!hidden)
        ActivateMainWindow();
}

}  // namespace huebench
