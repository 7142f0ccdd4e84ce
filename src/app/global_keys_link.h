#pragma once
// What the keyboard hook and the screenshot ask of the main window: whether it is active, taking a
// color onto the Select Color page, the unsaved-changes question and handing a screenshot to the
// editor, each with the page switch and the window brought to the front.
#include "imaging/bitmap32.h"
#include "system/global_keys.h"

namespace huebench {

class TForm_Main;

class TGlobalKeysLink : public TGlobalKeysHost {
public:
    explicit TGlobalKeysLink(TForm_Main& form) : form_(form) {}

    bool IsMainWindowActive() override;
    bool ParseColorText(const QString& text) override;
    void ShowSelectColorPage() override;
    bool IsImageModified() override;
    bool PresentScreenshot(TBitmap32 image, bool hasAlpha) override;
    void ShowConvertImagePage() override;
    void ReportCaptureError(const QString& text) override;

private:
    TForm_Main& form_;
};

}  // namespace huebench
