// The Convert Image page's side of the clipboard: Copy, Paste and the Paste button's state.
#include "app/convert_image_page.h"
#include "app/resource_strings.h"
#include "editor/hourglass.h"
#include "system/clip_mon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace huebench {

void TConvertImagePage::UpdatePasteButton()
{
    commands_->SetPasteAvailable(CanPasteImage(QGuiApplication::clipboard()->mimeData()));
}

void TConvertImagePage::CopyImage()
{
    if (!commands_->CommandEnabled(TImageCommand::Copy))
        return;
    THourglass hourglass;
    // What leaves the editor holds the marks in its pixels.
    markTool_->CommitText();
    editor_.ApplyMarks();
    const TImageDocument& doc = editor_.Document();
    const TFloatRect& s = doc.Selection();
    const TBitmap32 image = ImageToCopy(doc.Bitmap(), doc.SelectionVisible(), s.Left, s.Top, s.Right, s.Bottom);
    if (image.Empty())
        return;
    QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(image, doc.ImageHasAlpha()));
}

void TConvertImagePage::PasteImage()
{
    if (!commands_->CommandEnabled(TImageCommand::Paste))
        return;
    editor_.NewImage(TDiscardReason::Paste, [this]() -> std::optional<TNewImage> {
        // The clipboard may have changed while the question was open.
        UpdatePasteButton();
        if (!commands_->CommandEnabled(TImageCommand::Paste))
            return std::nullopt;
        std::optional<TPastedImage> pasted;
        {
            THourglass hourglass;
            pasted = ReadClipboardImage(QGuiApplication::clipboard()->mimeData());
        }
        if (!pasted) {
            // The edited image stays as it was.
            ShowMessageDialog(ResourceString("main.str_cannotopenimage"), QMessageBox::Critical, QMessageBox::Ok);
            return std::nullopt;
        }
        return TNewImage{std::move(pasted->Bitmap), pasted->HasAlpha, std::string(), true};
    });
}

}  // namespace huebench
