// The Select Color page: the map and the bar, the six number fields, the mode buttons, the two
// swatches, the color text box and the copy button. Feedback between the controls stops because a
// drawer setter given its current value does nothing and never reports to its own group.
#include "app/color_page_events.h"
#include "app/color_page_widgets.h"
#include "app/main_window.h"
#include "color/color_notation.h"
#include "color/color_parser.h"
#include "color/integer_text.h"
#include "controls/my_button.h"
#include "resources/embedded_images.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace huebench {

namespace {

// Fills the map and bar bitmaps. Both are 258 pixels high for 256 positions, and the overlay
// starts one pixel inside the map bitmap, which leaves a one-pixel rim around the map.
constexpr TColor32 kFrameGray = 0xFFA0A0A0u;

// Text without leading and trailing characters of code 32 or less.
QString TrimControl(const QString& s)
{
    // b and e bound a half-open range. The second loop stops at b, so a text of blanks only ends
    // with b == e and gives an empty string. Two spaces, "#fff", CR and LF: b stops at 2, e goes
    // from 8 to 6, and mid(2, 4) is "#fff".
    int b = 0, e = int(s.size());
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// Equal ignoring the case of ASCII letters only.
bool SameTextAscii(const QString& a, const QString& b)
{
    // Equal lengths are required first, because the loop uses one index for both strings.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // ASCII capitals lie 32 below their small letters ('A' is 65, 'a' is 97). Characters
        // outside A to Z, accented letters included, must match exactly.
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The page state the color text parser reads and writes.
class TPageState final : public TColorPageState {
public:
    // Made for one parse: alpha_ is taken from the form here and is not read from it again, so an
    // object kept longer would miss later changes to AlphaText.
    explicit TPageState(TForm_Main& form, std::function<void(const QString&)> setComboText)
        : form_(form), setComboText_(std::move(setComboText)), alpha_(form.AlphaText.toStdString())
    {
    }
    BgrColor CurrentColor() const override { return form_.CurrentColor; }
    std::uint8_t SelectedNotation() const override { return form_.SelectedNotation; }
    void SetSelectedNotation(std::uint8_t id) override { form_.SelectedNotation = id; }
    // Returns a reference to std::string while the form holds a QString, hence the converted copy
    // in alpha_. The reference lasts only as long as this object and shows a new text after
    // SetAlphaText.
    const std::string& AlphaText() const override { return alpha_; }
    void SetAlphaText(std::string text) override
    {
        // Both copies change together, so the parser reads back what it wrote and the form keeps
        // it after this object is gone.
        alpha_ = std::move(text);
        form_.AlphaText = QString::fromStdString(alpha_);
    }
    std::string ComboText() const override { return form_.ComboBox_Color->currentText().toStdString(); }
    // Goes through the callback and not straight to the box, so that a text written by the parser
    // does not start another parse.
    void SetComboText(std::string text) override { setComboText_(QString::fromStdString(text)); }
    void ApplyParsedColor(BgrColor c) override { form_.ApplyParsedColor(c); }

private:
    TForm_Main& form_;
    std::function<void(const QString&)> setComboText_;
    std::string alpha_;
};

// Per field (H, S, V, R, G, B): the largest value the change handler accepts and the Up/Down limit.
struct TFieldRange {
    // Checked against typed text in Edit_Change; the lower limit is 0 for each field.
    int Accept;
    int Max;
};
// Only hue has two different limits: 360 may be typed and is passed on as 0, while the Up key
// stops at 359. The order of the rows is also that of EditOf, FieldIndex, DrawerValue and
// CallSetter; change them together.
constexpr TFieldRange kFieldRanges[6] = {{360, 359}, {100, 100}, {100, 100},
                                         {255, 255}, {255, 255}, {255, 255}};

}  // namespace

// ---- creation ----

void TForm_Main::CreateColorPage()
{
    // The order matters: the images and their layers come first because the drawer is handed their
    // bitmaps, and the drawer comes before its events are attached. The colors themselves arrive
    // later, in LoadColorSettings.
    QWidget* page = Page_SelectColor;
    colorEvents_ = new TColorPageEvents(this);

    MapImage = new TLayeredImage(page);
    MapImage->setObjectName(QStringLiteral("MapImage"));
    MapImage->setGeometry(10, 18, 270, 270);
    MapImage->Bitmap.SetSize(258, 258, kFrameGray);
    // The bitmap covers 6 to 263 in both directions, the same range that MapImageMouseDown
    // accepts.
    MapImage->BitmapOffset = QPoint(6, 6);
    // Map position 0 is at pixel 7 of the image, which is where the 7 subtracted in the mouse
    // handlers comes from.
    MapOverlayLayer = MapImage->AddLayer(QRect(7, 7, 256, 256), TDrawMode::dmBlend);
    // The middle of a 15-pixel square is 7 pixels from its edge, equal to the offset of the map. A
    // layer placed at map position (x, y) is therefore centered on that very point, with no
    // further correction.
    MapCursorLayer = MapImage->AddLayer(QRect(0, 0, 15, 15), TDrawMode::dmBlend);
    LoadResourcePng(MapImage->LayerBitmap(MapCursorLayer), "map-cursor");

    BarImage = new TLayeredImage(page);
    BarImage->setObjectName(QStringLiteral("BarImage"));
    BarImage->setGeometry(281, 18, 40, 270);
    BarImage->Bitmap.SetSize(22, 258, kFrameGray);
    BarImage->BitmapOffset = QPoint(9, 6);
    // Nine pixels high, so the middle row is 4 below the top. Placed at position + 3, it is
    // centered on row position + 7.
    BarCursorLayer = BarImage->AddLayer(QRect(0, 0, 40, 9), TDrawMode::dmBlend);
    LoadResourcePng(BarImage->LayerBitmap(BarCursorLayer), "bar-cursor");

    ColorDrawer = std::make_unique<TColorDrawer>(
        MapImage->Bitmap, MapImage->LayerBitmap(MapOverlayLayer), BarImage->Bitmap,
        [](TBitmap32& bitmap, std::string_view name) { LoadResourcePng(bitmap, name); });
    ColorDrawer->OnRgbChange = [this](TColorDrawer*) { ColorDrawerRgbChange(); };
    ColorDrawer->OnHsvChange = [this](TColorDrawer*) { ColorDrawerHsvChange(); };
    ColorDrawer->OnCursorChange = [this](TColorDrawer*) { ColorDrawerCursorChange(); };
    ColorDrawer->OnColorChange = [this](TColorDrawer*) { ColorDrawerColorChange(); };
    // areas is a set of bits, each tested on its own, so one report can refresh several parts.
    ColorDrawer->OnBitmapChange = [this](TColorDrawer*, unsigned areas) {
        if (areas & daMap)
            MapImage->InvalidateBitmap();
        if (areas & daOverlay)
            MapImage->InvalidateLayer(MapOverlayLayer);
        if (areas & daBar)
            BarImage->InvalidateBitmap();
    };
    // The drawer painted its first mode before the events were attached.
    MapImage->update();
    BarImage->update();

    MapImage->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        MapImageMouseDown(b, x, y);
    };
    MapImage->OnMouseMove = [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        MapImageMouseMove(x, y);
    };
    MapImage->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { MapImageMouseUp(); };
    BarImage->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        BarImageMouseDown(b, x, y);
    };
    BarImage->OnMouseMove = [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        BarImageMouseMove(x, y);
    };
    BarImage->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { BarImageMouseUp(); };

    Panel_Colors = new QFrame(page);
    Panel_Colors->setObjectName(QStringLiteral("Panel_Colors"));
    Panel_Colors->setGeometry(352, 24, 72, 70);
    Panel_Colors->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel_Colors->setLineWidth(1);
    QPalette framePalette = Panel_Colors->palette();
    framePalette.setColor(QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    Panel_Colors->setPalette(framePalette);
    Shape_Color1 = new TColorShape(Panel_Colors);
    Shape_Color1->setObjectName(QStringLiteral("Shape_Color1"));
    // Coordinates are relative to the panel. The two swatches fill rows 1 to 34 and 35 to 68 of
    // its 70, leaving the one-pixel frame visible.
    Shape_Color1->setGeometry(1, 1, 70, 34);
    Shape_Color2 = new TColorShape(Panel_Colors);
    Shape_Color2->setObjectName(QStringLiteral("Shape_Color2"));
    Shape_Color2->setGeometry(1, 35, 70, 34);
    Shape_Color1->OnDblClick = [this](TColorShape*) { Shape_Color1DblClick(); };
    Shape_Color2->OnDblClick = [this](TColorShape*) { Shape_Color2DblClick(); };
    for (TColorShape* shape : {Shape_Color1, Shape_Color2}) {
        shape->OnDragOver = [this](TColorShape* s, QObject* source) {
            return Shape_ColorDragOver(s, source);
        };
        shape->OnDragDrop = [this](TColorShape* s, QObject* source) { Shape_ColorDragDrop(s, source); };
    }

    Button_Drag = new TMyButton(page);
    Button_Drag->setObjectName(QStringLiteral("Button_Drag"));
    Button_Drag->setGeometry(464, 24, 136, 32);
    Button_Drag->SetCaption(QStringLiteral("PICK COLOR"));
    TBitmap32 pipette;
    pipette.DrawMode = TDrawMode::dmBlend;
    LoadResourcePng(pipette, "button-pipette");
    Button_Drag->SetIcon(pipette);
    Button_Drag->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        Button_DragMouseDown(b);
    };
    Button_Drag->OnMouseUp = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        Button_DragMouseUp(b);
    };
    // Mouse moves reach the pick through this filter, which passes on the global position; presses
    // and releases use the button's own callbacks above.
    Button_Drag->installEventFilter(colorEvents_);

    // Radio and Edit point at the form's members, which the loop below fills in. Tag is the number
    // handed to the drawer's SetMode and counts R, G, B, H, S, V from 0; it is not the field
    // index, which starts with H.
    const struct {
        QRadioButton** Radio;
        const char* RadioName;
        const char* Caption;
        int Tag;
        QLineEdit** Edit;
        const char* EditName;
        int Top;
    } rows[] = {
        {&RadioButton_H, "RadioButton_H", "H:", 3, &Edit_H, "Edit_H", 112},
        {&RadioButton_S, "RadioButton_S", "S:", 4, &Edit_S, "Edit_S", 140},
        {&RadioButton_V, "RadioButton_V", "V:", 5, &Edit_V, "Edit_V", 168},
        {&RadioButton_R, "RadioButton_R", "R:", 0, &Edit_R, "Edit_R", 204},
        {&RadioButton_G, "RadioButton_G", "G:", 1, &Edit_G, "Edit_G", 232},
        {&RadioButton_B, "RadioButton_B", "B:", 2, &Edit_B, "Edit_B", 260},
    };
    for (const auto& r : rows) {
        auto* radio = new QRadioButton(QString::fromLatin1(r.Caption), page);
        radio->setObjectName(QString::fromLatin1(r.RadioName));
        radio->setProperty("Tag", r.Tag);
        radio->move(328, r.Top);
        radio->adjustSize();
        // clicked is not emitted by setChecked, so checking the H button after the loop does not
        // call SetMode.
        connect(radio, &QRadioButton::clicked, this, [this, radio] { RadioButton_Click(radio); });
        *r.Radio = radio;

        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(r.EditName));
        edit->setGeometry(368, r.Top - 1, 56, 23);
        edit->installEventFilter(colorEvents_);
        // textChanged also fires when the program writes the field, so drawer updates pass through
        // Edit_Change too. The flag is read at each change, which lets DestroyColorPage cut the
        // link without disconnecting.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            if (editChangeAttached_)
                Edit_Change(edit);
        });
        *r.Edit = edit;
    }
    RadioButton_H->setChecked(true);

    const struct {
        QLabel** Label;
        const char* Name;
        const char* Text;
        int Top;
    } units[] = {{&Label_Degree, "Label_Degree", "\u00B0", 115},
                 {&Label_Percent1, "Label_Percent1", "%", 143},
                 {&Label_Percent2, "Label_Percent2", "%", 171}};
    for (const auto& u : units) {
        auto* label = new QLabel(QString::fromUtf8(u.Text), page);
        label->setObjectName(QString::fromLatin1(u.Name));
        label->move(428, u.Top);
        label->adjustSize();
        *u.Label = label;
    }

    Button_Clipboard = new TMyButton(page);
    Button_Clipboard->setObjectName(QStringLiteral("Button_Clipboard"));
    Button_Clipboard->setGeometry(464, 226, 136, 28);
    Button_Clipboard->SetCaption(QStringLiteral("COPY TO CLIPBOARD"));
    Button_Clipboard->OnClick = [this](QObject*) { Button_ClipboardClick(); };

    ComboBox_Color = new QComboBox(page);
    ComboBox_Color->setObjectName(QStringLiteral("ComboBox_Color"));
    ComboBox_Color->setGeometry(464, 259, 136, 23);
    ComboBox_Color->setEditable(true);
    // Typed text is color text to read, never a new item or a completion of an item.
    ComboBox_Color->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Color->setCompleter(nullptr);
    // editTextChanged fires for typing, for choosing an item and for texts set by the program. The
    // flag is what keeps FillColorList and SetComboTextQuietly from being read as user input.
    connect(ComboBox_Color, &QComboBox::editTextChanged, this, [this] {
        if (comboChangeAttached_)
            ComboBox_ColorChange();
    });
}

// Copies the settings into the page state, then shows them. FillColorList is called outright
// because the drawer stays silent if it already holds this color, and AlphaText must be set before
// it since the texts are formatted with it.
void TForm_Main::LoadColorSettings()
{
    SelectedNotation = std::uint8_t(ColorMode);
    AlphaText = ColorAlpha;
    CurrentColor = Color1;
    StoredColor = Color2;
    Shape_Color1->SetColor(CurrentColor);
    Shape_Color2->SetColor(StoredColor);
    ColorDrawer->SetColor(ToColor32(CurrentColor));
    FillColorList(true);
}

// The drawer goes last: leaving a field reads its value from the drawer, and a changed text would
// call a drawer setter. Filters and flags must be off before the reset.
void TForm_Main::DestroyColorPage()
{
    // Closing the window moves the focus and writes the fields; none of that may reach the
    // renderer once it is gone, and a pick under way gives back the cursor and the mouse.
    CancelPick();
    for (QLineEdit* edit : {Edit_H, Edit_S, Edit_V, Edit_R, Edit_G, Edit_B})
        if (edit)
            edit->removeEventFilter(colorEvents_);
    if (Button_Drag)
        Button_Drag->removeEventFilter(colorEvents_);
    editChangeAttached_ = false;
    comboChangeAttached_ = false;
    ColorDrawer.reset();
}

// Rebuilds the list from the current color, alpha text and letter case, and puts the remembered
// notation in the box in place of what it showed.
void TForm_Main::RefreshColorTexts()
{
    FillColorList(true);
}

// ---- the color texts ----

void TForm_Main::FillColorList(bool SelectRemembered)
{
    // The old state is saved and put back, not simply switched on, so a call made while changes
    // are already ignored leaves them ignored.
    const bool attached = comboChangeAttached_;
    comboChangeAttached_ = false;
    QLineEdit* edit = ComboBox_Color->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    // This is -1 when nothing is selected.
    const int selStart = edit->selectionStart();
    const int selLength = int(edit->selectedText().size());

    // Without the check box the texts are in upper case.
    const bool upper = !CheckBox_ColorInUpperCase || CheckBox_ColorInUpperCase->isChecked();
    const auto texts = FormatColorNotations(CurrentColor, AlphaText.toStdString(), upper);
    ComboBox_Color->setUpdatesEnabled(false);
    ComboBox_Color->clear();
    // Each item carries its notation id as data; ComboBox_ColorChange and the selection below go
    // by that data and not by the item's position.
    for (int id = 0; id < kNotationCount; ++id)
        ComboBox_Color->addItem(QString::fromStdString(texts[std::size_t(id)]), id);
    // Adding the first item to an empty box makes it current and shows its text. Clearing the
    // choice undoes that before the saved text returns.
    ComboBox_Color->setCurrentIndex(-1);
    // Rebuilding the items keeps what the edit field shows, its caret and its selection.
    edit->setText(text);
    // Setting the caret would drop a selection, so only one of the two is restored.
    if (selStart >= 0 && selLength > 0)
        edit->setSelection(selStart, selLength);
    else
        edit->setCursorPosition(cursor);
    if (SelectRemembered) {
        // An id that no item has gives -1, and the box then keeps the restored text.
        const int index = ComboBox_Color->findData(int(SelectedNotation));
        if (index >= 0)
            ComboBox_Color->setCurrentIndex(index);
    }
    ComboBox_Color->setUpdatesEnabled(true);
    comboChangeAttached_ = attached;
}

// For texts that must not count as typing: the change signal arrives during setEditText, while the
// flag is off.
void TForm_Main::SetComboTextQuietly(const QString& text)
{
    const bool attached = comboChangeAttached_;
    comboChangeAttached_ = false;
    ComboBox_Color->setEditText(text);
    comboChangeAttached_ = attached;
}

bool TForm_Main::ParseColorText(const QString& Text, bool UpdateComboText)
{
    // A new state for each call, so the parser starts from the form's present alpha text.
    TPageState state(*this, [this](const QString& t) { SetComboTextQuietly(t); });
    // The qualifier is needed: inside the class the bare name would find this member and not the
    // free function.
    return huebench::ParseColorText(state, Text.toStdString(), UpdateComboText);
}

// Called back by the parser. FillColorList gets false so that it rebuilds the items around the
// text being typed and does not choose one in its place.
void TForm_Main::ApplyParsedColor(BgrColor c)
{
    if (c == CurrentColor)
        return;
    CurrentColor = c;
    Shape_Color1->SetColor(c);
    ColorDrawer->SetColor(ToColor32(c));
    FillColorList(false);
}

// Runs for a chosen item and for typed text alike. A text equal to an item already stands for the
// current color, so only its notation is remembered; if two items read the same, the first wins.
void TForm_Main::ComboBox_ColorChange()
{
    const QString text = ComboBox_Color->currentText();
    const QString trimmed = TrimControl(text);
    for (int i = 0; i < ComboBox_Color->count(); ++i) {
        if (SameTextAscii(ComboBox_Color->itemText(i), trimmed)) {
            SelectedNotation = std::uint8_t(ComboBox_Color->itemData(i).toInt());
            return;
        }
    }
    ParseColorText(text, false);
}

void TForm_Main::Button_ClipboardClick()
{
    // Exactly what the box shows, typed text included; it is not read as a color.
    QGuiApplication::clipboard()->setText(ComboBox_Color->currentText());
}

// ---- the drawer's events ----

void TForm_Main::ColorDrawerRgbChange()
{
    // Each setText runs Edit_Change at once, which hands the drawer the number it already holds:
    // with R at 200 the field calls SetRed(200), and the chain ends there.
    Edit_R->setText(QString::number(ColorDrawer->R));
    Edit_G->setText(QString::number(ColorDrawer->G));
    Edit_B->setText(QString::number(ColorDrawer->B));
}

void TForm_Main::ColorDrawerHsvChange()
{
    Edit_H->setText(QString::number(ColorDrawer->H));
    Edit_S->setText(QString::number(ColorDrawer->S));
    Edit_V->setText(QString::number(ColorDrawer->V));
}

void TForm_Main::ColorDrawerCursorChange()
{
    // Map position (100, 50) puts the layer's middle pixel at (107, 57), the point a mouse click
    // there would have.
    MapImage->SetLayerLocation(MapCursorLayer, QRect(ColorDrawer->MapX, ColorDrawer->MapY, 15, 15));
    BarImage->SetLayerLocation(BarCursorLayer, QRect(0, ColorDrawer->BarPos + 3, 40, 9));
}

void TForm_Main::ColorDrawerColorChange()
{
    // The color flows one way here, from the drawer to the page, so the drawer is not set again.
    // The true argument makes the box show the new color in the remembered notation.
    CurrentColor = ToBgrColor(ColorDrawer->GetColor());
    Shape_Color1->SetColor(CurrentColor);
    FillColorList(true);
}

// ---- the number fields ----

QLineEdit* TForm_Main::EditOf(int index) const
{
    // index is not checked and must be 0 to 5.
    QLineEdit* const edits[6] = {Edit_H, Edit_S, Edit_V, Edit_R, Edit_G, Edit_B};
    return edits[index];
}

namespace {

int FieldIndex(const TForm_Main& f, const QLineEdit* edit)
{
    // Returns -1 for a control that is not one of the six; callers must test for that before using
    // the other tables.
    const QLineEdit* const edits[6] = {f.Edit_H, f.Edit_S, f.Edit_V, f.Edit_R, f.Edit_G, f.Edit_B};
    for (int i = 0; i < 6; ++i)
        if (edits[i] == edit)
            return i;
    return -1;
}

int DrawerValue(const TColorDrawer& d, int field)
{
    const int values[6] = {d.H, d.S, d.V, d.R, d.G, d.B};
    return values[field];
}

// Expects a value already in range, since the casts would cut off anything larger. Hue takes 16
// bits because 359 does not fit in a byte. Field 5, blue, is the default case.
void CallSetter(TColorDrawer& d, int field, int v)
{
    switch (field) {
    case 0:
        d.SetHue(std::uint16_t(v));
        break;
    case 1:
        d.SetSaturation(std::uint8_t(v));
        break;
    case 2:
        d.SetValue(std::uint8_t(v));
        break;
    case 3:
        d.SetRed(std::uint8_t(v));
        break;
    case 4:
        d.SetGreen(std::uint8_t(v));
        break;
    default:
        d.SetBlue(std::uint8_t(v));
        break;
    }
}

}  // namespace

// Applies a field's text while it is being typed. With R at 128, typing "999" is refused and stays
// visible until Edit_EditingDone writes 128 back.
void TForm_Main::Edit_Change(QLineEdit* Sender)
{
    const int field = FieldIndex(*this, Sender);
    if (field < 0)
        return;
    const std::optional<std::int32_t> v = ParseIntegerText(TrimControl(Sender->text()).toStdString());
    if (!v || *v < 0 || *v > kFieldRanges[field].Accept)
        return;  // the field keeps its text and the color stays
    CallSetter(*ColorDrawer, field, field == 0 && *v == 360 ? 0 : int(*v));
}

// Used for Enter, Escape and loss of focus. The drawer's value replaces whatever was typed, so a
// refused text disappears and an accepted one such as "007" becomes "7".
void TForm_Main::Edit_EditingDone(QLineEdit* Sender)
{
    const int field = FieldIndex(*this, Sender);
    if (field >= 0)
        Sender->setText(QString::number(DrawerValue(*ColorDrawer, field)));
}

// Returns true when the key is used up. Up and Down count from the drawer's value and not from the
// text: with R at 128 and "999" in the field, Up shows 129. The limits do not wrap, so hue 359
// stays 359.
bool TForm_Main::Edit_KeyDown(QLineEdit* Sender, int Key)
{
    const int field = FieldIndex(*this, Sender);
    if (field < 0)
        return false;
    const int current = DrawerValue(*ColorDrawer, field);
    if (Key == Qt::Key_Up || Key == Qt::Key_Down) {
        const int v = std::clamp(current + (Key == Qt::Key_Up ? 1 : -1), 0, kFieldRanges[field].Max);
        // The color changes through this line: the new text triggers Edit_Change, which calls the
        // setter.
        Sender->setText(QString::number(v));
        Sender->selectAll();
        return true;
    }
    if (Key == Qt::Key_Escape) {
        // Escape works in two stages: it first takes back a text that differs from the drawer's
        // value, and closes the window only when there is nothing to take back.
        if (Sender->text() != QString::number(current))
            Edit_EditingDone(Sender);
        else
            close();
        return true;
    }
    return false;
}

// True lets the character into the field. A minus sign, a letter or a space is refused, so the
// field is limited to digits and a few control codes.
bool TForm_Main::Edit_KeyPress(QLineEdit*, QChar Key)
{
    const char16_t c = Key.unicode();
    return (c >= u'0' && c <= u'9') || c == u'\b' || c == u'\t' || c == 3 /* Ctrl+C */;
}

void TForm_Main::Edit_MouseWheel(QLineEdit* Sender, int WheelDelta)
{
    // The field takes the focus before it is stepped; a number field that loses it is then reset
    // to its drawer value by the FocusOut case of the filter.
    if (Sender->isEnabled() && Sender->isVisible() && Sender->focusPolicy() != Qt::NoFocus)
        Sender->setFocus(Qt::OtherFocusReason);
    // One step for each wheel event, however large the delta, with the same limits as the keys.
    Edit_KeyDown(Sender, WheelDelta > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// ---- mode buttons and swatches ----

void TForm_Main::RadioButton_Click(QRadioButton* Sender)
{
    ColorDrawer->SetMode(std::uint8_t(Sender->property("Tag").toInt()));
}

// Keeps the current color in the second swatch. The drawer and the texts follow CurrentColor
// alone, so they need no update.
void TForm_Main::Shape_Color1DblClick()
{
    StoredColor = CurrentColor;
    Shape_Color2->SetColor(StoredColor);
}

// The way back: the stored color becomes current, so the drawer and the color texts must follow.
void TForm_Main::Shape_Color2DblClick()
{
    CurrentColor = StoredColor;
    Shape_Color1->SetColor(CurrentColor);
    ColorDrawer->SetColor(ToColor32(CurrentColor));
    FillColorList(true);
}

// A swatch accepts only the other one, so dropping a swatch on itself or dragging in something
// else does nothing.
bool TForm_Main::Shape_ColorDragOver(TColorShape* Sender, QObject* Source)
{
    return (Sender == Shape_Color2 && Source == Shape_Color1) ||
           (Sender == Shape_Color1 && Source == Shape_Color2);
}

void TForm_Main::Shape_ColorDragDrop(TColorShape* Sender, QObject* Source)
{
    if (!Shape_ColorDragOver(Sender, Source))
        return;
    // The names cross over: a drop on the second swatch stores the current color, which is what a
    // double click on the first one does.
    if (Sender == Shape_Color2)
        Shape_Color1DblClick();
    else
        Shape_Color2DblClick();
}

// ---- the map and the bar ----

void TForm_Main::MapImageMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // The rim counts as part of the map. A press at X = 6 gives -1 and is clamped to 0; one at 263
    // gives 256 and becomes 255.
    if (Button != Qt::LeftButton || X < 6 || X >= 264 || Y < 6 || Y >= 264)
        return;
    // Must be set before the call below, which returns at once when no drag is under way.
    MapDragging = true;
    MapImageMouseMove(X, Y);
}

void TForm_Main::MapImageMouseMove(int X, int Y)
{
    if (!MapDragging)
        return;
    // Clamping keeps a drag going when the mouse leaves the map: the cursor then slides along the
    // nearest edge.
    const int x = std::clamp(X - 7, 0, 255), y = std::clamp(Y - 7, 0, 255);
    ColorDrawer->SetMapPosition(x, y);
    MapImage->SetLayerLocation(MapCursorLayer, QRect(x, y, 15, 15));
}

void TForm_Main::MapImageMouseUp()
{
    MapDragging = false;
}

void TForm_Main::BarImageMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // The whole width of 40 is accepted, the space beside the strip included, because only Y
    // decides the position.
    if (Button != Qt::LeftButton || X < 0 || X >= 40 || Y < 6 || Y >= 264)
        return;
    BarDragging = true;
    BarImageMouseMove(X, Y);
}

void TForm_Main::BarImageMouseMove(int, int Y)
{
    if (!BarDragging)
        return;
    // Y = 6 gives 0 and Y = 263 gives 255. The cursor layer then sits at p + 3, as in
    // ColorDrawerCursorChange.
    const int p = std::clamp(Y - 7, 0, 255);
    ColorDrawer->SetBarPosition(p);
    BarImage->SetLayerLocation(BarCursorLayer, QRect(0, p + 3, 40, 9));
}

void TForm_Main::BarImageMouseUp()
{
    BarDragging = false;
}

// ---- events of the page's controls ----

TColorPageEvents::TColorPageEvents(TForm_Main* form) : QObject(form), form_(form) {}

// Returning true swallows the event; false lets the control handle it as usual. The pick button's
// moves are only observed, so they always go on to the button.
bool TColorPageEvents::eventFilter(QObject* watched, QEvent* event)
{
    TForm_Main& f = *form_;
    if (watched == f.Button_Drag) {
        if (event->type() == QEvent::MouseMove)
            f.Button_DragMouseMove(static_cast<QMouseEvent*>(event)->globalPosition());
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || FieldIndex(f, edit) < 0)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Comes first so that Up, Down and Escape never reach the character test below.
        if (f.Edit_KeyDown(edit, key->key()))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            f.Edit_EditingDone(edit);
            return true;
        }
        // Paste and cut are refused whatever keys make them.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return true;
        // Copying is let through ahead of the character test, whatever text the key event carries.
        if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_C)
            return false;
        // Delete is named because its key event can carry a control character, which Edit_KeyPress
        // would refuse.
        if (key->key() == Qt::Key_Delete || key->text().isEmpty())
            return false;  // keys that type no character (arrows, Home, Delete)
        return !f.Edit_KeyPress(edit, key->text().front());
    }
    case QEvent::FocusOut:
        // A popup such as the field's own context menu takes the focus only for a while; the
        // unfinished text must survive it.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            f.Edit_EditingDone(edit);
        return false;
    // The selection waits until the focus event has been handled. A mouse click is left out so
    // that the caret stays where the user clicked. With the field as its context, the timer call
    // is dropped if the field is destroyed first.
    case QEvent::FocusIn:
        // The fields select all on entry.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    case QEvent::Wheel:
        f.Edit_MouseWheel(edit, static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    default:
        return false;
    }
}

}  // namespace huebench
