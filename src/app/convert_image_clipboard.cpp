// The Convert Image page's side of the clipboard: Copy, Paste and the Paste button's state.
#include "app/convert_image_page.h"
#include "app/resource_strings.h"
#include "controls/my_button.h"
#include "system/clip_mon.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace huebench {

namespace {
struct THourglass {
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

void TConvertImagePage::UpdatePasteButton()
{
    Button_Paste->setEnabled(CanPasteImage(QGuiApplication::clipboard()->mimeData()));
}

void TConvertImagePage::CopyImage()
{
    if (!Button_Copy->isEnabled())
        return;
    THourglass hourglass;
    const TFloatRect& s = document_.Selection();
    const TBitmap32 image =
        ImageToCopy(document_.Bitmap(), document_.SelectionVisible(), s.Left, s.Top, s.Right, s.Bottom);
    if (image.Empty())
        return;
    QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(image, document_.ImageHasAlpha()));
}

void TConvertImagePage::PasteImage()
{
    if (!Button_Paste->isEnabled())
        return;
    if (ConfirmDiscardChanges &&
        !ConfirmDiscardChanges(ResourceString("main.str_imagechanged_pasteclipboard")))
        return;
    // The clipboard may have changed while the question was open.
    UpdatePasteButton();
    if (!Button_Paste->isEnabled())
        return;
    std::optional<TPastedImage> pasted;
    {
        THourglass hourglass;
        pasted = ReadClipboardImage(QGuiApplication::clipboard()->mimeData());
    }
    if (!pasted) {
        // The edited image stays as it was.
        if (ShowError)
            ShowError(ResourceString("main.str_cannotopenimage"));
        return;
    }
    document_.SetBitmap(std::move(pasted->Bitmap));
    PresentNewImage(pasted->HasAlpha, std::string(), true);
}

}  // namespace huebench
