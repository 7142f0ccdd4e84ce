/*
 * Carries out the requests of the global keys code by forwarding them to the main form and its
 * pages. It keeps no state beyond the form reference, so the form must outlive it. Tab 0 is the
 * color page and tab 1 the image page.
 */
#include "app/global_keys_link.h"

#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/resource_strings.h"
#include "app/select_color_page.h"
#include "controls/my_tabs.h"

#include <cstdio>

namespace huebench {

bool TGlobalKeysLink::IsMainWindowActive()
{
    return form_.isVisible() && form_.isActiveWindow();
}

bool TGlobalKeysLink::ParseColorText(const QString& text)
{
    return form_.SelectColorPage()->ParseColorText(text, true);
}

void TGlobalKeysLink::ShowSelectColorPage()
{
    // The tab changes first, so the window comes forward already on the right page.
    form_.TabStrip()->SetActiveTabIndex(0);
    form_.ActivateMainWindow();
}

bool TGlobalKeysLink::IsImageModified()
{
    return form_.IsImageModified();
}

bool TGlobalKeysLink::PresentScreenshot(TBitmap32 image, bool hasAlpha)
{
    // Captures the image by reference and moves it out, so it can deliver the picture only once
    // and must not be kept after this method returns.
    const auto produce = [&]() -> std::optional<TNewImage> {
        // The variable counts as set even when its value is empty. The trace has to read the
        // pixels before the move below.
        if (qEnvironmentVariableIsSet("HUEBENCH_TRACE_CAPTURE")) {
            // One line per screenshot taken into the editor, for the end-to-end tests: its size,
            // flag and two pixels.
            auto at = [&](int x, int y) { return image.Empty() ? 0u : unsigned(image.Pixel(x, y)); };
            // For 1920x1080 the center is pixel (960, 540); an empty image prints zeros instead.
            std::fprintf(stderr, "capture: %dx%d alpha=%d center=%08X corner=%08X\n", image.Width(),
                         image.Height(), hasAlpha ? 1 : 0, at(image.Width() / 2, image.Height() / 2), at(0, 0));
            std::fflush(stderr);
        }
        return TNewImage{std::move(image), hasAlpha, std::string(), true};
    };
    return form_.ConvertImagePage()->Editor().NewImage(TDiscardReason::Screenshot, produce);
}

void TGlobalKeysLink::ShowConvertImagePage()
{
    form_.TabStrip()->SetActiveTabIndex(1);
    form_.ActivateMainWindow();
}

void TGlobalKeysLink::ReportCaptureError(const QString& text)
{
    form_.ShowMessageDialog(text, QMessageBox::Warning, QMessageBox::Ok);
}

}  // namespace huebench
