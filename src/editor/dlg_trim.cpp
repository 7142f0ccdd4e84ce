/*
 * Lets the user choose which pixels count as the border to trim: transparent ones, or those in the
 * color of the top left or bottom right pixel. The stored choice is read when the dialog is made
 * and written back only when it is accepted. A double click on a radio button selects it and
 * accepts at once, by way of the event filter. Each way of closing passes through done(), which
 * saves before the base class finishes.
 */
#include "editor/dlg_trim.h"

#include "l10n/translate.h"
#include "settings/settings_keys.h"

#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

namespace huebench {

TForm_Trim::TForm_Trim(TMyIniFile& store, QWidget* parent) : QDialog(parent), store_(store)
{
    setObjectName(QStringLiteral("Form_Trim"));
    setWindowTitle(QStringLiteral("Trim"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(275, 120);

    // The radio buttons share this dialog as parent, and Qt makes such siblings exclusive, so
    // checking one unchecks the others.
    const auto radio = [this](const char* name, int y, const char* text) {
        auto* b = new QRadioButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->move(8, y);
        b->adjustSize();
        return b;
    };
    RadioButton_Transparent = radio("RadioButton_Transparent", 8, "Transparent pixels");
    RadioButton_TopLeft = radio("RadioButton_TopLeft", 32, "Top left pixel color");
    RadioButton_BottomRight = radio("RadioButton_BottomRight", 56, "Bottom right pixel color");
    RadioButton_Transparent->setChecked(true);

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(112, 88, 75, 25);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setGeometry(192, 88, 75, 25);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TForm_Trim::FormCreate()
{
    // The numbers must match those FormClose writes. A stored value other than 1 or 2 falls back
    // to transparent.
    switch (ReadSetting(store_, settings::TrimColor)) {
    case 1:
        RadioButton_TopLeft->setChecked(true);
        break;
    case 2:
        RadioButton_BottomRight->setChecked(true);
        break;
    default:
        RadioButton_Transparent->setChecked(true);
        break;
    }
    // QRadioButton has no double-click signal, so the dialog watches the events of each button.
    for (QRadioButton* b : {RadioButton_Transparent, RadioButton_TopLeft, RadioButton_BottomRight})
        b->installEventFilter(this);
    TranslateNewForm(this);
}

TTrimMode TForm_Trim::TrimMode() const
{
    if (RadioButton_TopLeft->isChecked())
        return TTrimMode::TopLeft;
    if (RadioButton_BottomRight->isChecked())
        return TTrimMode::BottomRight;
    // Transparent is the answer when neither color button is checked, the same fallback as in
    // FormCreate.
    return TTrimMode::Transparent;
}

bool TForm_Trim::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* b = qobject_cast<QRadioButton*>(watched)) {
            b->setChecked(true);  // the first click has selected it already; this is for safety
            RadioButtonDblClick();
            // Consumes the event, so the button doesn't handle it after the dialog has been
            // accepted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Trim::RadioButtonDblClick()
{
    accept();
}

void TForm_Trim::done(int result)
{
    // Saves first, because QDialog::done emits the result signals, and a slot that reads the
    // setting then finds the new value.
    FormClose(result);
    QDialog::done(result);
}

void TForm_Trim::FormClose(int result)
{
    // Cancel and closing the window arrive with another result and leave the stored choice
    // untouched.
    if (result != QDialog::Accepted)
        return;
    const int color = RadioButton_TopLeft->isChecked() ? 1 : RadioButton_BottomRight->isChecked() ? 2 : 0;
    WriteSetting(store_, settings::TrimColor, color);
}

}  // namespace huebench
