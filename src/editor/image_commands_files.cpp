// The editor's file commands: Open (the dialog, dropped files, a file handed over by a second
// start) and Save As with the options of the chosen format.
#include "editor/image_commands.h"

#include "codecs/image_file.h"
#include "editor/dlg_jpeg.h"
#include "editor/dlg_quality.h"
#include "editor/hourglass.h"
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
    // A text still being typed is part of what is saved, whatever the dialog does to the focus.
    if (editor_.FinishMarks)
        editor_.FinishMarks();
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

}  // namespace huebench
