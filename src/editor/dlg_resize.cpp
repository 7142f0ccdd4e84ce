/*
 * Asks for a new image size and a resampling kernel, checks the entry on OK and stores the
 * choices. The caller sets the image's size first; showing the dialog fills the boxes from it, and
 * while proportions are locked, each edit of one box rewrites the other. Both unit lists are kept
 * on the same entry. Closing with OK goes through done(), which has the texts evaluated: a refusal
 * keeps the dialog open, otherwise the stored size is replaced by the new one and the settings are
 * written. Signal blockers around nearly every programmatic change keep the paired controls from
 * answering each other.
 */
#include "editor/dlg_resize.h"

#include "imaging/pixel_budget.h"
#include "l10n/resource_strings.h"
#include "l10n/translate.h"
#include "settings/settings_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace huebench {

namespace {

// Without a width the widget is only moved, and its size is left to a later adjustSize once it has
// its text.
template <class W> W* Make(QWidget* parent, const char* name, int x, int y, int w = -1, int h = -1)
{
    W* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    if (w < 0) {
        widget->move(x, y);
    } else {
        widget->setGeometry(x, y, w, h);
    }
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const QString& text)
{
    QLabel* label = Make<QLabel>(parent, name, x, y);
    label->setText(text);
    label->adjustSize();
    return label;
}

}  // namespace

TForm_Resize::TForm_Resize(TMyIniFile& store, QWidget* parent) : QDialog(parent), store_(store)
{
    setObjectName(QStringLiteral("Form_Resize"));
    setWindowTitle(QStringLiteral("Resize"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(245, 206);

    Label_Width = MakeLabel(this, "Label_Width", 12, 15, QStringLiteral("Width:"));
    Edit_Width = Make<QLineEdit>(this, "Edit_Width", 72, 12, 74, 23);
    Edit_Width->setText(QStringLiteral("100"));
    ComboBox_WidthUnits = Make<QComboBox>(this, "ComboBox_WidthUnits", 152, 12, 80, 23);
    Label_Height = MakeLabel(this, "Label_Height", 12, 47, QStringLiteral("Height:"));
    Edit_Height = Make<QLineEdit>(this, "Edit_Height", 72, 44, 74, 23);
    Edit_Height->setText(QStringLiteral("100"));
    ComboBox_HeightUnits = Make<QComboBox>(this, "ComboBox_HeightUnits", 152, 44, 80, 23);
    CheckBox_ConstraintProportions = Make<QCheckBox>(this, "CheckBox_ConstraintProportions", 12, 79);
    CheckBox_ConstraintProportions->setText(QStringLiteral("Constrain proportions"));
    CheckBox_ConstraintProportions->setChecked(true);
    CheckBox_ConstraintProportions->adjustSize();
    Label_Resampling = MakeLabel(this, "Label_Resampling", 12, 114, QStringLiteral("Resampling:"));
    ComboBox_Resampler = Make<QComboBox>(this, "ComboBox_Resampler", 12, 134, 220, 23);
    for (const TKernelInfo& k : Kernels())
        ComboBox_Resampler->addItem(QString::fromLatin1(k.Name.data(), qsizetype(k.Name.size())));
    // Only a starting choice: FormCreate replaces it with the stored index, or with no selection.
    ComboBox_Resampler->setCurrentIndex(9);
    Button_OK = Make<QPushButton>(this, "Button_OK", 78, 173, 75, 25);
    Button_OK->setText(QStringLiteral("OK"));
    Button_OK->setDefault(true);
    Button_Cancel = Make<QPushButton>(this, "Button_Cancel", 158, 173, 75, 25);
    Button_Cancel->setText(QStringLiteral("Cancel"));
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Connected after the start texts and the tick are set, so none of them runs a handler on a
    // half-built form.
    connect(Edit_Width, &QLineEdit::textChanged, this, &TForm_Resize::Edit_WidthChange);
    connect(Edit_Height, &QLineEdit::textChanged, this, &TForm_Resize::Edit_HeightChange);
    connect(ComboBox_WidthUnits, &QComboBox::currentIndexChanged, this,
            &TForm_Resize::ComboBox_WidthUnitsChange);
    connect(ComboBox_HeightUnits, &QComboBox::currentIndexChanged, this,
            &TForm_Resize::ComboBox_HeightUnitsChange);
    connect(CheckBox_ConstraintProportions, &QCheckBox::toggled, this,
            &TForm_Resize::CheckBox_ConstraintProportionsChange);
    FormCreate();
}

void TForm_Resize::FormCreate()
{
    TranslateNewForm(this);
    for (QComboBox* box : {ComboBox_WidthUnits, ComboBox_HeightUnits}) {
        // The first entry added to an empty combo box becomes current and emits
        // currentIndexChanged, which would run the unit handler during setup.
        const QSignalBlocker quiet(box);
        box->addItem(ResourceString("dlgresize.str_percent", "percent"));
        box->addItem(ResourceString("dlgresize.str_pixels", "pixels"));
    }
    {
        // The handlers would refill the size boxes, but the image's size isn't known yet at this
        // point. The resampler list has no handler and needs no blocker.
        const QSignalBlocker quietW(ComboBox_WidthUnits), quietH(ComboBox_HeightUnits),
            quietC(CheckBox_ConstraintProportions);
        // An index the store holds that names no entry selects none, as a list box would; the
        // unit then reads as pixels.
        const int units = ReadSetting(store_, settings::ResizeUnits);
        ComboBox_WidthUnits->setCurrentIndex(units >= 0 && units < 2 ? units : -1);
        ComboBox_HeightUnits->setCurrentIndex(ComboBox_WidthUnits->currentIndex());
        CheckBox_ConstraintProportions->setChecked(
            ReadSetting(store_, settings::ResizeConstraintProportions));
        const int resampler = ReadSetting(store_, settings::ResizeResampler);
        ComboBox_Resampler->setCurrentIndex(
            resampler >= 0 && resampler < ComboBox_Resampler->count() ? resampler : -1);
    }
    for (QLineEdit* box : {Edit_Width, Edit_Height})
        box->installEventFilter(this);
}

// Reading the width's list is enough because the two lists are kept in step. Entry 0 is percent,
// so the order in which FormCreate adds the entries matters.
TResizeUnit TForm_Resize::Unit() const
{
    return ComboBox_WidthUnits->currentIndex() == 0 ? TResizeUnit::Percent : TResizeUnit::Pixels;
}

char TForm_Resize::DecimalSeparator() const
{
    const QString sep = QLocale().decimalPoint();
    // A separator that isn't a single ASCII character can't be returned as a char, so the point
    // stands in for it. A locale with a decimal comma gives ','.
    return sep.size() == 1 && sep[0].unicode() < 128 ? char(sep[0].unicode()) : '.';
}

// Finds the kernel by the entry's text, not by its index, so the entries must keep the exact names
// that Kernels() gave. With nothing selected, the lookup is made with an empty name.
const TKernelInfo* TForm_Resize::Resampler() const
{
    const QByteArray name = ComboBox_Resampler->currentText().toLatin1();
    return FindKernel(std::string_view(name.constData(), std::size_t(name.size())));
}

// SetImageSize doesn't touch the boxes; they get the size only here, when the dialog is shown.
void TForm_Resize::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_Resize::FormShow()
{
    ShowSizeValues();
}

// Puts both boxes back to the unchanged image: 100 and 100 in percent, or its width and height in
// pixels. Typed numbers are discarded, not converted, when the unit changes. The blockers keep one
// box's new text from recalculating the other.
void TForm_Resize::ShowSizeValues()
{
    const QSignalBlocker quietW(Edit_Width), quietH(Edit_Height);
    if (Unit() == TResizeUnit::Percent) {
        Edit_Width->setText(QStringLiteral("100"));
        Edit_Height->setText(QStringLiteral("100"));
    } else {
        Edit_Width->setText(QString::number(NewWidth_));
        Edit_Height->setText(QString::number(NewHeight_));
    }
}

void TForm_Resize::ComboBox_WidthUnitsChange()
{
    {
        // Without the blocker the other list's handler would run as well and refill the boxes a
        // second time.
        const QSignalBlocker quiet(ComboBox_HeightUnits);
        ComboBox_HeightUnits->setCurrentIndex(ComboBox_WidthUnits->currentIndex());
    }
    ShowSizeValues();
}

void TForm_Resize::ComboBox_HeightUnitsChange()
{
    {
        const QSignalBlocker quiet(ComboBox_WidthUnits);
        ComboBox_WidthUnits->setCurrentIndex(ComboBox_HeightUnits->currentIndex());
    }
    ShowSizeValues();
}

void TForm_Resize::CheckBox_ConstraintProportionsChange()
{
    // Locking starts again from the image's own size, since the two numbers typed while unlocked
    // may not be in proportion. Unlocking leaves the boxes as they are.
    if (CheckBox_ConstraintProportions->isChecked())
        ShowSizeValues();
}

// Here side and otherSide are the image's own lengths for the typed and the following box. In
// percent both boxes get the same number; in pixels, typing a width of 200 for a 400 x 300 image
// asks ProportionalSide(400, 300, 200) for the height. Text that is no number, or not above zero,
// leaves the other box alone, so it keeps its last value during typing.
void TForm_Resize::FollowOtherSide(QLineEdit* typed, QLineEdit* other, int side, int otherSide)
{
    if (!CheckBox_ConstraintProportions->isChecked())
        return;
    // Otherwise the other box's handler would calculate back and overwrite the text being typed.
    const QSignalBlocker quiet(other);
    const std::string text = typed->text().toStdString();
    if (Unit() == TResizeUnit::Percent) {
        const char sep = DecimalSeparator();
        if (const auto v = ParseDecimalNumber(text, sep); v && *v > 0)
            other->setText(QString::fromStdString(FormatPercent(*v, sep)));
    } else if (const auto n = ParseWholeNumber(text); n && *n > 0) {
        if (const auto follow = ProportionalSide(side, otherSide, *n))
            other->setText(QString::number(*follow));
    }
}

void TForm_Resize::Edit_WidthChange()
{
    FollowOtherSide(Edit_Width, Edit_Height, NewWidth_, NewHeight_);
}

void TForm_Resize::Edit_HeightChange()
{
    FollowOtherSide(Edit_Height, Edit_Width, NewHeight_, NewWidth_);
}

// Serves both boxes. Text that isn't a number returns false and leaves the key to the line edit; a
// step that would land at zero or below keeps the text but still uses up the key.
bool TForm_Resize::Edit_WidthKeyDown(QLineEdit* box, int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const auto v = ParseDecimalNumber(box->text().toStdString(), DecimalSeparator());
    if (!v)
        return false;
    const long long n = StepNumber(*v, key == Qt::Key_Up);
    if (n > 0) {
        box->setText(QString::number(n));  // runs the proportion update
        box->selectAll();
    }
    return true;
}

QString TForm_Resize::Edit_WidthKeyPress(const QString& typed) const
{
    if (typed.size() != 1)
        return typed;
    const QChar c = typed[0];
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b') || c == QLatin1Char('\t'))
        return typed;
    // Pixels are whole numbers, so no separator is let through.
    if (Unit() != TResizeUnit::Percent)
        return {};
    const QChar sep = QLatin1Char(DecimalSeparator());
    // Either mark is accepted for percentages and becomes the locale's: where the separator is a
    // comma, a typed point turns into a comma.
    if (c == QLatin1Char('.') || c == QLatin1Char(','))
        return QString(sep);
    return c == sep ? typed : QString();
}

void TForm_Resize::EditMouseWheel(QLineEdit* box, int delta)
{
    if (box->focusPolicy() != Qt::NoFocus && box->isEnabled())
        box->setFocus(Qt::MouseFocusReason);
    // Reuses the arrow keys' step, so one wheel event is one step however large the delta.
    Edit_WidthKeyDown(box, delta > 0 ? Qt::Key_Up : Qt::Key_Down);
}

bool TForm_Resize::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != Edit_Width && box != Edit_Height))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Edit_WidthKeyDown(box, key->key()))
            return true;
        // Typed characters only; editing keys and shortcuts (their text is a control character)
        // pass. Pasted text is caught by the check on OK.
        const QString text = key->text();
        if (text.size() == 1 && text[0].unicode() >= 32 && !(key->modifiers() & Qt::ControlModifier)) {
            const QString passed = Edit_WidthKeyPress(text);
            if (passed.isEmpty())
                return true;
            if (passed != text) {
                // The replacement goes in at the cursor, over any selection, and emits textChanged
                // as typing would. The original key is then swallowed, or both characters would
                // appear.
                box->insert(passed);
                return true;
            }
        }
    } else if (event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        const int d = delta.y() != 0 ? delta.y() : delta.x();
        if (d != 0)
            EditMouseWheel(box, d);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Until this succeeds, NewWidth_ and NewHeight_ still hold the image's size, which percentages are
// based on. They are overwritten only when both fields pass, so a refused entry can be corrected
// and evaluated against the same base.
bool TForm_Resize::FormCloseQuery()
{
    const TResizeRequest r =
        EvaluateResizeRequest(Edit_Width->text().toStdString(), Edit_Height->text().toStdString(), Unit(),
                              NewWidth_, NewHeight_, DecimalSeparator());
    if (r.BadField != TResizeRequest::TField::None) {
        QLineEdit* box = r.BadField == TResizeRequest::TField::Width ? Edit_Width : Edit_Height;
        // The message is modal and takes the focus, so the faulty box is focused and selected only
        // after it closes.
        ShowRefusal(RefusalMessage(r));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    }
    NewWidth_ = r.Width;
    NewHeight_ = r.Height;
    return true;
}

QString TForm_Resize::RefusalMessage(const TResizeRequest& request)
{
    using R = TResizeRequest::TReason;
    switch (request.Reason) {
    case R::NotANumber:
        return ResourceString("dlgresize.str_notanumber");
    case R::BelowOnePixel:
        return ResourceString("dlgresize.str_belowonepixel");
    case R::TooLarge:
        // Each arg call fills the lowest-numbered marker left, so the text's markers must be
        // numbered in the order width, height, pixel limit.
        return ResourceString("dlgresize.str_toolarge")
            .arg(request.AskedWidth)
            .arg(request.AskedHeight)
            .arg(qulonglong(kMaxImagePixels));
    case R::None:
        break;
    }
    return {};
}

void TForm_Resize::ShowRefusal(const QString& message)
{
    // Recorded before the message opens, because exec() doesn't return until the user has closed
    // it.
    lastRefusal_ = message;
    if (message.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Huebench"), message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("Form_ResizeRefusal"));
    box.button(QMessageBox::Ok)->setText(ResourceString("lclstrconsts.rsmbok"));
    box.exec();
}

// OK, Cancel and closing the window all end here. Returning without calling QDialog::done is what
// keeps the dialog open after a refusal.
void TForm_Resize::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!FormCloseQuery())
            return;
        // With no entry selected, -1 is stored, and FormCreate reads that back as no selection.
        WriteSetting(store_, settings::ResizeUnits, std::int32_t(ComboBox_WidthUnits->currentIndex()));
        WriteSetting(store_, settings::ResizeConstraintProportions, CheckBox_ConstraintProportions->isChecked());
        WriteSetting(store_, settings::ResizeResampler, std::int32_t(ComboBox_Resampler->currentIndex()));
    }
    QDialog::done(result);
}

}  // namespace huebench
