#include "editor/image_commands.h"

#include "codecs/image_file.h"
#include "editor/dlg_jpeg.h"
#include "editor/dlg_quality.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "editor/image_file_job.h"
#include "editor/save_rules.h"
#include "l10n/resource_strings.h"
#include "settings/settings_keys.h"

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

// The hourglass for as long as it lives, whatever ends the work.
class THourglass {
public:
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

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

int RunDialog(const std::function<int(QFileDialog&)>& exec, QFileDialog& dialog)
{
    return exec ? exec(dialog) : dialog.exec();
}

}  // namespace

TImageCommands::TImageCommands(TImageDocument& document, TMyIniFile& store, TImageCommandsHost& host,
                               QObject* parent)
    : QObject(parent), document_(document), store_(store), host_(host)
{
}

TImageCommands::~TImageCommands() = default;

void TImageCommands::LoadSettings()
{
    saveFormatIndex_ = ReadSetting(store_, settings::SaveImageFormat);
    jpegQuality_ = std::clamp(ReadSetting(store_, settings::JpegQuality), 1, 100);
    jpegProgressive_ = ReadSetting(store_, settings::JpegProgressive) != 0;
    webpQuality_ = std::clamp(ReadSetting(store_, settings::WebpQuality), 1, 100);
    webpLossless_ = ReadSetting(store_, settings::WebpLossless);
    avifQuality_ = std::clamp(ReadSetting(store_, settings::AvifQuality), 1, 100);
}

void TImageCommands::ShowError(const QString& message)
{
    host_.ShowMessageDialog(message, QMessageBox::Critical, QMessageBox::Ok);
}

// ---- opening ----

void TImageCommands::OpenImage()
{
    if (!host_.CommandEnabled(TImageCommand::Open))
        return;
    if (!host_.ConfirmDiscard(ResourceString("main.str_imagechanged_open")))
        return;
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
        if (RunDialog(FileDialogExec, dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        openFolder_ = dialog.directory().absolutePath();
        chosen = dialog.selectedFiles().constFirst();
        // The name box's completion list is a window of its own, and one still being filled can come
        // up after Enter: it must not outlive the dialog (it would keep the keys from a message box).
        for (QCompleter* completer : dialog.findChildren<QCompleter*>())
            completer->popup()->hide();
        dialog.hide();
    }
    // The dialog is gone; the window under it repaints before a long load starts.
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LoadImageFile(chosen);
}

void TImageCommands::FormDropFiles(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return;
    if (!host_.ConfirmDiscard(ResourceString("main.str_imagechanged_open")))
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
    // Decoded in a worker thread: the window keeps painting, and the image shown stays until the
    // new one is there; a failed or cancelled load changes nothing.
    TImageFileJob loader;
    std::shared_ptr<TLoadedImage> result;
    bool cancelled = false;
    connect(&loader, &TImageFileJob::Loaded, this,
            [&](const QString&, std::shared_ptr<TLoadedImage> image) { result = std::move(image); });
    connect(&loader, &TImageFileJob::Cancelled, this, [&] { cancelled = true; });
    if (!loader.Load(fileName))
        return false;
    WaitFor(loader, fileName);
    if (cancelled)
        return false;
    if (!result) {
        ShowError(ResourceString("main.str_cannotopenimage"));
        return false;
    }
    TLoadedImage& loaded = *result;
    history_.Clear();
    document_.SetImageHasAlpha(loaded.HasAlpha);
    document_.SetBitmap(std::move(loaded.Bitmap));
    host_.PresentNewImage(loaded.HasAlpha, fileName.toStdString(), false);
    emit HistoryChanged();
    return true;
}

// ---- saving ----

void TImageCommands::SaveImageAs()
{
    if (!host_.CommandEnabled(TImageCommand::Save) || document_.Empty())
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
    if (RunDialog(FileDialogExec, dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveFolder_ = dialog.directory().absolutePath();

    // The chosen type is remembered even when the save stops below.
    const int chosen = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (chosen > 0) {
        saveFormatIndex_ = chosen;
        store_.WriteInteger(settings::SaveImageFormat.Section, settings::SaveImageFormat.Key, chosen);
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
        if ((JpegDialogExec ? JpegDialogExec(options) : options.exec()) != QDialog::Accepted)
            return;
        jpegQuality_ = options.Quality();
        jpegProgressive_ = options.Progressive();
        store_.WriteInteger(settings::JpegQuality.Section, settings::JpegQuality.Key, jpegQuality_);
        store_.WriteBool(settings::JpegProgressive.Section, settings::JpegProgressive.Key, jpegProgressive_);
    }
    if (format->Id == TFormatId::Webp || format->Id == TFormatId::Avif) {
        const bool webp = format->Id == TFormatId::Webp;
        TForm_QualityOptions dialog(webp ? TQualityFormat::Webp : TQualityFormat::Avif, host_.DialogParent());
        dialog.SetQuality(webp ? webpQuality_ : avifQuality_);
        dialog.SetLossless(webp && webpLossless_);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (webp) {
            webpQuality_ = dialog.Quality();
            webpLossless_ = dialog.Lossless();
            store_.WriteInteger(settings::WebpQuality.Section, settings::WebpQuality.Key, webpQuality_);
            store_.WriteBool(settings::WebpLossless.Section, settings::WebpLossless.Key, webpLossless_);
        } else {
            avifQuality_ = dialog.Quality();
            store_.WriteInteger(settings::AvifQuality.Section, settings::AvifQuality.Key, avifQuality_);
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
    document_.SetImageFileName(fileName.toStdString());
    document_.SetImageModified(false);
}

// ---- editing ----

bool TImageCommands::Edit(const TEditOperation& op)
{
    bool changed = false;
    try {
        const THourglass hourglass;
        changed = history_.Apply(document_, op);
    } catch (const std::bad_alloc&) {
        ShowError(ResourceString("main.str_outofmemory", "Not enough memory for this operation."));
        return false;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (changed) {
        document_.SetImageModified(true);
        emit HistoryChanged();
    }
    return changed;
}

void TImageCommands::CropOrTrim()
{
    if (!host_.CommandEnabled(TImageCommand::Crop) || document_.Empty())
        return;
    if (document_.HasSelection()) {
        if (Edit(TEditOperation::Crop(document_.SelectionPixels())))
            document_.SetSelectionVisible(false);
        return;
    }
    TForm_Trim dialog(store_, host_.DialogParent());
    if ((TrimDialogExec ? TrimDialogExec(dialog) : dialog.exec()) != QDialog::Accepted)
        return;
    Edit(TEditOperation::TrimBy(dialog.TrimMode()));  // the selection stays as it is
}

void TImageCommands::ResizeImage()
{
    if (!host_.CommandEnabled(TImageCommand::Resize) || document_.Empty())
        return;
    TForm_Resize dialog(store_, host_.DialogParent());
    dialog.NewWidth = document_.Width();
    dialog.NewHeight = document_.Height();
    if ((ResizeDialogExec ? ResizeDialogExec(dialog) : dialog.exec()) != QDialog::Accepted)
        return;
    // The selection keeps its image coordinates.
    Edit(TEditOperation::Resize(dialog.NewWidth, dialog.NewHeight, dialog.Resampler()));
}

void TImageCommands::RotateImage()
{
    if (!host_.CommandEnabled(TImageCommand::Rotate) || document_.Empty())
        return;
    if (Edit(TEditOperation::Simple(TEditKind::Rotate)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::FlipImageHorz()
{
    if (!host_.CommandEnabled(TImageCommand::FlipHorz) || document_.Empty())
        return;
    if (Edit(TEditOperation::Simple(TEditKind::FlipHorz)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::FlipImageVert()
{
    if (!host_.CommandEnabled(TImageCommand::FlipVert) || document_.Empty())
        return;
    if (Edit(TEditOperation::Simple(TEditKind::FlipVert)))
        document_.SetSelectionVisible(false);
}

void TImageCommands::CloseImage()
{
    if (!host_.CommandEnabled(TImageCommand::Close))
        return;
    if (!host_.ConfirmDiscard(ResourceString("main.str_imagechanged_close")))
        return;
    history_.Clear();
    document_.Close();
    host_.ImageClosed();
    emit HistoryChanged();
}

void TImageCommands::Undo()
{
    if (!host_.CommandEnabled(TImageCommand::Undo) || !CanUndo())
        return;
    history_.Undo(document_);
    // Still not what is on disk (an undo does not make the image saved).
    document_.SetImageModified(true);
    emit HistoryChanged();
}

void TImageCommands::Redo()
{
    if (!host_.CommandEnabled(TImageCommand::Redo) || !CanRedo())
        return;
    history_.Redo(document_);
    document_.SetImageModified(true);
    emit HistoryChanged();
}

}  // namespace huebench
