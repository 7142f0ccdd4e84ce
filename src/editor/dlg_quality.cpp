/*
 * Builds one dialog for two formats: the format chosen at construction sets the title, the object
 * name and whether the lossless box is visible. The track bar and the number box drive each other
 * through their signals, and the track bar is the one read back. Ticking lossless greys out the
 * quality controls. No pointers to the controls are kept, so each method looks them up by object
 * name.
 */
#include "editor/dlg_quality.h"

#include "l10n/translate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace huebench {

namespace {

// The parent owns the new widget. The name is what findChild looks for later, so it must match the
// strings used in the methods below.
template <class T> T* Make(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

TForm_QualityOptions::TForm_QualityOptions(TQualityFormat format, QWidget* parent) : QDialog(parent)
{
    const bool webp = format == TQualityFormat::Webp;
    setObjectName(webp ? QStringLiteral("Form_WebpOptions") : QStringLiteral("Form_AvifOptions"));
    setWindowTitle(webp ? QStringLiteral("WebP Options") : QStringLiteral("AVIF Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(334, 157);

    auto* bestCompression = Make<QLabel>(this, "Label_BestCompression");
    bestCompression->setText(QStringLiteral("Best Compression"));
    bestCompression->move(12, 16);
    bestCompression->adjustSize();
    auto* bestQuality = Make<QLabel>(this, "Label_BestQuality");
    bestQuality->setText(QStringLiteral("Best Quality"));
    bestQuality->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bestQuality->setGeometry(100, 16, 168, bestCompression->height());

    auto* slider = Make<QSlider>(this, "TrackBar_Quality");
    slider->setOrientation(Qt::Horizontal);
    slider->setGeometry(4, 40, 264, 40);
    slider->setRange(1, 100);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(10);
    // The number box keeps its value within 1..100 and answers the wheel and the arrow keys itself.
    auto* box = Make<QSpinBox>(this, "Edit_Quality");
    box->setGeometry(270, 40, 53, 23);
    box->setRange(1, 100);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The two connections form a loop that ends by itself, because setValue emits only on a real
    // change: moving the track bar to 70 sets the box to 70, which sets the track bar to 70 again
    // and stops. Both need the same range for this to settle.
    connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
    connect(box, &QSpinBox::valueChanged, slider, &QSlider::setValue);

    auto* lossless = Make<QCheckBox>(this, "CheckBox_Lossless");
    lossless->setText(QStringLiteral("Lossless"));
    lossless->move(12, 88);
    lossless->adjustSize();
    // For AVIF the box is hidden but still created, so the lookups by name find it in either
    // format.
    lossless->setVisible(webp);
    connect(lossless, &QCheckBox::toggled, this, &TForm_QualityOptions::UpdateQualityEnabled);

    auto* ok = Make<QPushButton>(this, "Button_OK");
    ok->setText(QStringLiteral("OK"));
    ok->setGeometry(168, 120, 75, 25);
    ok->setDefault(true);
    auto* cancel = Make<QPushButton>(this, "Button_Cancel");
    cancel->setText(QStringLiteral("Cancel"));
    cancel->setGeometry(248, 120, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the connections, so that the number box follows to 90 too.
    SetQuality(90);
    TranslateNewForm(this);
}

int TForm_QualityOptions::Quality() const
{
    return findChild<QSlider*>(QStringLiteral("TrackBar_Quality"))->value();
}

void TForm_QualityOptions::SetQuality(int quality)
{
    findChild<QSlider*>(QStringLiteral("TrackBar_Quality"))->setValue(quality);
}

bool TForm_QualityOptions::Lossless() const
{
    const auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox_Lossless"));
    // The object name doubles as the record of the format, so renaming the form changes this
    // answer. A tick set through SetLossless on an AVIF form is ignored here.
    return objectName() == QLatin1String("Form_WebpOptions") && box->isChecked();
}

void TForm_QualityOptions::SetLossless(bool lossless)
{
    findChild<QCheckBox*>(QStringLiteral("CheckBox_Lossless"))->setChecked(lossless);
    // Needed when the box already had this state, since toggled fires only on a change.
    UpdateQualityEnabled();
}

void TForm_QualityOptions::UpdateQualityEnabled()
{
    // The controls are disabled, not reset: Quality() still returns the track bar's value while
    // lossless is on.
    const bool lossy = !Lossless();
    for (const char* name :
         {"TrackBar_Quality", "Edit_Quality", "Label_BestCompression", "Label_BestQuality"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(lossy);
}

}  // namespace huebench
