#pragma once
// The Select Color page: the map and the bar, the six number fields, the mode buttons, the two
// swatches, the color text box and the copy button. The color texts follow the pure page model
// (TColorPageModel): the page forwards input to it and shows its list; the parsing and list rules run
// there only.
#include "color/color_drawer.h"
#include "color/color_parser.h"
#include "color/color_value.h"
#include "imaging/bitmap32.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace huebench {

class TColorShape;
class TLayeredImage;
class TMyButton;
class TMyIniFile;
class TPipette;
class TScreenCursors;

class TSelectColorPage : public QWidget {
    Q_OBJECT
public:
    TSelectColorPage(const TScreenCursors& cursors, QWidget* parent = nullptr);
    ~TSelectColorPage() override;

    // The color settings (settings::ColorMode ... ColorValue2): read once, never written; the store
    // keeps whatever it holds.
    void LoadSettings(const TMyIniFile& store);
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
    void CreateControls();
    void CreateFields();
    void ConnectDrawer();
    void ShowDrawerColor();
    void PickStarted();
    void PickEnded(bool moved, bool cancelled);
    void ApplyModelColor(BgrColor c);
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
};

}  // namespace huebench
