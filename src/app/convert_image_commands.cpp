// The Convert Image page's editing commands: the toolbar and the keys reach the editor's commands
// here, and the commands reach the window through the page.
#include "app/convert_image_page.h"
#include "controls/my_button.h"

namespace huebench {

void TConvertImagePage::CreateCommands(TMyIniFile& store)
{
    if (commands_)
        return;
    commands_ = new TImageCommands(document_, store, *this, this);
    commands_->setObjectName(QStringLiteral("ImageCommands"));
    commands_->LoadSettings();
    connect(commands_, &TImageCommands::HistoryChanged, this, [this] { TraceEditor("history"); });
}

void TConvertImagePage::OpenImage()
{
    if (commands_)
        commands_->OpenImage();
}

void TConvertImagePage::SaveImageAs()
{
    if (commands_)
        commands_->SaveImageAs();
}

void TConvertImagePage::CropOrTrim()
{
    if (commands_)
        commands_->CropOrTrim();
}

void TConvertImagePage::ResizeImage()
{
    if (commands_)
        commands_->ResizeImage();
}

void TConvertImagePage::RotateImage()
{
    if (commands_)
        commands_->RotateImage();
}

void TConvertImagePage::FlipImageHorz()
{
    if (commands_)
        commands_->FlipImageHorz();
}

void TConvertImagePage::FlipImageVert()
{
    if (commands_)
        commands_->FlipImageVert();
}

void TConvertImagePage::CloseImage()
{
    if (commands_)
        commands_->CloseImage();
}

void TConvertImagePage::Undo()
{
    if (commands_)
        commands_->Undo();
}

void TConvertImagePage::Redo()
{
    if (commands_)
        commands_->Redo();
}

void TConvertImagePage::FormDropFiles(const QStringList& FileNames)
{
    if (commands_)
        commands_->FormDropFiles(FileNames);
}

// ---- what the commands ask of the window ----

bool TConvertImagePage::ConfirmDiscard(const QString& message)
{
    return !ConfirmDiscardChanges || ConfirmDiscardChanges(message);
}

QMessageBox::StandardButton TConvertImagePage::ShowMessageDialog(const QString& message,
                                                                 QMessageBox::Icon type,
                                                                 QMessageBox::StandardButtons buttons)
{
    TraceMessage(message);
    if (OnShowMessageDialog)
        return OnShowMessageDialog(message, type, buttons);
    if (ShowError)
        ShowError(message);
    return QMessageBox::No;
}

void TConvertImagePage::ImageClosed()
{
    ShowImageView(false);
    EnableImageButtons(false);
}

bool TConvertImagePage::CommandEnabled(TImageCommand command) const
{
    switch (command) {
    case TImageCommand::Open:
        return Button_Open->isEnabled();
    case TImageCommand::Save:
        return Button_Save->isEnabled();
    case TImageCommand::Crop:
        return Button_Crop->isEnabled();
    case TImageCommand::Resize:
        return Button_Resize->isEnabled();
    case TImageCommand::Rotate:
        return Button_Rotate->isEnabled();
    case TImageCommand::FlipHorz:
        return Button_FlipHorz->isEnabled();
    case TImageCommand::FlipVert:
        return Button_FlipVert->isEnabled();
    case TImageCommand::Close:
        return Button_Close->isEnabled();
    case TImageCommand::Undo:
    case TImageCommand::Redo:
        return !document_.Empty();
    }
    return false;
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
