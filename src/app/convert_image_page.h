#pragma once
// The Convert Image page: the toolbar, the line under it and the work area below. The page holds
// the image editor (document, history, modified state), its commands as actions and the image
// view; each toolbar button triggers its command's action and is enabled exactly while the action
// is. Every new image arrives through the editor; the page shows it when the editor says so.
#include "editor/image_commands.h"
#include "editor/image_editor.h"
#include "editor/mark_tool.h"
#include "marks/qt/text_raster_qt.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QSpinBox;
class QTimer;
class QVBoxLayout;

namespace huebench {

class TEmptyPageBox;
class TImageView;
class TMyButton;
class TScreenCursors;
class TSettingsModel;
class TPickPreview;

// What the page asks of the window around it.
class TConvertImagePageHost {
public:
    virtual ~TConvertImagePageHost() = default;
    virtual QMessageBox::StandardButton ShowMessageDialog(const QString& Msg, QMessageBox::Icon DlgType,
                                                          QMessageBox::StandardButtons Buttons) = 0;
    // The color being edited on the Select Color page, for what transparency is composed over.
    virtual TColor32 EditedColor() const = 0;
    // The Select Color page's recent colors, newest first, for the pen color menu.
    virtual std::vector<TColor32> RecentColors() const { return {}; }
};

class TConvertImagePage : public QWidget, private TImageCommandsHost {
    Q_OBJECT
public:
    explicit TConvertImagePage(QWidget* parent = nullptr);
    ~TConvertImagePage() override;

    // The settings the editor's commands use: the save format, the JPEG options, best fit for new
    // images. The commands that need the store (Save, Trim, Resize) do nothing before this.
    void LoadSettings(TSettingsModel& settings);
    int SaveFormat() const { return commands_->SaveFormatIndex(); }
    int JpegQuality() const { return commands_->JpegQuality(); }
    int JpegProgressive() const { return commands_->JpegProgressive() ? 1 : 0; }

    // The toolbar's color preview of a pick over the image.
    TPickPreview* PickPreview() const { return pickPreview_; }
    TEmptyPageBox* Placeholder() const { return PaintBox_ImgEmpty; }
    const QPixmap& EmptyPagePicture() const { return emptyPagePicture_; }
    QTimer* Timer_Zoom() const { return timer_Zoom_; }
    TMyButton* ZoomTimerButton() const;
    // The held zoom button's timer has fired during the current press: its click is swallowed.
    bool ZoomRepeated() const { return zoomRepeated_; }

    // The texts that are not a control's own: the placeholder's line and the open dialog's filter.
    void ApplyLanguage();
    // The open dialog's filter: every readable format, after an "All Images" entry.
    QString OpenDialogFilter() const { return openDialogFilter_; }

    // ---- the editor ----
    TImageEditor& Editor() { return editor_; }
    const TImageDocument& Document() const { return editor_.Document(); }
    // The image view, in the work area; shown while there is an image, the placeholder otherwise.
    TImageView* View() const { return view_; }
    TImageCommands* Commands() const { return commands_; }
    QAction* Action(TImageCommand command) const { return commands_->Action(command); }
    // The view's cross and hands.
    void SetCursors(const TScreenCursors& cursors);

    // ---- marks ----
    // The view's tool: the selection, or one of the marking tools (which keep their marks
    // editable until the pixels are saved, copied or changed).
    void SelectMarkTool(TMarkToolKind kind);
    TMarkToolKind MarkToolKind() const { return markToolKind_; }
    TMarkTool* MarkTool() const { return markTool_.get(); }
    // The pen of new marks (and of the selected one): color, width, letter size, filled.
    void SetPenColor(TColor32 color);

    // ---- the clipboard ----
    // Copies the selection's rectangle when one is shown, else the whole image; with transparency
    // also in our own format and as PNG. Does nothing while Copy is disabled.
    void CopyImage();
    // Replaces the image with the clipboard's picture after the unsaved-changes question; a picture
    // that cannot be read says so and leaves the image as it was.
    void PasteImage();
    // Paste is enabled exactly while the clipboard holds a picture we can read.
    void UpdatePasteButton();

    // Who shows the messages and knows the edited color; without one a question is answered No
    // and transparency is composed over white.
    void SetHost(TConvertImagePageHost* host) { host_ = host; }

    // ---- handlers ----
    void PaintBox_ImgEmptyDblClick();
    void ZoomButtonMouseDown(QObject* Sender, Qt::MouseButton Button);
    void ZoomButtonMouseUp(QObject* Sender, Qt::MouseButton Button);
    void Timer_ZoomTimer();

signals:
    // A dropped file was opened: the Convert Image page should be shown.
    void EditorPageWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMarksRow();
    void PenChanged();
    void CreateControls();
    void BuildToolbar();
    // The button triggers the command's action and is enabled exactly while the action is.
    void BindToolButton(TMyButton* button, TImageCommand command);
    void CreateImageView();
    void ShowImageView(bool shown);
    // The zoom buttons' click: the held press has zoomed already, so its closing click adds no step.
    void ZoomButtonClick(TImageCommand command);
    void ShowBestFitPressed(bool pressed);
    // The ending of every new image: zoom by the setting, the view instead of the placeholder.
    void PresentNewImage();
    void ImageClosed();
    void TraceEditor(const char* what) const;
    void TraceMessage(const QString& message) const;

    // TImageCommandsHost
    QMessageBox::StandardButton ShowMessageDialog(const QString& message, QMessageBox::Icon type,
                                                  QMessageBox::StandardButtons buttons) override;
    TColor32 CurrentColor() const override;
    void ShowEditorPage() override;
    QWidget* DialogParent() const override;

    QVBoxLayout* layout_ = nullptr;
    QWidget* Panel_Buttons = nullptr;
    QFrame* Panel_ImageBound = nullptr;
    TEmptyPageBox* PaintBox_ImgEmpty = nullptr;
    TPickPreview* pickPreview_ = nullptr;
    TMyButton* Button_ZoomIn = nullptr;
    TMyButton* Button_ZoomOut = nullptr;
    TMyButton* Button_BestFit = nullptr;
    QTimer* timer_Zoom_ = nullptr;
    QPointer<TMyButton> zoomTimerButton_;  // the held zoom button (the timer's tag)
    bool zoomRepeated_ = false;
    QPixmap emptyPagePicture_;
    QString openDialogFilter_;

    QWidget* Panel_Marks = nullptr;
    std::vector<TMyButton*> markButtons_;
    TMyButton* Button_MarkColor = nullptr;
    QSpinBox* SpinEdit_MarkWidth = nullptr;
    QSpinBox* SpinEdit_MarkSize = nullptr;
    QSpinBox* SpinEdit_MarkCell = nullptr;
    QCheckBox* CheckBox_MarkFilled = nullptr;
    TMarkToolKind markToolKind_ = TMarkToolKind::Selection;
    bool penColorChosen_ = false;

    TImageEditor editor_;
    std::unique_ptr<TQtTextRasterizer> letters_;
    std::unique_ptr<TMarksLayer> marksLayer_;
    std::unique_ptr<TMarkTool> markTool_;
    TImageView* view_ = nullptr;
    TImageCommands* commands_ = nullptr;
    const TSettingsModel* settings_ = nullptr;
    TConvertImagePageHost* host_ = nullptr;
};

}  // namespace huebench
