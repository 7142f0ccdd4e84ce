#pragma once
// The editor's commands, one QAction each: open (dialog, dropped files, the command line), Save As
// with its file type rules, the transparency warning and the JPEG options, the editing commands
// with undo, and the zoom. An action is enabled exactly while its command can run, computed from
// the editor's state; the toolbar buttons, the window's keys and any menu trigger the actions.
// Every change of the pixels goes through the imaging library's editing operations, the same code
// huebench-cli runs. Copy and Paste are actions here too; the page that knows the clipboard
// formats answers their trigger.
#include "editor/image_editor.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QDialog;

namespace huebench {

class TImageView;
class TMyIniFile;

enum class TImageCommand {
    Open,
    Save,
    Copy,
    Paste,
    Crop,
    Resize,
    Rotate,
    FlipHorz,
    FlipVert,
    Close,
    Undo,
    Redo,
    ZoomIn,
    ZoomOut,
    ActualSize,
    BestFit,
};
inline constexpr int kImageCommandCount = int(TImageCommand::BestFit) + 1;

// What the commands ask of the window around them.
class TImageCommandsHost {
public:
    virtual ~TImageCommandsHost() = default;
    virtual QMessageBox::StandardButton ShowMessageDialog(const QString& message, QMessageBox::Icon type,
                                                          QMessageBox::StandardButtons buttons) = 0;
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
    TImageCommands(TImageEditor& editor, TImageCommandsHost& host, QObject* parent = nullptr);
    ~TImageCommands() override;

    // The "SaveImage" settings: the remembered file type and the JPEG options. The store is kept
    // (the dialogs read and write it); Save, Trim / Crop and Resize stay disabled until then.
    void LoadSettings(TMyIniFile& store);
    int SaveFormatIndex() const { return saveFormatIndex_; }
    int JpegQuality() const { return jpegQuality_; }
    bool JpegProgressive() const { return jpegProgressive_; }
    int WebpQuality() const { return webpQuality_; }
    bool WebpLossless() const { return webpLossless_; }
    int AvifQuality() const { return avifQuality_; }

    TImageEditor& Editor() { return editor_; }
    // The view the zoom commands act on (none: they do nothing).
    void SetView(TImageView* view) { view_ = view; }

    // The command's action (its object name is "Action_" and the command's name).
    QAction* Action(TImageCommand command) const { return actions_[std::size_t(command)]; }
    // Whether the command can run now; the actions' enabled state follows it.
    bool CommandEnabled(TImageCommand command) const;
    // Paste is allowed while the clipboard holds a picture the page can read.
    void SetPasteAvailable(bool available);
    // Re-reads every action's enabled state (after a change the editor does not announce).
    void UpdateActions();

    // ---- the commands; each does nothing while it is not enabled ----
    void OpenImage();
    void FormDropFiles(const QStringList& fileNames);
    // Loads a file into the editor as a new image (after the unsaved-changes question); false,
    // with the error shown, leaves the image as it was.
    bool LoadImageFile(const QString& fileName);
    // Reads a file as an image, in a worker thread with the window painting (the hourglass and a
    // progress dialog once it runs long); the error is shown when it cannot be read, nothing when
    // the reading was cancelled.
    std::optional<TNewImage> ReadImageFile(const QString& fileName);
    void SaveImageAs();
    void CropOrTrim();
    void ResizeImage();
    void RotateImage();
    void FlipImageHorz();
    void FlipImageVert();
    void CloseImage();
    void Undo();
    void Redo();

    // Tests answer the modal dialogs here (the dialog is set up, not yet shown; its type tells
    // which it is); unset, they run. The return value is the dialog's result. A function and not
    // a signal: the answer has to come back.
    std::function<int(QDialog&)> DialogExec;

signals:
    // Undo or redo became possible or impossible.
    void HistoryChanged();

private:
    void CreateActions();
    int RunDialog(QDialog& dialog);
    // Runs one editing operation with undo; true when it changed the image.
    bool Edit(const TEditOperation& op);
    void ShowError(const QString& message);
    // Waits for the loader's job while the window keeps painting; a job that runs long gets the
    // hourglass and a window-modal progress dialog whose Cancel (or Escape) stops it.
    void WaitFor(class TImageFileJob& loader, const QString& fileName);

    TImageEditor& editor_;
    TImageDocument& document_;
    TMyIniFile* store_ = nullptr;
    TImageCommandsHost& host_;
    TImageView* view_ = nullptr;
    std::array<QAction*, kImageCommandCount> actions_{};
    bool pasteAvailable_ = false;
    int saveFormatIndex_ = 1;
    int jpegQuality_ = 90;
    bool jpegProgressive_ = false;
    int webpQuality_ = 90;
    bool webpLossless_ = false;
    int avifQuality_ = 70;
    QString openFolder_, saveFolder_;
};

}  // namespace huebench
