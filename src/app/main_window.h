#pragma once
// The main window: three pages under the painted tab strip, the tray icon and its menu, the
// program's message dialog. One class; its members live in several files by topic.
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "color/color_drawer.h"
#include "color/color_value.h"
#include "imaging/bitmap32.h"
#include "platform/screen_pixels.h"
#include "settings/my_ini.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;

namespace huebench {

class TPlatform;
class TMyTabs;
class TMyButton;
class TMessageDialog;
class TEmptyPageBox;
class TPickPreview;
// Select Color page
class TLayeredImage;
class TColorShape;
class TColorPageEvents;

// The custom cursors by id, as the rest of the program asks for them.
enum : int { crPipette = 1024, crCross = 1025, crDrag1 = 1026, crDrag2 = 1027 };
// The cursor registered under an id (the arrow for an unknown id).
QCursor ScreenCursor(int id);

class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    // platform: the desktop services; null uses the X11 ones. The window does not own it.
    explicit TForm_Main(TPlatform* platform = nullptr, QWidget* parent = nullptr);
    ~TForm_Main() override;

    // Whether the window is shown when the event loop starts (a hidden start clears it, unless
    // there is no tray to come back from).
    bool ShowMainFormOnStart() const { return showMainForm_; }
    // The first existing file named on the command line, for the editor to open.
    QString CommandLineFile() const { return commandLineFile_; }

    // ---- operations other parts use ----
    void ActivateMainWindow();
    QMessageBox::StandardButton ShowMessageDialog(const QString& Msg, QMessageBox::Icon DlgType,
                                                  QMessageBox::StandardButtons Buttons);
    // True means go ahead (nothing unsaved, or the user agreed to lose it).
    bool ConfirmDiscardChanges(const QString& Msg);
    void EnableImageButtons(bool Enabled);
    // The picker's drag over the window: switches to the tab under the pointer after a rest.
    void PickDragMove(const QPoint& globalPos);
    void PickDragEnd();

    // Runs a message dialog modally and returns its answer; tests replace it to answer for the user.
    std::function<QMessageBox::StandardButton(TMessageDialog&)> MessageDialogExec;

    // ---- fields ----
    TMyTabs* TabStrip = nullptr;
    std::unique_ptr<TMyIniFile> SettingsStore;
    bool LoadingSettings = false;
    bool ExitRequested = false;
    QString LanguageFile;
    QStringList LanguageStrings;
    QPixmap EmptyPagePicture;
    TBitmap32 ScrollbarHorzBitmap;
    TBitmap32 ScrollbarVertBitmap;

    // Values read at start-up for the pages that use them.
    int ColorMode = 0;
    QString ColorAlpha;
    BgrColor Color1 = 0;
    BgrColor Color2 = 0;
    int SaveFormat = 1;
    int JpegQuality = 90;
    int JpegProgressive = 0;
    // The hook options; the keyboard hook reads them once it exists.
    bool HandleCopyColor = false;
    bool HandlePrintScreen = false;
    bool CaptureAlpha = false;

    // ---- controls ----
    QStackedWidget* Notebook = nullptr;
    QWidget* Page_SelectColor = nullptr;
    QWidget* Page_EditImage = nullptr;
    QWidget* Page_Settings = nullptr;

    QSystemTrayIcon* TrayIcon = nullptr;
    QMenu* PopupMenu_Tray = nullptr;
    QAction* MenuItem_Show = nullptr;
    QAction* MenuItem_Separator1 = nullptr;
    QAction* MenuItem_Exit = nullptr;

    QTimer* Timer_HideScrollbars = nullptr;
    QTimer* Timer_SwitchTab = nullptr;
    QTimer* Timer_Zoom = nullptr;
    QTimer* Timer_ImageScroll = nullptr;
    QPointer<TMyButton> ZoomTimerButton;  // the held zoom button (the timer's tag)

    QLabel* Image_Background = nullptr;
    QLabel* Label_Copyright = nullptr;
    QLabel* Label_Copyright2 = nullptr;
    QLabel* Label_URL = nullptr;
    QLabel* Label_URL2 = nullptr;
    QLabel* Label_Translator = nullptr;
    QLabel* Label_Translator2 = nullptr;
    QLabel* Label_Language = nullptr;
    QComboBox* ComboBox_Language = nullptr;
    QCheckBox* CheckBox_AutoStartup = nullptr;
    QCheckBox* CheckBox_StayOnTop = nullptr;
    QCheckBox* CheckBox_ColorInUpperCase = nullptr;
    QCheckBox* CheckBox_BestFit = nullptr;
    QCheckBox* CheckBox_HandleCopyColor = nullptr;
    QCheckBox* CheckBox_HandlePrintScreen = nullptr;
    QCheckBox* CheckBox_CaptureAlpha = nullptr;

    QWidget* Panel_Buttons = nullptr;
    QFrame* Panel_ImageBound = nullptr;
    TEmptyPageBox* PaintBox_ImgEmpty = nullptr;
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
    TPickPreview* PickPreview = nullptr;
    TMyButton* Button_ZoomIn = nullptr;
    TMyButton* Button_ZoomOut = nullptr;
    TMyButton* Button_ActualSize = nullptr;
    TMyButton* Button_BestFit = nullptr;

    // ---- handlers ----
    void MenuItem_ShowClick();
    void MenuItem_ExitClick();
    void TabStripChange(QObject* Sender);
    void Timer_SwitchTabTimer();
    void Timer_ZoomTimer();
    void PaintBox_ImgEmptyDblClick();
    void Label_CopyrightResize(QLabel* Sender);
    void Label_LanguageResize();
    void Label_URLClick();
    // The address Label_URL opens.
    QString WebsiteUrl() const;

    // ==== Select Color page and the screen pipette (main_window_color.cpp, main_window_pick.cpp) ====
    // Page state.
    BgrColor CurrentColor = 0;  // the upper swatch; what the color texts show
    BgrColor StoredColor = 0;   // the lower swatch
    std::uint8_t SelectedNotation = 0;
    QString AlphaText = QStringLiteral("1");
    std::unique_ptr<TColorDrawer> ColorDrawer;
    bool MapDragging = false;
    bool BarDragging = false;
    bool PickCancelled = false;

    // Controls.
    TLayeredImage* MapImage = nullptr;
    TLayeredImage* BarImage = nullptr;
    int MapOverlayLayer = -1;  // layer indexes of MapImage and BarImage
    int MapCursorLayer = -1;
    int BarCursorLayer = -1;
    QFrame* Panel_Colors = nullptr;
    TColorShape* Shape_Color1 = nullptr;
    TColorShape* Shape_Color2 = nullptr;
    TMyButton* Button_Drag = nullptr;
    TMyButton* Button_Clipboard = nullptr;
    QRadioButton* RadioButton_H = nullptr;
    QRadioButton* RadioButton_S = nullptr;
    QRadioButton* RadioButton_V = nullptr;
    QRadioButton* RadioButton_R = nullptr;
    QRadioButton* RadioButton_G = nullptr;
    QRadioButton* RadioButton_B = nullptr;
    QLineEdit* Edit_H = nullptr;
    QLineEdit* Edit_S = nullptr;
    QLineEdit* Edit_V = nullptr;
    QLineEdit* Edit_R = nullptr;
    QLineEdit* Edit_G = nullptr;
    QLineEdit* Edit_B = nullptr;
    QLabel* Label_Degree = nullptr;
    QLabel* Label_Percent1 = nullptr;
    QLabel* Label_Percent2 = nullptr;
    QComboBox* ComboBox_Color = nullptr;
    // The image editor's view, once it exists: a pick over its visible viewport on the Convert
    // Image page reads the screen there instead of showing the drawer's color.
    QPointer<QWidget> PickImageViewport;

    // Page operations.
    bool ParseColorText(const QString& Text, bool UpdateComboText);
    void ApplyParsedColor(BgrColor c);
    void FillColorList(bool SelectRemembered);
    // The screen the pipette reads; the window does not own it. Null uses the X11 screen.
    void SetScreenPixels(TScreenPixels* screen) { screenPixels_ = screen; }
    bool IsPicking() const;
    // Escape during a pick: cancels it as a release would end it.
    void CancelPick();

    // Handlers.
    void Edit_Change(QLineEdit* Sender);
    void Edit_EditingDone(QLineEdit* Sender);
    // True when the key was consumed.
    bool Edit_KeyDown(QLineEdit* Sender, int Key);
    // False drops the typed character.
    bool Edit_KeyPress(QLineEdit* Sender, QChar Key);
    void Edit_MouseWheel(QLineEdit* Sender, int WheelDelta);
    void RadioButton_Click(QRadioButton* Sender);
    void Shape_Color1DblClick();
    void Shape_Color2DblClick();
    bool Shape_ColorDragOver(TColorShape* Sender, QObject* Source);
    void Shape_ColorDragDrop(TColorShape* Sender, QObject* Source);
    void ComboBox_ColorChange();
    void Button_ClipboardClick();
    void MapImageMouseDown(Qt::MouseButton Button, int X, int Y);
    void MapImageMouseMove(int X, int Y);
    void MapImageMouseUp();
    void BarImageMouseDown(Qt::MouseButton Button, int X, int Y);
    void BarImageMouseMove(int X, int Y);
    void BarImageMouseUp();
    void ColorDrawerRgbChange();
    void ColorDrawerHsvChange();
    void ColorDrawerCursorChange();
    void ColorDrawerColorChange();
    void Button_DragMouseDown(Qt::MouseButton Button);
    void Button_DragMouseMove(const QPointF& GlobalPos);
    void Button_DragMouseUp(Qt::MouseButton Button);
    void ShowPickedColor(BgrColor c);

private:
    friend class TColorPageEvents;
    void CreateColorPage();
    void LoadColorSettings();
    void DestroyColorPage();
    void SetComboTextQuietly(const QString& text);
    void ShowDrawerColor();
    QLineEdit* EditOf(int index) const;
    TScreenPixels* ScreenPixels();
    TColorPageEvents* colorEvents_ = nullptr;
    QObject* pickKeys_ = nullptr;  // the application-wide Escape filter of a pick
    bool editChangeAttached_ = true;
    bool comboChangeAttached_ = true;
    bool screenCanvas_ = false;  // the screen reader is open for this pick
    bool picking_ = false;
    TBitmap32 pipetteIcon_;
    TScreenPixels* screenPixels_ = nullptr;
    std::unique_ptr<TScreenPixels> ownScreenPixels_;

public:
    // ==== end of the Select Color page ====

signals:
    // "Exit" went through: the window closed for real and the program should end.
    void ExitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the edited image has unsaved changes; the image editor answers this.
    virtual bool IsImageModified() const { return false; }

private:
    void FormCreate();
    void FormDestroy();

    // Creation steps, in their order.
    void CreateCursors();
    void CreateTabStrip();
    void CreatePages();
    void CreateSettingsPage();
    void CreateEditImagePage();
    void BuildToolbar();
    void CreateTray();
    void ReadSettings();
    void ReadAutoStart();
    void PlaceWindow();
    void LoadTranslation();
    void ProcessCommandLine();

    // Settings page check boxes.
    void CheckBox_AutoStartupChange(bool checked);
    void CheckBox_StayOnTopChange(bool checked);
    void CheckBox_ColorInUpperCaseChange(bool checked);
    void CheckBox_BestFitChange(bool checked);
    void CheckBox_HandleCopyColorChange(bool checked);
    void CheckBox_HandlePrintScreenChange(bool checked);
    void CheckBox_CaptureAlphaChange(bool checked);
    void WriteSetting(const char* section, const char* key, bool value);

    // Toolbar handlers; the image editor fills them in.
    void OpenImage() {}
    void SaveImageAs() {}
    void CopyImage() {}
    void PasteImage() {}
    void CropOrTrim() {}
    void ResizeImage() {}
    void RotateImage() {}
    void FlipImageHorz() {}
    void FlipImageVert() {}
    void CloseImage() {}
    void ZoomIn() {}
    void ZoomOut() {}
    void ActualSize() {}
    void BestFit() {}
    void ZoomButtonMouseDown(QObject* Sender, Qt::MouseButton Button);
    void ZoomButtonMouseUp(QObject* Sender, Qt::MouseButton Button);
    // Hooks for the color page, the editor and the translation.
    void FillLanguageList() {}
    void RefreshColorTexts();  // the Select Color page: FillColorList(true)
    void LoadImageFile(const QString& /*fileName*/) {}

    std::unique_ptr<TPlatform> ownPlatform_;
    TPlatform* platform_ = nullptr;
    bool showMainForm_ = true;
    bool startHidden_ = false;
    QString commandLineFile_;
    bool revertingAutoStart_ = false;
};

}  // namespace huebench
