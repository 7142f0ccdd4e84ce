// The Select Color page's input: the six number fields with their mode buttons, and the mouse on
// the map and the bar.
#include "app/color_page_widgets.h"
#include "app/select_color_page.h"
#include "color/integer_text.h"

#include <QFocusEvent>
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

// Per field (H, S, V, R, G, B): the largest value the change handler accepts and the Up/Down limit.
struct TFieldRange {
    // Accept exceeds Max only for the hue: a typed 360 passes and Edit_Change turns it into 0,
    // while the Up key stops at 359.
    int Accept;
    int Max;
};
constexpr TFieldRange kFieldRanges[6] = {{360, 359}, {100, 100}, {100, 100},
                                         {255, 255}, {255, 255}, {255, 255}};

// The order H, S, V, R, G, B is shared with kFieldRanges, CallSetter and FieldIndex. The index is
// not checked here, so callers turn away -1 first.
int DrawerValue(const TColorDrawer& d, int field)
{
    const int values[6] = {d.H, d.S, d.V, d.R, d.G, d.B};
    return values[field];
}

// The narrowing casts lose nothing because Edit_Change has already limited v: at most 255 for the
// 8-bit setters, and up to 359 for the hue, which needs 16 bits.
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

// Moves two indexes inward: for a space, "12" and a tab, b stops at 1 and e at 3, which leaves
// "12". Text of blanks alone ends with b == e and gives an empty string.
QString TSelectColorPage::TrimControl(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

void TSelectColorPage::CreateFields()
{
    const struct {
        QRadioButton** Radio;
        const char* RadioName;
        const char* Caption;
        // The number SetMode receives, not the field index: H is field 0 but has Tag 3, and R is
        // field 3 but has Tag 0.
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
        auto* radio = new QRadioButton(QString::fromLatin1(r.Caption), this);
        radio->setObjectName(QString::fromLatin1(r.RadioName));
        radio->setProperty("Tag", r.Tag);
        radio->move(328, r.Top);
        radio->adjustSize();
        connect(radio, &QRadioButton::clicked, this, [this, radio] { RadioButton_Click(radio); });
        *r.Radio = radio;

        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(r.EditName));
        edit->setGeometry(368, r.Top - 1, 56, 23);
        edit->installEventFilter(this);
        // textChanged also fires for setText, so numbers written by the arrow keys reach the
        // drawer the same way as typed ones, as long as the flag is set.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            if (editChangeAttached_)
                Edit_Change(edit);
        });
        *r.Edit = edit;
    }
    // setChecked does not emit clicked, so RadioButton_Click does not run here, where the drawer
    // does not exist yet.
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
        auto* label = new QLabel(QString::fromUtf8(u.Text), this);
        label->setObjectName(QString::fromLatin1(u.Name));
        label->move(428, u.Top);
        label->adjustSize();
        *u.Label = label;
    }
}

// ---- the number fields ----

int TSelectColorPage::FieldIndex(const QLineEdit* edit) const
{
    const QLineEdit* const edits[6] = {Edit_H, Edit_S, Edit_V, Edit_R, Edit_G, Edit_B};
    for (int i = 0; i < 6; ++i)
        if (edits[i] == edit)
            return i;
    return -1;
}

// Runs at each change of the text, so the color follows unfinished input. Typing 300 into R sets
// 3, then 30; 300 is above 255 and leaves the color at 30 until Edit_EditingDone puts 30 back.
void TSelectColorPage::Edit_Change(QLineEdit* Sender)
{
    const int field = FieldIndex(Sender);
    if (field < 0)
        return;
    const std::optional<std::int32_t> v = ParseIntegerText(TrimControl(Sender->text()).toStdString());
    if (!v || *v < 0 || *v > kFieldRanges[field].Accept)
        return;  // the field keeps its text and the color stays
    CallSetter(*colorDrawer_, field, field == 0 && *v == 360 ? 0 : int(*v));
}

void TSelectColorPage::Edit_EditingDone(QLineEdit* Sender)
{
    const int field = FieldIndex(Sender);
    if (field >= 0)
        Sender->setText(QString::number(DrawerValue(*colorDrawer_, field)));
}

bool TSelectColorPage::Edit_KeyDown(QLineEdit* Sender, int Key)
{
    const int field = FieldIndex(Sender);
    if (field < 0)
        return false;
    const int current = DrawerValue(*colorDrawer_, field);
    if (Key == Qt::Key_Up || Key == Qt::Key_Down) {
        // Steps from the drawer's value rather than the field's text, and stops at the ends
        // instead of wrapping: hue 359 stays 359 on Up.
        const int v = std::clamp(current + (Key == Qt::Key_Up ? 1 : -1), 0, kFieldRanges[field].Max);
        Sender->setText(QString::number(v));
        Sender->selectAll();
        return true;
    }
    // Escape works in two stages: with 300 in the field and 30 in the drawer, the first press
    // restores 30 and the second closes the window.
    if (Key == Qt::Key_Escape) {
        if (Sender->text() != QString::number(current))
            Edit_EditingDone(Sender);
        else
            window()->close();
        return true;
    }
    return false;
}

bool TSelectColorPage::Edit_KeyPress(QLineEdit*, QChar Key)
{
    const char16_t c = Key.unicode();
    return (c >= u'0' && c <= u'9') || c == u'\b' || c == u'\t' || c == 3 /* Ctrl+C */;
}

void TSelectColorPage::Edit_MouseWheel(QLineEdit* Sender, int WheelDelta)
{
    // Taking the focus first makes another field that had it lose it, and its FocusOut restores
    // that field's number before this one steps.
    if (Sender->isEnabled() && Sender->isVisible() && Sender->focusPolicy() != Qt::NoFocus)
        Sender->setFocus(Qt::OtherFocusReason);
    Edit_KeyDown(Sender, WheelDelta > 0 ? Qt::Key_Up : Qt::Key_Down);
}

void TSelectColorPage::RadioButton_Click(QRadioButton* Sender)
{
    colorDrawer_->SetMode(std::uint8_t(Sender->property("Tag").toInt()));
}

bool TSelectColorPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // The drawer is null until ConnectDrawer and again after Shutdown; without this test the
    // handlers below would dereference it.
    if (!edit || FieldIndex(edit) < 0 || !colorDrawer_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Edit_KeyDown(edit, key->key()))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Edit_EditingDone(edit);
            return true;
        }
        // Paste and cut are refused whatever keys make them.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return true;
        if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_C)
            return false;
        // Delete carries a control character as its text, which Edit_KeyPress would drop, and
        // front() below needs a text that is not empty.
        if (key->key() == Qt::Key_Delete || key->text().isEmpty())
            return false;  // keys that type no character (arrows, Home, Delete)
        return !Edit_KeyPress(edit, key->text().front());
    }
    case QEvent::FocusOut:
        // A popup such as the field's context menu borrows the focus only for a while, so
        // unfinished text is kept.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Edit_EditingDone(edit);
        return false;
    // The timer delays the selection until the field has handled this event itself. After a mouse
    // click the caret stays where it was put.
    case QEvent::FocusIn:
        // The fields select all on entry.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    case QEvent::Wheel:
        Edit_MouseWheel(edit, static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    default:
        return false;
    }
}

// ---- the map and the bar ----

void TSelectColorPage::MapImageMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // The 258-pixel bitmap starts at 6, so 6 to 263 covers the map and its one-pixel frame; a
    // press on the frame counts.
    if (Button != Qt::LeftButton || X < 6 || X >= 264 || Y < 6 || Y >= 264)
        return;
    mapDragging_ = true;
    MapImageMouseMove(X, Y);
}

void TSelectColorPage::MapImageMouseMove(int X, int Y)
{
    if (!mapDragging_)
        return;
    // The map's first pixel is at 7, so X = 100 gives 93. A drag beyond the map stays at its edge:
    // X = 500 gives 255.
    const int x = std::clamp(X - 7, 0, 255), y = std::clamp(Y - 7, 0, 255);
    colorDrawer_->SetMapPosition(x, y);
    MapImage->SetLayerLocation(mapCursorLayer_, QRect(x, y, 15, 15));
}

void TSelectColorPage::MapImageMouseUp()
{
    mapDragging_ = false;
}

void TSelectColorPage::BarImageMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton || X < 0 || X >= 40 || Y < 6 || Y >= 264)
        return;
    barDragging_ = true;
    BarImageMouseMove(X, Y);
}

void TSelectColorPage::BarImageMouseMove(int, int Y)
{
    if (!barDragging_)
        return;
    const int p = std::clamp(Y - 7, 0, 255);
    colorDrawer_->SetBarPosition(p);
    // The middle row of a layer 9 high at p + 3 is p + 7: Y = 100 gives p = 93, top 96 and middle
    // 100, level with the pointer.
    BarImage->SetLayerLocation(barCursorLayer_, QRect(0, p + 3, 40, 9));
}

void TSelectColorPage::BarImageMouseUp()
{
    barDragging_ = false;
}

}  // namespace huebench
