/*
 * Builds a fixed-size dialog that asks for a JPEG quality from 1 to 100 and for progressive
 * encoding. The track bar holds the quality and the number box is a text view of it; each handler
 * that copies one into the other silences the target's signals, so a change doesn't travel back.
 * Wheel turns and the Up and Down keys are caught in the event filter and become single steps of
 * the track bar, whose valueChanged then refreshes the box. The dialog writes no settings itself.
 */
#include "editor/dlg_jpeg.h"

#include "l10n/translate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>

namespace huebench {

TForm_JpegOptions::TForm_JpegOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_JpegOptions"));
    setWindowTitle(QStringLiteral("JPEG Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(334, 157);

    Label_BestCompression = new QLabel(QStringLiteral("Best Compression"), this);
    Label_BestCompression->setObjectName(QStringLiteral("Label_BestCompression"));
    Label_BestCompression->move(12, 16);
    Label_BestCompression->adjustSize();
    Label_BestQuality = new QLabel(QStringLiteral("Best Quality"), this);
    Label_BestQuality->setObjectName(QStringLiteral("Label_BestQuality"));
    Label_BestQuality->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Anchored right: a longer translation grows to the left.
    Label_BestQuality->setGeometry(100, 16, 168, Label_BestCompression->height());

    TrackBar_Quality = new QSlider(Qt::Horizontal, this);
    TrackBar_Quality->setObjectName(QStringLiteral("TrackBar_Quality"));
    TrackBar_Quality->setGeometry(4, 40, 264, 40);
    TrackBar_Quality->setRange(1, 100);
    TrackBar_Quality->setValue(80);
    TrackBar_Quality->setTickPosition(QSlider::TicksBelow);
    TrackBar_Quality->setTickInterval(10);

    Edit_Quality = new QLineEdit(QStringLiteral("80"), this);
    Edit_Quality->setObjectName(QStringLiteral("Edit_Quality"));
    Edit_Quality->setGeometry(270, 40, 53, 23);

    CheckBox_ProgressiveEncoding = new QCheckBox(QStringLiteral("Progressive Encoding"), this);
    CheckBox_ProgressiveEncoding->setObjectName(QStringLiteral("CheckBox_ProgressiveEncoding"));
    CheckBox_ProgressiveEncoding->move(12, 88);
    CheckBox_ProgressiveEncoding->adjustSize();

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(168, 120, 75, 25);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setGeometry(248, 120, 75, 25);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Connected only after both controls hold 80, so setting the start values runs no handler.
    connect(TrackBar_Quality, &QSlider::valueChanged, this, &TForm_JpegOptions::TrackBar_QualityChange);
    connect(Edit_Quality, &QLineEdit::textChanged, this, &TForm_JpegOptions::Edit_QualityChange);
    // Leaving the box or pressing Enter rewrites it from the track bar: after typing 250 it shows
    // 100, and an emptied box gets the last accepted number back.
    connect(Edit_Quality, &QLineEdit::editingFinished, this, &TForm_JpegOptions::TrackBar_QualityChange);
    TrackBar_Quality->installEventFilter(this);
    FormCreate();
}

void TForm_JpegOptions::FormCreate()
{
    TranslateNewForm(this);
    Edit_Quality->installEventFilter(this);
}

TForm_JpegOptions::~TForm_JpegOptions()
{
    // Closing the dialog takes the focus from the quality box, whose "editing finished" would
    // otherwise reach this dialog while it is being destroyed.
    Edit_Quality->disconnect(this);
}

// Reads the track bar, not the text, so the result stays within 1..100 even while the box is empty
// or holds a number out of range.
int TForm_JpegOptions::Quality() const
{
    return TrackBar_Quality->value();
}

void TForm_JpegOptions::SetQuality(int quality)
{
    TrackBar_Quality->setValue(quality);
    TrackBar_QualityChange();  // also when the position was already there
}

bool TForm_JpegOptions::Progressive() const
{
    return CheckBox_ProgressiveEncoding->isChecked();
}

void TForm_JpegOptions::SetProgressive(bool progressive)
{
    CheckBox_ProgressiveEncoding->setChecked(progressive);
}

void TForm_JpegOptions::TrackBar_QualityChange()
{
    // Without the blocker, setText would run Edit_QualityChange and send the value straight back
    // to the track bar.
    const QSignalBlocker quiet(Edit_Quality);
    Edit_Quality->setText(QString::number(TrackBar_Quality->value()));
}

void TForm_JpegOptions::Edit_QualityChange()
{
    bool ok = false;
    const int v = Edit_Quality->text().trimmed().toInt(&ok);
    // Empty, non-numeric or overflowing text leaves the track bar where it was.
    if (!ok)
        return;
    // Keeps TrackBar_QualityChange from rewriting the box during typing: a typed 0 moves the track
    // bar to 1, but the text must not turn into 1 under the cursor.
    const QSignalBlocker quiet(TrackBar_Quality);
    TrackBar_Quality->setValue(v);  // the track bar keeps it within 1..100
}

bool TForm_JpegOptions::Edit_QualityKeyPress(const QString& typed) const
{
    if (typed.size() != 1)
        return true;
    const QChar c = typed[0];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b') ||
           c == QLatin1Char('\t');
}

bool TForm_JpegOptions::Edit_QualityKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // Passing the box as sender makes the step also focus it and select its text, so the next
    // digit typed replaces the number.
    TrackBar_QualityMouseWheel(Edit_Quality, key == Qt::Key_Up ? 1 : -1);
    return true;
}

void TForm_JpegOptions::TrackBar_QualityMouseWheel(QObject* sender, int delta)
{
    // One step per event, whatever the delta.
    TrackBar_Quality->setValue(TrackBar_Quality->value() + (delta > 0 ? 1 : -1));
    if (sender == Edit_Quality) {
        if (Edit_Quality->isEnabled())
            Edit_Quality->setFocus(Qt::MouseFocusReason);
        Edit_Quality->selectAll();
    }
}

bool TForm_JpegOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Edit_Quality && watched != TrackBar_Quality)
        return QDialog::eventFilter(watched, event);
    // Consumed for both controls, so the track bar's own wheel step doesn't add to this one. A
    // sideways turn counts when there is no vertical part.
    if (event->type() == QEvent::Wheel) {
        const QPoint d = static_cast<QWheelEvent*>(event)->angleDelta();
        const int delta = d.y() != 0 ? d.y() : d.x();
        if (delta != 0)
            TrackBar_QualityMouseWheel(watched, delta);
        return true;
    }
    if (watched == Edit_Quality && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Edit_QualityKeyDown(key->key()))
            return true;
        const QString text = key->text();
        // Characters below 32 and Ctrl combinations go on to the box, which keeps Backspace and
        // shortcuts such as Ctrl+V working. Pasted text isn't filtered here; Edit_QualityChange
        // ignores it if it is no number.
        if (text.size() == 1 && text[0].unicode() >= 32 && !(key->modifiers() & Qt::ControlModifier) &&
            !Edit_QualityKeyPress(text))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace huebench
