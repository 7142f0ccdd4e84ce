// The editor's commands as actions, their enabled state, and the commands that change the picture;
// the file commands are in image_commands_files.cpp.
#include "editor/image_commands.h"

#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "editor/hourglass.h"
#include "editor/image_view.h"
#include "l10n/resource_strings.h"
#include "settings/settings_keys.h"

#include <QAction>
#include <new>
#include <stdexcept>

namespace huebench {

int TImageCommands::RunDialog(QDialog& dialog)
{
    // Callers compare the result with QDialog::Accepted, so a DialogExec function has to return
    // the same codes as exec.
    return DialogExec ? DialogExec(dialog) : dialog.exec();
}

TImageCommands::TImageCommands(TImageEditor& editor, TImageCommandsHost& host, QObject* parent)
    : QObject(parent), editor_(editor), document_(editor.Document()), host_(host)
{
    // The actions come before the connections because UpdateActions dereferences each entry of
    // actions_. StateChanged is what refreshes the enabled states; HistoryChanged only tells
    // listeners outside.
    CreateActions();
    connect(&editor_, &TImageEditor::StateChanged, this, &TImageCommands::UpdateActions);
    // A new image starts a new history.
    connect(&editor_, &TImageEditor::ImageReplaced, this, &TImageCommands::HistoryChanged);
}

TImageCommands::~TImageCommands() = default;

void TImageCommands::CreateActions()
{
    // The shortcuts are shown, not installed: the window decides its keys by their meaning on the
    // user's layout and triggers the actions itself.
    struct TActionDef {
        TImageCommand Command;
        const char* Name;
        const char* Text;
        QList<QKeySequence> Keys;
        // Null where triggering is answered elsewhere: the zoom commands are connected further
        // down, and Copy and Paste have no handler in this class.
        void (TImageCommands::*Run)();
    };
    using K = QKeySequence;
    const TActionDef defs[] = {
        {TImageCommand::Open, "Open", "Open...", {K(Qt::CTRL | Qt::Key_O)}, &TImageCommands::OpenImage},
        {TImageCommand::Save, "Save", "Save As...", {K(Qt::CTRL | Qt::Key_S)}, &TImageCommands::SaveImageAs},
        {TImageCommand::Copy, "Copy", "Copy", {K(Qt::CTRL | Qt::Key_C)}, nullptr},
        {TImageCommand::Paste, "Paste", "Paste", {K(Qt::CTRL | Qt::Key_V)}, nullptr},
        {TImageCommand::Crop, "Crop", "Trim / Crop", {}, &TImageCommands::CropOrTrim},
        {TImageCommand::Resize, "Resize", "Resize", {}, &TImageCommands::ResizeImage},
        {TImageCommand::Rotate, "Rotate", "Rotate", {}, &TImageCommands::RotateImage},
        {TImageCommand::FlipHorz, "FlipHorz", "Flip Horizontally", {}, &TImageCommands::FlipImageHorz},
        {TImageCommand::FlipVert, "FlipVert", "Flip Vertically", {}, &TImageCommands::FlipImageVert},
        {TImageCommand::Close, "Close", "Close", {}, &TImageCommands::CloseImage},
        {TImageCommand::Undo, "Undo", "Undo", {K(Qt::CTRL | Qt::Key_Z)}, &TImageCommands::Undo},
        {TImageCommand::Redo,
         "Redo",
         "Redo",
         {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         &TImageCommands::Redo},
        {TImageCommand::ZoomIn, "ZoomIn", "Zoom In", {K(Qt::KeypadModifier | Qt::Key_Plus), K(Qt::Key_Equal)}, nullptr},
        {TImageCommand::ZoomOut, "ZoomOut", "Zoom Out", {K(Qt::KeypadModifier | Qt::Key_Minus), K(Qt::Key_Minus)},
         nullptr},
        {TImageCommand::ActualSize,
         "ActualSize",
         "Actual Size",
         {K(Qt::KeypadModifier | Qt::Key_Slash), K(Qt::Key_Slash), K(Qt::CTRL | Qt::ALT | Qt::Key_0)},
         nullptr},
        {TImageCommand::BestFit,
         "BestFit",
         "Best Fit",
         {K(Qt::KeypadModifier | Qt::Key_Asterisk), K(Qt::Key_Asterisk), K(Qt::CTRL | Qt::Key_0)},
         nullptr},
    };
    for (const TActionDef& d : defs) {
        // Owned by this object, so actions_ holds plain pointers that need no deletion.
        auto* action = new QAction(QString::fromLatin1(d.Text), this);
        action->setObjectName(QStringLiteral("Action_") + QLatin1String(d.Name));
        action->setShortcuts(d.Keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        // The member pointer is copied into the lambda, since the table it comes from is gone when
        // this function returns. The lambda also drops the checked flag that triggered carries.
        if (const auto run = d.Run)
            connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
        // Placed by enum value, so the table's order is free, but a command without a row would
        // leave a null pointer that UpdateActions then calls through.
        actions_[std::size_t(d.Command)] = action;
    }
    // The zoom commands act on the view.
    for (const TImageCommand command :
         {TImageCommand::ZoomIn, TImageCommand::ZoomOut, TImageCommand::ActualSize, TImageCommand::BestFit})
        connect(Action(command), &QAction::triggered, this, [this, command] {
            // view_ is looked up on each trigger, not when connecting, so SetView can come later
            // or change the view.
            if (!view_ || editor_.Empty())
                return;
            switch (command) {
            case TImageCommand::ZoomIn:
                view_->ZoomIn();
                break;
            case TImageCommand::ZoomOut:
                view_->ZoomOut();
                break;
            case TImageCommand::ActualSize:
                view_->ActualSize();
                break;
            // Stands for BestFit, the only other command in the list this lambda is connected for.
            default:
                view_->BestFit();
                break;
            }
        });
    // With no store yet, Save, Crop and Resize start disabled whatever the editor holds.
    UpdateActions();
}

bool TImageCommands::CommandEnabled(TImageCommand command) const
{
    switch (command) {
    case TImageCommand::Open:
        return true;
    case TImageCommand::Paste:
        // Needs no open image, unlike Copy, which falls under the default case.
        return pasteAvailable_;
    case TImageCommand::Undo:
        return editor_.CanUndo();
    case TImageCommand::Redo:
        return editor_.CanRedo();
    case TImageCommand::Save:
    case TImageCommand::Crop:
    case TImageCommand::Resize:
        // The store is needed because the trim and resize dialogs are built on it and saving
        // writes the chosen options to it. Crop follows the same rule even when a selection means
        // no dialog is shown.
        return store_ && !editor_.Empty();
    default:
        // Copy, Rotate, both flips, Close and the zoom commands need just an image.
        return !editor_.Empty();
    }
}

void TImageCommands::SetPasteAvailable(bool available)
{
    // Remembered as well as applied, or the next UpdateActions would undo it.
    pasteAvailable_ = available;
    Action(TImageCommand::Paste)->setEnabled(available);
}

void TImageCommands::UpdateActions()
{
    // The cast relies on the commands being numbered from 0 without gaps, with BestFit last; a
    // command added after it would be missed here and overrun actions_.
    for (int i = 0; i < kImageCommandCount; ++i)
        actions_[std::size_t(i)]->setEnabled(CommandEnabled(TImageCommand(i)));
}

void TImageCommands::LoadSettings(TMyIniFile& store)
{
    // Only the address is kept, so the store has to outlive this object or at least its last
    // command.
    store_ = &store;
    saveFormatIndex_ = ReadSetting(store, settings::SaveImageFormat);
    jpegQuality_ = ReadSetting(store, settings::JpegQuality);
    jpegProgressive_ = ReadSetting(store, settings::JpegProgressive) != 0;
    webpQuality_ = ReadSetting(store, settings::WebpQuality);
    webpLossless_ = ReadSetting(store, settings::WebpLossless);
    avifQuality_ = ReadSetting(store, settings::AvifQuality);
    // Having a store can enable Save, Crop and Resize, so the states are computed again.
    UpdateActions();
}

void TImageCommands::ShowError(const QString& message)
{
    host_.ShowMessageDialog(message, QMessageBox::Critical, QMessageBox::Ok);
}

// ---- editing ----

bool TImageCommands::Edit(const TEditOperation& op)
{
    bool changed = false;
    try {
        // Lives inside the try block: when the operation throws, the cursor is restored before a
        // handler opens its message box.
        const THourglass hourglass;
        changed = editor_.Apply(op);
    } catch (const std::bad_alloc&) {
        ShowError(ResourceString("main.str_outofmemory", "Not enough memory for this operation."));
        return false;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    // An operation that ran but changed nothing sends no signal and shows no error; callers see
    // the same false as after a failure.
    if (changed)
        emit HistoryChanged();
    return changed;
}

void TImageCommands::CropOrTrim()
{
    // Checked again because the method is public and can be called without going through the
    // action, and the dialog below dereferences store_.
    if (!CommandEnabled(TImageCommand::Crop))
        return;
    // A selection decides the command: with one the image is cropped to its pixels at once,
    // without one the dialog asks which border to trim.
    if (document_.HasSelection()) {
        // The selection is hidden only after a crop that changed the image; after a failure it
        // stays on screen for another try.
        if (Edit(TEditOperation::Crop(document_.SelectionPixels())))
            document_.SetSelectionVisible(false);
        return;
    }
    TForm_Trim dialog(*store_, host_.DialogParent());
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog is closed but still alive here, so its checked option can be read.
    Edit(TEditOperation::TrimBy(dialog.TrimMode()));  // the selection stays as it is
}

void TImageCommands::ResizeImage()
{
    if (!CommandEnabled(TImageCommand::Resize))
        return;
    TForm_Resize dialog(*store_, host_.DialogParent());
    // Given before the dialog runs, so it starts from the current size of the image.
    dialog.SetImageSize(document_.Width(), document_.Height());
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The selection keeps its image coordinates.
    Edit(TEditOperation::Resize(dialog.NewWidth(), dialog.NewHeight(), dialog.Resampler()));
}

void TImageCommands::RotateImage()
{
    if (!CommandEnabled(TImageCommand::Rotate))
        return;
    // Hidden only on success: the selection keeps its old coordinates, which no longer frame the
    // same part of the turned picture.
    if (Edit(TEditOperation::Simple(TEditKind::Rotate)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::FlipImageHorz()
{
    if (!CommandEnabled(TImageCommand::FlipHorz))
        return;
    // As with Rotate, the selection is hidden once the pixels under it have moved, and left alone
    // when the flip fails.
    if (Edit(TEditOperation::Simple(TEditKind::FlipHorz)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::FlipImageVert()
{
    if (!CommandEnabled(TImageCommand::FlipVert))
        return;
    if (Edit(TEditOperation::Simple(TEditKind::FlipVert)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::CloseImage()
{
    if (!CommandEnabled(TImageCommand::Close))
        return;
    // False means the image was not closed, so there is no change to announce.
    if (editor_.Close())
        emit HistoryChanged();
}

void TImageCommands::Undo()
{
    // The result takes the place of a CommandEnabled check: with nothing to undo it is false and
    // no signal goes out. Redo works the same way.
    if (editor_.Undo())
        emit HistoryChanged();
}

void TImageCommands::Redo()
{
    if (editor_.Redo())
        emit HistoryChanged();
}

}  // namespace huebench
