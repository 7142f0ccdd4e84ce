// The main window's actions from outside: the commands a desktop shortcut hands over
// (huebench --capture screen|area, --pick) and the desktop portal's answers on Wayland.
#include "app/global_keys_link.h"
#include "app/main_window.h"
#include "app/pipette.h"
#include "app/select_color_page.h"
#include "codecs/image_file.h"
#include "controls/my_tabs.h"
#include "platform/platform.h"
#include "platform/portal/screenshot_portal.h"
#include "system/global_keys.h"

#include <cstdio>

namespace huebench {

void TForm_Main::ConnectPortal()
{
    if (TScreenshotPortal* portal = platform_.ScreenshotPortal())
        connect(portal, &TScreenshotPortal::Finished, this, &TForm_Main::PortalFinished);
}

void TForm_Main::PortalFinished(const TPortalResult& result, bool pick)
{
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
        if (TScreenshotPortal* portal = platform_.ScreenshotPortal()) {
            // The screen cannot be read under a pipette here: the desktop picks the color.
            portal->PickColor();
            break;
        }
        ActivateMainWindow();
        tabStrip_->SetActiveTabIndex(0);
        // The pick runs until the next click, as if the button had been pressed and held.
        page_SelectColor_->Pipette().Button_DragMouseDown(Qt::LeftButton);
        break;
    case TInstanceCommand::None:
        break;
    }
}

}  // namespace huebench
