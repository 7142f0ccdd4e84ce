#pragma once
// The editor's commands: open (dialog, dropped files, the command line), Save As with its file
// type rules, the transparency warning and the JPEG options, and the editing commands with undo.
// Every change of the pixels goes through the imaging library's editing operations, the same
// code huebench-cli runs. The window and page around it answer through TImageCommandsHost.
#include "editor/edit_history.h"
#include "editor/image_document.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;

namespace huebench {

class TForm_JpegOptions;
class TForm_Resize;
class TForm_Trim;
class TMyIniFile;

// The commands that check their toolbar button before they act.
enum class TImageCommand { Open, Save, Crop, Resize, Rotate, FlipHorz, FlipVert, Close, Undo, Redo };

class TImageCommandsHost {
public:
    virtual ~TImageCommandsHost() = default;
    // True means go ahead (nothing unsaved, or the user agreed to lose it).
    virtual bool ConfirmDiscard(const QString& message) = 0;
    virtual QMessageBox::StandardButton ShowMessageDialog(const QString& message, QMessageBox::Icon type,
                                                          QMessageBox::StandardButtons buttons) = 0;
    // The document holds a new image: show it as a new image (zoom by the setting, no selection,
    // the toolbar enabled) with this file name and modified flag.
    virtual void PresentNewImage(bool hasAlpha, const std::string& fileName, bool modified) = 0;
    // The document was closed: the placeholder instead of the view, the image buttons disabled.
    virtual void ImageClosed() = 0;
    // Whether the command's toolbar button is enabled (shortcuts follow the toolbar).
    virtual bool CommandEnabled(TImageCommand command) const = 0;
    // The color being edited on the Select Color page, for what transparency is composed over.
    virtual TColor32 CurrentColor() const = 0;
    // A dropped file opened: show the Convert Image page.
    virtual void ShowEditorPage() = 0;
    // Where the dialogs are centred.
    virtual QWidget* DialogParent() const = 0;
};

class TImageCommands : public QObject {
    Q_OBJECT
public:
    TImageCommands(TImageDocument& document, TMyIniFile& store, TImageCommandsHost& host,
                   QObject* parent = nullptr);
    ~TImageCommands() override;

    // The "SaveImage" settings: the remembered file type and the JPEG options.
    void LoadSettings();
    int SaveFormatIndex() const { return saveFormatIndex_; }
    int JpegQuality() const { return jpegQuality_; }
    bool JpegProgressive() const { return jpegProgressive_; }
    int WebpQuality() const { return webpQuality_; }
    bool WebpLossless() const { return webpLossless_; }
    int AvifQuality() const { return avifQuality_; }

    TEditHistory& History() { return history_; }
    bool CanUndo() const { return !document_.Empty() && history_.CanUndo(); }
    bool CanRedo() const { return !document_.Empty() && history_.CanRedo(); }

    // ---- the commands ----
    void OpenImage();
    void FormDropFiles(const QStringList& fileNames);
    // Loads a file into the editor; false (with the error shown) leaves the document as it was.
    bool LoadImageFile(const QString& fileName);
    void SaveImageAs();
    void CropOrTrim();
    void ResizeImage();
    void RotateImage();
    void FlipImageHorz();
    void FlipImageVert();
    void CloseImage();
    void Undo();
    void Redo();

    // Tests answer the modal dialogs here (the dialog is set up, not yet shown); the default runs
    // them. The return value is the dialog's result.
    std::function<int(QFileDialog&)> FileDialogExec;
    std::function<int(TForm_JpegOptions&)> JpegDialogExec;
    std::function<int(TForm_Resize&)> ResizeDialogExec;
    std::function<int(TForm_Trim&)> TrimDialogExec;

signals:
    // Undo or redo became possible or impossible.
    void HistoryChanged();

private:
    // Runs one editing operation with undo; true when it changed the image.
    bool Edit(const TEditOperation& op);
    void ShowError(const QString& message);
    // Waits for the loader's job while the window keeps painting; a job that runs long gets the
    // hourglass and a window-modal progress dialog whose Cancel (or Escape) stops it.
    void WaitFor(class TImageFileJob& loader, const QString& fileName);

    TImageDocument& document_;
    TMyIniFile& store_;
    TImageCommandsHost& host_;
    TEditHistory history_;
    int saveFormatIndex_ = 1;
    int jpegQuality_ = 90;
    bool jpegProgressive_ = false;
    int webpQuality_ = 90;
    bool webpLossless_ = false;
    int avifQuality_ = 70;
    QString openFolder_, saveFolder_;
};

}  // namespace huebench
