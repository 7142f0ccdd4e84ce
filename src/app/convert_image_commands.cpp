// The Convert Image page's side of the editor's commands: what they ask of the window.
#include "app/convert_image_page.h"

namespace huebench {

QMessageBox::StandardButton TConvertImagePage::ShowMessageDialog(const QString& message,
                                                                 QMessageBox::Icon type,
                                                                 QMessageBox::StandardButtons buttons)
{
    TraceMessage(message);
    if (host_)
        return host_->ShowMessageDialog(message, type, buttons);
    return QMessageBox::No;
}

TColor32 TConvertImagePage::CurrentColor() const
{
    return host_ ? host_->EditedColor() : 0xFFFFFFFFu;
}

void TConvertImagePage::ShowEditorPage()
{
    emit EditorPageWanted();
}

QWidget* TConvertImagePage::DialogParent() const
{
    return window();
}

}  // namespace huebench
