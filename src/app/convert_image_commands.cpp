// The Convert Image page's side of the editor's commands: what they ask of the window.
#include "app/convert_image_page.h"

namespace huebench {

QMessageBox::StandardButton TConvertImagePage::ShowMessageDialog(const QString& message,
                                                                 QMessageBox::Icon type,
                                                                 QMessageBox::StandardButtons buttons)
{
    TraceMessage(message);
    if (OnShowMessageDialog)
        return OnShowMessageDialog(message, type, buttons);
    return QMessageBox::No;
}

TColor32 TConvertImagePage::CurrentColor() const
{
    return OnCurrentColor ? OnCurrentColor() : 0xFFFFFFFFu;
}

void TConvertImagePage::ShowEditorPage()
{
    if (OnShowEditorPage)
        OnShowEditorPage();
}

QWidget* TConvertImagePage::DialogParent() const
{
    return window();
}

}  // namespace huebench
