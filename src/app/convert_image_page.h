#pragma once
// The Convert Image page: the toolbar, the line under it and the work area below.
// Where the image editor goes: its view is handed to SetImageView, which puts it in the work area
// beside the placeholder (ShowImageView switches between the two); its commands (OpenImage,
// SaveImageAs, ... BestFit) become the Click column of the toolbar table in BuildToolbar. Open is
// enabled at start once it has a handler; a button without one stays disabled rather than inert.
#include "editor/image_commands.h"
#include "editor/image_document.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

class QFrame;
class QTimer;
class QVBoxLayout;

namespace huebench {

class TEmptyPageBox;
class TImageView;
class TMyButton;
class TScreenCursors;
class TMyIniFile;
class TPickPreview;

class TConvertImagePage : public QWidget, private TImageCommandsHost {
    Q_OBJECT
public:
    explicit TConvertImagePage(QWidget* parent = nullptr);
    ~TConvertImagePage() override;

    // The save format and the JPEG options (settings::SaveImageFormat, JpegQuality, JpegProgressive).
    void LoadSettings(const TMyIniFile& store);
    int SaveFormat() const { return saveFormat_; }
    int JpegQuality() const { return jpegQuality_; }
    int JpegProgressive() const { return jpegProgressive_; }

    // The twelve buttons that need an image; Open and Paste are never changed here.
    void EnableImageButtons(bool Enabled);

    // The image view: placed in the work area, hidden until ShowImageView(true).
    void SetImageView(QWidget* view);
    QWidget* ImageView() const { return imageView_; }
    void ShowImageView(bool shown);

    // The toolbar's color preview of a pick over the image.
    TPickPreview* PickPreview() const { return pickPreview_; }
    TEmptyPageBox* Placeholder() const { return PaintBox_ImgEmpty; }
    const QPixmap& EmptyPagePicture() const { return emptyPagePicture_; }
    QTimer* Timer_Zoom() const { return timer_Zoom_; }
    TMyButton* ZoomTimerButton() const;

    // The texts that are not a control's own: the placeholder's line and the open dialog's filter.
    void ApplyLanguage();
    // The open dialog's filter: every readable format, after an "All Images" entry.
    QString OpenDialogFilter() const { return openDialogFilter_; }

    // ---- the editor ----
    TImageDocument& Document() { return document_; }
    const TImageDocument& Document() const { return document_; }
    TImageView* View() const { return view_; }
    // The view's cross and hands.
    void SetCursors(const TScreenCursors& cursors);
    // Each zoom command does nothing while its button is disabled. Sender is the button for a
    // click, null for keys, the wheel and the zoom timer.
    void ZoomIn(QObject* Sender = nullptr);
    void ZoomOut(QObject* Sender = nullptr);
    void ActualSize();
    void BestFit();
    // The held zoom button's timer has fired during the current press: its click is swallowed.
    bool ZoomRepeated = false;
    void Timer_ZoomTimer();
    // The ending of every new image: file state, transparency, toolbar, zoom by the setting, no
    // selection, the view instead of the placeholder.
    void PresentNewImage(bool HasAlpha, const std::string& FileName, bool Modified) override;
    // Loads a file into the editor with the hourglass shown; on failure "Cannot open image." goes
    // to ShowError and the current image stays as it was.
    bool LoadImageFile(const QString& fileName);
    std::function<void(const QString&)> ShowError;
    // The unsaved-changes question (true means go ahead); without it the image is replaced.
    std::function<bool(const QString&)> ConfirmDiscardChanges;

    // ---- the clipboard ----
    // Copies the selection's rectangle when one is shown, else the whole image; with transparency
    // also in our own format and as PNG. Does nothing while Copy is disabled.
    void CopyImage();
    // Replaces the image with the clipboard's picture after the unsaved-changes question; a picture
    // that cannot be read says so and leaves the image as it was.
    void PasteImage();
    // Paste is enabled exactly while the clipboard holds a picture we can read.
    void UpdatePasteButton();

    // ---- the editing commands (open, save, crop/trim, resize, rotate, flips, close, undo) ----
    // Made once the settings store exists: the dialogs read and write it.
    void CreateCommands(TMyIniFile& store);
    TImageCommands* Commands() const { return commands_; }
    // What the commands ask of the window.
    std::function<QMessageBox::StandardButton(const QString&, QMessageBox::Icon,
                                              QMessageBox::StandardButtons)>
        OnShowMessageDialog;
    std::function<TColor32()> OnCurrentColor;
    std::function<void()> OnShowEditorPage;
    // Each does nothing while its button is disabled (undo and redo: while there is no image).
    void OpenImage();
    void SaveImageAs();
    void CropOrTrim();
    void ResizeImage();
    void RotateImage();
    void FlipImageHorz();
    void FlipImageVert();
    void CloseImage();
    void Undo();
    void Redo();
    void FormDropFiles(const QStringList& FileNames);

    // ---- handlers ----
    void PaintBox_ImgEmptyDblClick();
    void ZoomButtonMouseDown(QObject* Sender, Qt::MouseButton Button);
    void ZoomButtonMouseUp(QObject* Sender, Qt::MouseButton Button);

private:
    void CreateControls();
    void BuildToolbar();
    void CreateImageView();
    void ZoomInClick();
    void ZoomOutClick();
    void ShowBestFitPressed(bool pressed);
    void TraceEditor(const char* what) const;
    void TraceMessage(const QString& message) const;

    // TImageCommandsHost
    bool ConfirmDiscard(const QString& message) override;
    QMessageBox::StandardButton ShowMessageDialog(const QString& message, QMessageBox::Icon type,
                                                  QMessageBox::StandardButtons buttons) override;
    void ImageClosed() override;
    bool CommandEnabled(TImageCommand command) const override;
    TColor32 CurrentColor() const override;
    void ShowEditorPage() override;
    QWidget* DialogParent() const override;

    QVBoxLayout* layout_ = nullptr;
    QWidget* Panel_Buttons = nullptr;
    QFrame* Panel_ImageBound = nullptr;
    TEmptyPageBox* PaintBox_ImgEmpty = nullptr;
    TPickPreview* pickPreview_ = nullptr;
    TMyButton* Button_Open = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Copy = nullptr;
    TMyButton* Button_Paste = nullptr;
    TMyButton* Button_Crop = nullptr;
    TMyButton* Button_Resize = nullptr;
    TMyButton* Button_Rotate = nullptr;
    TMyButton* Button_FlipHorz = nullptr;
    TMyButton* Button_FlipVert = nullptr;
    TMyButton* Button_Close = nullptr;
    TMyButton* Button_ZoomIn = nullptr;
    TMyButton* Button_ZoomOut = nullptr;
    TMyButton* Button_ActualSize = nullptr;
    TMyButton* Button_BestFit = nullptr;
    QTimer* timer_Zoom_ = nullptr;
    QPointer<TMyButton> zoomTimerButton_;  // the held zoom button (the timer's tag)
    QPointer<QWidget> imageView_;
    QPixmap emptyPagePicture_;
    QString openDialogFilter_;

    TImageDocument document_;
    TImageView* view_ = nullptr;
    const TMyIniFile* store_ = nullptr;
    TImageCommands* commands_ = nullptr;

    int saveFormat_ = 1;
    int jpegQuality_ = 90;
    int jpegProgressive_ = 0;
};

}  // namespace huebench
