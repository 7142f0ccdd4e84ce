#pragma once
// The Select Color page: the map and the bar, the six number fields, the mode buttons, the two
// swatches, the color text box and the copy button. The color texts follow the pure page model
// (TColorPageModel): the page forwards input to it and shows its list; the parsing and list rules run
// there only.
#include "color/color_drawer.h"
#include "color/color_history.h"
#include "color/color_parser.h"
#include "color/color_value.h"
#include "color/contrast.h"
#include "app/pipette.h"
#include "imaging/bitmap32.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;

namespace huebench {

class TColorHistoryView;
class TColorShape;
class TLayeredImage;
class TMyButton;
class TMyIniFile;
class TScreenCursors;

// Why typed text is no color, in the interface's language.
QString CssErrorHint(TCssError error);

class TSelectColorPage : public QWidget, private TPipetteHost {
    Q_OBJECT
public:
    TSelectColorPage(const TScreenCursors& cursors, QWidget* parent = nullptr);
    ~TSelectColorPage() override;

    // The color settings (settings::ColorMode ... ColorValue2, ColorHistory), read at start without
    // writing anything back. The current color, both swatches, the notation and the history are
    // written to the same store once a color has been kept for a moment (or copied), when the
    // history changes, and when the window goes.
    void LoadSettings(TMyIniFile& store);
    // The "HTML color in upper case" option; rebuilds the texts.
    void SetColorInUpperCase(bool upper);
    // Disconnects the page from its renderer before the window goes; a pick under way ends.
    void Shutdown();

    TPipette& Pipette() const { return *pipette_; }
    TColorDrawer& ColorDrawer() const { return *colorDrawer_; }

    // ---- page state ----
    BgrColor CurrentColor() const;                         // the upper swatch; what the texts show
    BgrColor StoredColor() const { return storedColor_; }  // the lower swatch
    void SetStoredColor(BgrColor c);
    std::uint8_t SelectedNotation() const;
    QString AlphaText() const;
    bool MapDragging() const { return mapDragging_; }
    bool BarDragging() const { return barDragging_; }
    int MapCursorLayer() const { return mapCursorLayer_; }
    int BarCursorLayer() const { return barCursorLayer_; }

    // ---- history, contrast and the mark beside the color box ----
    const TColorHistory& History() const { return history_; }
    // The current color (with the alpha its alpha text gives) goes first in the history, and the
    // color settings are written. A color kept for kDwellMilliseconds, or copied, comes here.
    void RememberCurrentColor();
    static constexpr int kDwellMilliseconds = 1500;
    bool DwellPending() const;
    void TakeHistoryColor(int index);
    void RemoveHistoryColor(int index);
    void ClearHistory();
    // The upper swatch as text on the lower one.
    TContrast SwatchContrast() const;
    enum class TColorMark { None, NotAColor, OutOfGamut };
    TColorMark ColorMark() const { return colorMark_; }
    // The texts that depend on the language (the contrast's hints, the mark's reason).
    void ApplyLanguage();

    // ---- page operations ----
    bool ParseColorText(const QString& Text, bool UpdateComboText);
    void FillColorList(bool SelectRemembered);
    // A color from the screen under the pipette: swatch, fields and texts, but not the drawer.
    void ShowPickedColor(BgrColor c);

    // ---- handlers ----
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TModel;
    // TPipetteHost
    QString PickedColorText() const override;
    QString DescribePage() const override;
    // The model as its base class, for the parts of the page in other files.
    TColorPageModel& Model() const;
    void CreateControls();
    void CreateFields();
    void ConnectDrawer();
    void ShowDrawerColor();
    void PickStarted();
    void PickEnded(bool moved, bool cancelled);
    void ApplyModelColor(BgrColor c);
    void CreateExtras();
    void LayOutExtras();
    // After every change of the color, its alpha or the stored color: the contrast follows, and the
    // color counts as kept once it stays unchanged for a moment.
    void ColorShown();
    void UpdateContrast();
    void ShowHistory();
    void SetColorMark(TColorMark mark, const QString& hint = QString());
    void WriteColorSettings();
    void ShowColorList(bool SelectRemembered);
    void SetComboTextQuietly(const QString& text);
    int FieldIndex(const QLineEdit* edit) const;
    // Text without leading and trailing characters of code 32 or less.
    static QString TrimControl(const QString& s);

    std::unique_ptr<TModel> model_;
    BgrColor storedColor_ = 0;
    std::unique_ptr<TColorDrawer> colorDrawer_;
    TPipette* pipette_ = nullptr;
    bool mapDragging_ = false;
    bool barDragging_ = false;
    bool editChangeAttached_ = true;
    bool comboChangeAttached_ = true;

    TColorHistory history_;
    TMyIniFile* store_ = nullptr;  // set by LoadSettings; nothing is written before
    QTimer* dwellTimer_ = nullptr;
    TColorMark colorMark_ = TColorMark::None;
    TCssError markError_ = TCssError::None;
    struct TWritten {
        BgrColor Value = 0, Value2 = 0;
        int Mode = 0;
        std::string Alpha, History;
    } written_;

    TLayeredImage* MapImage = nullptr;
    TLayeredImage* BarImage = nullptr;
    int mapOverlayLayer_ = -1;  // layer indexes of MapImage and BarImage
    int mapCursorLayer_ = -1;
    int barCursorLayer_ = -1;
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
    QLabel* Label_ColorMark = nullptr;
    QLabel* Label_Contrast = nullptr;
    QLabel* Label_ContrastRatio = nullptr;
    QLabel* Label_ContrastNormal = nullptr;
    QLabel* Label_ContrastLarge = nullptr;
    QLabel* Label_ContrastAA = nullptr;
    QLabel* Label_ContrastAAA = nullptr;
    QLabel* contrastMarks_[4] = {};  // AA normal, AA large, AAA normal, AAA large
    QLabel* Label_History = nullptr;
    QToolButton* Button_ClearHistory = nullptr;
    TColorHistoryView* History_Colors = nullptr;
};

}  // namespace huebench
