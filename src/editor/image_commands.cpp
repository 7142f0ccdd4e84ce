#include "editor/image_commands.h"

#include "codecs/image_file.h"
#include "editor/dlg_jpeg.h"
#include "editor/dlg_quality.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "editor/hourglass.h"
#include "editor/image_file_job.h"
#include "editor/image_view.h"
#include "editor/save_rules.h"
#include "l10n/resource_strings.h"
#include "settings/settings_keys.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <new>
#include <stdexcept>

namespace huebench {

namespace {

// "Name (*.a;*.b)|*.a;*.b|..." as the file dialog's filters; its patterns are separated by blanks.
QStringList DialogFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        name.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << name;
    }
    return out;
}

// The first mask of a filter without "*.", for the extension a typed name without one gets.
QString FirstSuffix(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1String("(*."));
    if (open < 0)
        return {};
    const qsizetype start = open + 3;
    qsizetype end = start;
    while (end < filter.size() && filter[end] != QLatin1Char(' ') && filter[end] != QLatin1Char(')'))
        ++end;
    return filter.mid(start, end - start);
}

}  // namespace

int TImageCommands::RunDialog(QDialog& dialog)
{
    return DialogExec ? DialogExec(dialog) : dialog.exec();
}

TImageCommands::TImageCommands(TImageEditor& editor, TImageCommandsHost& host, QObject* parent)
    : QObject(parent), editor_(editor), document_(editor.Document()), host_(host)
{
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
        auto* action = new QAction(QString::fromLatin1(d.Text), this);
        action->setObjectName(QStringLiteral("Action_") + QLatin1String(d.Name));
        action->setShortcuts(d.Keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        if (const auto run = d.Run)
            connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
        actions_[std::size_t(d.Command)] = action;
    }
    // The zoom commands act on the view.
    for (const TImageCommand command :
         {TImageCommand::ZoomIn, TImageCommand::ZoomOut, TImageCommand::ActualSize, TImageCommand::BestFit})
        connect(Action(command), &QAction::triggered, this, [this, command] {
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
            default:
                view_->BestFit();
                break;
            }
        });
    UpdateActions();
}

bool TImageCommands::CommandEnabled(TImageCommand command) const
{
    switch (command) {
    case TImageCommand::Open:
        return true;
    case TImageCommand::Paste:
        return pasteAvailable_;
    case TImageCommand::Undo:
        return editor_.CanUndo();
    case TImageCommand::Redo:
        return editor_.CanRedo();
    case TImageCommand::Save:
    case TImageCommand::Crop:
    case TImageCommand::Resize:
        return store_ && !editor_.Empty();
    default:
        return !editor_.Empty();
    }
}

void TImageCommands::SetPasteAvailable(bool available)
{
    pasteAvailable_ = available;
    Action(TImageCommand::Paste)->setEnabled(available);
}

void TImageCommands::UpdateActions()
{
    for (int i = 0; i < kImageCommandCount; ++i)
        actions_[std::size_t(i)]->setEnabled(CommandEnabled(TImageCommand(i)));
}

void TImageCommands::LoadSettings(TMyIniFile& store)
{
    store_ = &store;
    saveFormatIndex_ = ReadSetting(store, settings::SaveImageFormat);
    jpegQuality_ = ReadSetting(store, settings::JpegQuality);
    jpegProgressive_ = ReadSetting(store, settings::JpegProgressive) != 0;
    webpQuality_ = ReadSetting(store, settings::WebpQuality);
    webpLossless_ = ReadSetting(store, settings::WebpLossless);
    avifQuality_ = ReadSetting(store, settings::AvifQuality);
    UpdateActions();
}

void TImageCommands::ShowError(const QString& message)
{
    host_.ShowMessageDialog(message, QMessageBox::Critical, QMessageBox::Ok);
}

// ---- opening ----

void TImageCommands::OpenImage()
{
    if (!CommandEnabled(TImageCommand::Open))
        return;
    editor_.NewImage(TDiscardReason::NewImage, [this]() -> std::optional<TNewImage> {
        QString chosen;
        {
            QFileDialog dialog(host_.DialogParent(), ResourceString("main.str_openimagetitle", "Open Image"));
            dialog.setObjectName(QStringLiteral("OpenDialog"));
            // The same dialog on every desktop, and one the tests and the end-to-end scripts can drive.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setViewMode(QFileDialog::Detail);
            QStringList filters = DialogFilters(OpenDialogFilter());
            if (!filters.isEmpty())
                filters[0].replace(0, int(QStringLiteral("All Images").size()),
                                   ResourceString("main.str_allimages"));
            dialog.setNameFilters(filters);
            if (!document_.ImageFileName().empty())
                openFolder_ = QFileInfo(QString::fromStdString(document_.ImageFileName())).absolutePath();
            if (!openFolder_.isEmpty())
                dialog.setDirectory(openFolder_);
            dialog.selectFile(QString());
            if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            openFolder_ = dialog.directory().absolutePath();
            chosen = dialog.selectedFiles().constFirst();
            // The name box's completion list is a window of its own, and one still being filled can
            // come up after Enter: it must not outlive the dialog (it would keep the keys from a
            // message box).
            for (QCompleter* completer : dialog.findChildren<QCompleter*>())
                completer->popup()->hide();
            dialog.hide();
        }
        // The dialog is gone; the window under it repaints before a long load starts.
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return ReadImageFile(chosen);
    });
}

void TImageCommands::FormDropFiles(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return;
    if (LoadImageFile(fileNames.constFirst()))
        host_.ShowEditorPage();
}

void TImageCommands::WaitFor(TImageFileJob& loader, const QString& fileName)
{
    QEventLoop loop;
    bool busy = false;
    connect(&loader, &TImageFileJob::Finished, &loop, &QEventLoop::quit);
    connect(&loader, &TImageFileJob::Busy, &loop, [&] {
        busy = true;
        loop.quit();
    });
    // The first moments: input waits, so nothing else starts while the job may still end quickly.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!busy || !loader.Running())
        return;
    const THourglass hourglass;
    QProgressDialog progress(host_.DialogParent());
    progress.setWindowModality(Qt::WindowModal);
    progress.setLabelText(QFileInfo(fileName).fileName());
    progress.setRange(0, 100);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    connect(&loader, &TImageFileJob::Progress, &progress, &QProgressDialog::setValue);
    connect(&progress, &QProgressDialog::canceled, &loader, &TImageFileJob::Cancel);
    progress.show();
    if (loader.Running())
        loop.exec();
}

bool TImageCommands::LoadImageFile(const QString& fileName)
{
    return editor_.NewImage(TDiscardReason::NewImage, [&] { return ReadImageFile(fileName); });
}

std::optional<TNewImage> TImageCommands::ReadImageFile(const QString& fileName)
{
    // Decoded in a worker thread: the window keeps painting, and the image shown stays until the
    // new one is there; a failed or cancelled load changes nothing.
    TImageFileJob loader;
    std::shared_ptr<TLoadedImage> result;
    bool cancelled = false;
    connect(&loader, &TImageFileJob::Loaded, this,
            [&](const QString&, std::shared_ptr<TLoadedImage> image) { result = std::move(image); });
    connect(&loader, &TImageFileJob::Cancelled, this, [&] { cancelled = true; });
    if (!loader.Load(fileName))
        return std::nullopt;
    WaitFor(loader, fileName);
    if (cancelled)
        return std::nullopt;
    if (!result) {
        ShowError(ResourceString("main.str_cannotopenimage"));
        return std::nullopt;
    }
    return TNewImage{std::move(result->Bitmap), result->HasAlpha, fileName.toStdString(), false};
}

// ---- saving ----

void TImageCommands::SaveImageAs()
{
    if (!CommandEnabled(TImageCommand::Save))
        return;
    const TSaveDialogPreset preset = PresetSaveDialog(document_.ImageFileName(), saveFormatIndex_);
    QFileDialog dialog(host_.DialogParent(), ResourceString("main.str_saveimagetitle", "Save Image"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    const QStringList filters = DialogFilters(SaveDialogFilter());
    dialog.setNameFilters(filters);
    const int preset1 =
        preset.FilterIndex >= 1 && preset.FilterIndex <= filters.size() ? preset.FilterIndex : 1;
    dialog.selectNameFilter(filters.value(preset1 - 1));
    // A name typed without an extension gets the chosen type's.
    dialog.setDefaultSuffix(FirstSuffix(filters.value(preset1 - 1)));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(FirstSuffix(filter)); });
    if (!preset.Folder.empty())
        saveFolder_ = QString::fromStdString(preset.Folder);
    if (!saveFolder_.isEmpty())
        dialog.setDirectory(saveFolder_);
    dialog.selectFile(QString::fromStdString(preset.FileName));
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveFolder_ = dialog.directory().absolutePath();

    // The chosen type is remembered even when the save stops below.
    const int chosen = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (chosen > 0) {
        saveFormatIndex_ = chosen;
        WriteSetting(*store_, settings::SaveImageFormat, chosen);
    }

    const QString fileName = dialog.selectedFiles().constFirst();
    const std::string path = QFile::encodeName(fileName).toStdString();
    const TFormatInfo* format = FindWriteFormatByFileName(path);
    if (!format) {
        // Writing nothing without a word would look like a save that worked.
        ShowError(ResourceString("main.str_unknownsaveformat",
                                 "The image was not saved: the file name's extension is not one of a format "
                                 "that can be written (BMP, JPEG, PNG, GIF, TGA, PSD, WebP, AVIF)."));
        return;
    }
    if (SaveLosesAlpha(document_.ImageHasAlpha(), *format) &&
        host_.ShowMessageDialog(ResourceString("main.str_alphawillbelost"), QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (format->Id == TFormatId::Jpeg) {
        TForm_JpegOptions options(host_.DialogParent());
        options.SetQuality(jpegQuality_);
        options.SetProgressive(jpegProgressive_);
        if (RunDialog(options) != QDialog::Accepted)
            return;
        jpegQuality_ = options.Quality();
        jpegProgressive_ = options.Progressive();
        WriteSetting(*store_, settings::JpegQuality, jpegQuality_);
        WriteSetting(*store_, settings::JpegProgressive, jpegProgressive_);
    }
    if (format->Id == TFormatId::Webp || format->Id == TFormatId::Avif) {
        const bool webp = format->Id == TFormatId::Webp;
        TForm_QualityOptions dialog(webp ? TQualityFormat::Webp : TQualityFormat::Avif, host_.DialogParent());
        dialog.SetQuality(webp ? webpQuality_ : avifQuality_);
        dialog.SetLossless(webp && webpLossless_);
        if (RunDialog(dialog) != QDialog::Accepted)
            return;
        if (webp) {
            webpQuality_ = dialog.Quality();
            webpLossless_ = dialog.Lossless();
            WriteSetting(*store_, settings::WebpQuality, webpQuality_);
            WriteSetting(*store_, settings::WebpLossless, webpLossless_);
        } else {
            avifQuality_ = dialog.Quality();
            WriteSetting(*store_, settings::AvifQuality, avifQuality_);
        }
    }

    TSaveOptions options;
    options.JpegQuality = jpegQuality_;
    options.JpegProgressive = jpegProgressive_;
    options.WebpQuality = webpQuality_;
    options.WebpLossless = webpLossless_;
    options.AvifQuality = avifQuality_;
    options.Background = host_.CurrentColor() | 0xFF000000u;
    // Encoded and written in a worker thread from a copy of the image; a cancelled save leaves
    // the file as it was.
    TImageFileJob saver;
    QString error;
    bool saved = false, cancelled = false;
    connect(&saver, &TImageFileJob::Saved, this, [&] { saved = true; });
    connect(&saver, &TImageFileJob::Failed, this, [&](const QString&, const QString& why) { error = why; });
    connect(&saver, &TImageFileJob::Cancelled, this, [&] { cancelled = true; });
    // The file holds the marks in its pixels, and nothing of what they hide.
    editor_.ApplyMarks();
    if (!saver.Save(fileName, document_.Bitmap(), document_.ImageHasAlpha(), options)) {
        ShowError(QStringLiteral("not enough memory to save the image"));
        return;
    }
    WaitFor(saver, fileName);
    if (cancelled)
        return;
    if (!saved) {
        ShowError(error.isEmpty() ? QStringLiteral("the image could not be saved") : error);
        return;
    }
    editor_.MarkSaved(fileName.toStdString());
}

// ---- editing ----

bool TImageCommands::Edit(const TEditOperation& op)
{
    bool changed = false;
    try {
        const THourglass hourglass;
        changed = editor_.Apply(op);
    } catch (const std::bad_alloc&) {
        ShowError(ResourceString("main.str_outofmemory", "Not enough memory for this operation."));
        return false;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (changed)
        emit HistoryChanged();
    return changed;
}

void TImageCommands::CropOrTrim()
{
    if (!CommandEnabled(TImageCommand::Crop))
        return;
    if (document_.HasSelection()) {
        if (Edit(TEditOperation::Crop(document_.SelectionPixels())))
            document_.SetSelectionVisible(false);
        return;
    }
    TForm_Trim dialog(*store_, host_.DialogParent());
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    Edit(TEditOperation::TrimBy(dialog.TrimMode()));  // the selection stays as it is
}

void TImageCommands::ResizeImage()
{
    if (!CommandEnabled(TImageCommand::Resize))
        return;
    TForm_Resize dialog(*store_, host_.DialogParent());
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
    if (Edit(TEditOperation::Simple(TEditKind::Rotate)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::FlipImageHorz()
{
    if (!CommandEnabled(TImageCommand::FlipHorz))
        return;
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
    if (editor_.Close())
        emit HistoryChanged();
}

void TImageCommands::Undo()
{
    if (editor_.Undo())
        emit HistoryChanged();
}

void TImageCommands::Redo()
{
    if (editor_.Redo())
        emit HistoryChanged();
}

}  // namespace huebench
