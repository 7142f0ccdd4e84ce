/*
 * Builds the settings page at fixed pixel positions and keeps its controls in step with the
 * settings model and the desktop's autostart entry. The constructor makes the header, then the
 * option boxes, then the note about unavailable global keys, which is placed under those boxes.
 * LoadSettings fills the controls and connects both directions: user changes go to the model, and
 * watched model changes come back with loading_ set, so they are not written again. Choosing a
 * language stores its file name and emits LanguageChosen; ApplyLanguage measures the new captions
 * and repeats the alignment.
 */
#include "app/settings_page.h"

#include "app/resource_strings.h"
#include "l10n/translate.h"
#include "platform/autostart.h"
#include "platform/platform.h"
#include "settings/qt/settings_model.h"
#include "settings/settings_keys.h"
#include "settings/translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSpinBox>
#include <QtMath>
#include <algorithm>

namespace huebench {

namespace {

constexpr int DesignWidth = 625;  // the window's minimum width, which the header labels align to
const char* const WebsiteBase = "https://huebench.org";

// The header picture: a slate gradient with a thin hue band along its foot.
// Drawn at the screen's device pixel ratio, so the wordmark stays sharp on scaled screens.
QPixmap HeaderPicture(qreal ratio)
{
    // Sized in device pixels, rounded up so that no edge is missing: a ratio of 1.5 gives 938 by
    // 125. With the ratio set on the pixmap, the painter still works in the 625 by 83 design
    // units.
    QPixmap picture(QSize(qCeil(625 * ratio), qCeil(83 * ratio)));
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QLinearGradient back(0, 0, 0, 83);
    back.setColorAt(0, QColor(0x5B, 0x6A, 0x92));
    back.setColorAt(1, QColor(0x33, 0x3C, 0x57));
    p.fillRect(picture.rect(), back);
    QLinearGradient hue(0, 0, 625, 0);
    // Seven stops, 60 degrees apart; the modulo brings the last one, 360, back to 0, so the band
    // ends in the hue it starts with.
    for (int i = 0; i <= 6; ++i)
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 150, 240));
    p.fillRect(QRect(0, 80, 625, 3), hue);
    QFont title = p.font();
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    // The dark copy goes first, one pixel right and down, so the white text painted over it leaves
    // just an edge as the shadow.
    p.setPen(QColor(0x3C, 0x45, 0x61));
    p.drawText(QRect(21, 1, 300, 78), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Huebench"));
    p.setPen(Qt::white);
    p.drawText(QRect(20, 0, 300, 78), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Huebench"));
    return picture;
}

// Draws the header again when the label comes to a screen of another scale.
class THeaderScaleFollower : public QObject {
public:
    using QObject::QObject;
    // Runs before the label's own paint. The new pixmap carries the label's ratio, so the next
    // paint finds the two equal and the picture is not drawn again until the scale changes.
    // Returning false lets the label paint as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* label = static_cast<QLabel*>(watched);
            const qreal ratio = label->devicePixelRatioF();
            if (!qFuzzyCompare(label->pixmap().devicePixelRatio(), ratio))
                label->setPixmap(HeaderPicture(ratio));
        }
        return false;
    }
};

}  // namespace

TSettingsPage::TSettingsPage(TPlatform& platform, QWidget* parent) : QWidget(parent), platform_(platform)
{
    setObjectName(QStringLiteral("Page_Settings"));
    CreateHeader();
    CreateOptions();
    ShowGlobalKeysLimit();
}

void TSettingsPage::ShowGlobalKeysLimit()
{
    // Where the desktop keeps its keys to itself (Wayland) the two options cannot work; they stay
    // visible, disabled, with the reason under the options.
    if (platform_.GlobalKeysUnavailableReason().isEmpty())
        return;
    // CaptureAlpha stays disabled even when HandlePrintScreen is later loaded as checked, because
    // the toggled handler in CreateOptions also asks whether the PrintScreen box is enabled.
    for (QCheckBox* box : {CheckBox_HandleCopyColor, CheckBox_HandlePrintScreen, CheckBox_CaptureAlpha})
        box->setEnabled(false);
    Label_GlobalKeysUnavailable = new QLabel(this);
    Label_GlobalKeysUnavailable->setObjectName(QStringLiteral("Label_GlobalKeysUnavailable"));
    // Its text is a resource string: translated with the program's messages, not by its name.
    Label_GlobalKeysUnavailable->setProperty(NoTranslateProperty, true);
    Label_GlobalKeysUnavailable->setWordWrap(true);
    ShowGlobalKeysReason();
}

void TSettingsPage::ShowGlobalKeysReason()
{
    // ApplyLanguage calls this on every desktop, but the label exists only where the keys are
    // unavailable.
    if (!Label_GlobalKeysUnavailable)
        return;
    // The byte array from toUtf8 is a temporary that lives until the end of this statement, so its
    // pointer is valid during the call but must not be kept.
    const QString reason =
        ResourceString("main.str_globalkeysunavailable", platform_.GlobalKeysUnavailableReason().toUtf8().constData());
    // Finds the lowest check box. QRect::bottom is top + height - 1, so a box at 264 that is 20
    // high gives 283, and the note starts at 289.
    int bottom = 0;
    for (const QCheckBox* box : findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        bottom = std::max(bottom, box->geometry().bottom());
    for (QCheckBox* box : {CheckBox_HandleCopyColor, CheckBox_HandlePrintScreen, CheckBox_CaptureAlpha})
        box->setToolTip(reason);
    // Long translations wrap within the page.
    const int w = DesignWidth - 32;
    // The text is set first because heightForWidth measures what the label holds. The width, 593,
    // leaves 16 pixels on each side of the design width.
    Label_GlobalKeysUnavailable->setText(reason);
    Label_GlobalKeysUnavailable->setGeometry(16, bottom + 6, w, Label_GlobalKeysUnavailable->heightForWidth(w));
}

void TSettingsPage::CreateHeader()
{
    Image_Background = new QLabel(this);
    Image_Background->setObjectName(QStringLiteral("Image_Background"));
    Image_Background->setGeometry(0, 1, 625, 83);
    Image_Background->setPixmap(HeaderPicture(devicePixelRatioF()));
    // The filter is a child of the label it watches, so it is deleted with it.
    Image_Background->installEventFilter(new THeaderScaleFollower(Image_Background));
    Image_Background->setProperty(NoTranslateProperty, true);

    // Each shadow twin is made first, so it lies under its label, one pixel right and down.
    const struct {
        QLabel** Label;
        QLabel** Shadow;
        const char* Name;
        const char* Text;
        int Top;
    } header[] = {
        {&Label_Copyright, &Label_Copyright2, "Label_Copyright",
         "Colors and screenshots for web and screen work", 18},
        {&Label_URL, &Label_URL2, "Label_URL", "huebench.org", 34},
        {&Label_Translator, &Label_Translator2, "Label_Translator", "", 50},
    };
    for (const auto& h : header) {
        auto* shadow = new QLabel(QString::fromUtf8(h.Text), this);
        // Label_CopyrightResize finds the shadow by this name: Label_URL goes with Label_URL2.
        shadow->setObjectName(QString::fromLatin1(h.Name) + QLatin1Char('2'));
        // A shadow copies its label's text; the translation never names it.
        shadow->setProperty(NoTranslateProperty, true);
        QPalette sp = shadow->palette();
        // The same color as the wordmark's shadow in HeaderPicture: 60, 69, 97 is 0x3C, 0x45,
        // 0x61.
        sp.setColor(QPalette::WindowText, QColor(60, 69, 97));
        shadow->setPalette(sp);
        auto* label = new QLabel(QString::fromUtf8(h.Text), this);
        label->setObjectName(QString::fromLatin1(h.Name));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(lp);
        label->move(0, h.Top);
        shadow->move(1, h.Top + 1);
        *h.Label = label;
        *h.Shadow = shadow;
        // The shadow is not watched; it is moved along with its label.
        label->installEventFilter(this);
    }
    QFont underlined = Label_URL->font();
    underlined.setUnderline(true);
    Label_URL->setFont(underlined);
    Label_URL2->setFont(underlined);
    Label_URL->setCursor(Qt::PointingHandCursor);
    // Measured after the font change and then aligned by direct calls, because a page not shown
    // yet gets its resize events only later.
    for (QLabel* label :
         {Label_Copyright, Label_Copyright2, Label_URL, Label_URL2, Label_Translator, Label_Translator2})
        label->adjustSize();
    Label_CopyrightResize(Label_Copyright);
    Label_CopyrightResize(Label_URL);
    Label_CopyrightResize(Label_Translator);

    Label_Language = new QLabel(QStringLiteral("Language:"), this);
    Label_Language->setObjectName(QStringLiteral("Label_Language"));
    Label_Language->setGeometry(16, 90, 55, 15);
    ComboBox_Language = new QComboBox(this);
    ComboBox_Language->setObjectName(QStringLiteral("ComboBox_Language"));
    ComboBox_Language->setGeometry(86, 86, 106, 23);
    ComboBox_Language->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only a choice of the user's counts; filling the list selects an entry without it.
    connect(ComboBox_Language, &QComboBox::activated, this, &TSettingsPage::ComboBox_LanguageChange);
    Label_Language->adjustSize();
    // Label_LanguageResize uses ComboBox_Language without a check, so the box has to exist before
    // this label is watched.
    Label_Language->installEventFilter(this);
    Label_LanguageResize();
}

void TSettingsPage::CreateOptions()
{
    const struct {
        QCheckBox** Box;
        const char* Name;
        const char* Text;
        int Left, Top;
        const TBoolSetting* Setting;  // none for the autostart box: the desktop keeps that one
    } boxes[] = {
        {&CheckBox_AutoStartup, "CheckBox_AutoStartup", "Start Huebench at system startup", 16, 124, nullptr},
        {&CheckBox_StayOnTop, "CheckBox_StayOnTop", "Stay on top of other windows", 16, 144, &settings::StayOnTop},
        {&CheckBox_ColorInUpperCase, "CheckBox_ColorInUpperCase", "HTML color in upper case", 16, 174,
         &settings::ColorInUpperCase},
        {&CheckBox_BestFit, "CheckBox_BestFit", "Open images in \u201CBest Fit\u201D mode", 16, 194,
         &settings::BestFitNewImages},
        {&CheckBox_HandleCopyColor, "CheckBox_HandleCopyColor", "Use Ctrl+C+C to open color window", 16, 224,
         &settings::HandleCopyColor},
        {&CheckBox_HandlePrintScreen, "CheckBox_HandlePrintScreen",
         "Handle PrintScreen and Alt+PrintScreen keys", 16, 244, &settings::HandlePrintScreen},
        {&CheckBox_CaptureAlpha, "CheckBox_CaptureAlpha", "Capture transparency", 32, 264, &settings::CaptureAlpha},
        {&CheckBox_ShowMagnifier, "CheckBox_ShowMagnifier", "Show magnifier", 330, 174, &settings::ShowMagnifier},
    };
    for (const auto& b : boxes) {
        // The curly quotes around Best Fit need the UTF-8 conversion; Latin-1 would garble them.
        auto* box = new QCheckBox(QString::fromUtf8(b.Text), this);
        box->setObjectName(QString::fromLatin1(b.Name));
        box->adjustSize();
        box->move(b.Left, b.Top);
        // Boxes with a setting are bound alike by LoadSettings; the autostart box has its own
        // handler and is left out.
        if (b.Setting)
            boundBoxes_.push_back({box, b.Setting});
        *b.Box = box;
    }
    connect(CheckBox_AutoStartup, &QCheckBox::toggled, this, &TSettingsPage::CheckBox_AutoStartupChange);
    // toggled fires only on a change: loading a stored true enables the CaptureAlpha box, while a
    // stored false fires nothing and the disabled state set below stands.
    connect(CheckBox_HandlePrintScreen, &QCheckBox::toggled, this, [this](bool checked) {
        CheckBox_CaptureAlpha->setEnabled(checked && CheckBox_HandlePrintScreen->isEnabled());
    });
    CheckBox_CaptureAlpha->setEnabled(false);

    // The PrintScreen keys' delay, beside them: time to open a menu before the capture.
    Label_CaptureDelay = new QLabel(QStringLiteral("Capture after (seconds):"), this);
    Label_CaptureDelay->setObjectName(QStringLiteral("Label_CaptureDelay"));
    // Room for the longest translation; the box stays in its place.
    Label_CaptureDelay->setGeometry(330, 247, 210, 17);
    SpinEdit_CaptureDelay = new QSpinBox(this);
    SpinEdit_CaptureDelay->setObjectName(QStringLiteral("SpinEdit_CaptureDelay"));
    // Set before LoadSettings gives the box its value, because QSpinBox clamps a value to the
    // range it has at that moment.
    SpinEdit_CaptureDelay->setRange(settings::CaptureDelay.Min, settings::CaptureDelay.Max);
    SpinEdit_CaptureDelay->setGeometry(545, 243, 56, 23);
}

bool TSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The resize handlers only move widgets, which causes no further Resize events, so they cannot
    // loop.
    if (event->type() == QEvent::Resize) {
        if (watched == Label_Copyright || watched == Label_URL || watched == Label_Translator)
            Label_CopyrightResize(static_cast<QLabel*>(watched));
        else if (watched == Label_Language)
            Label_LanguageResize();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Label_URL) {
        Label_URLClick();
    }
    return QWidget::eventFilter(watched, event);
}

void TSettingsPage::Label_CopyrightResize(QLabel* Sender)
{
    if (!Sender)
        return;
    // Keeps the right edge 20 pixels inside the design width: a label 100 wide goes to 505 and
    // ends at 605. The vertical position is left to ApplyLanguage.
    const int left = DesignWidth - Sender->width() - 20;
    Sender->move(left, Sender->y());
    if (auto* twin = findChild<QLabel*>(Sender->objectName() + QLatin1Char('2')))
        twin->move(left + 1, twin->y());
}

void TSettingsPage::Label_LanguageResize()
{
    // Leaves 14 pixels after the label: at x 16 with a width of 56, the box starts at 86, its
    // designed place.
    ComboBox_Language->move(Label_Language->x() + Label_Language->width() + 14, ComboBox_Language->y());
}

QString TSettingsPage::WebsiteUrl() const
{
    // A lone slash means no language part, and the base is returned with just a closing slash. A
    // value of "de" adds "de/" after that.
    const QString lang = ResourceString("main.str_websitelang", "/");
    QString url = QString::fromLatin1(WebsiteBase) + QLatin1Char('/');
    if (lang != QLatin1String("/"))
        url += lang + QLatin1Char('/');
    return url;
}

void TSettingsPage::Label_URLClick()
{
    platform_.OpenUrl(QUrl(WebsiteUrl()));
}

// ---- settings ----

void TSettingsPage::LoadSettings(TSettingsModel& settings)
{
    // The pointer is used for later writes, so the model must stay alive while the controls can
    // change. Call this once: each call adds another set of connections and watches.
    settings_ = &settings;
    // Held for the whole function. The autostart box is already connected, and without the flag
    // setChecked would write the desktop's entry.
    TLoading loading(loading_);
    // The box is checked only when the stored entry equals the command line for this executable;
    // an entry for a copy elsewhere shows as unchecked.
    const std::string expected = AutoStartCommandLine(platform_.ExecutablePath().toStdString());
    CheckBox_AutoStartup->setChecked(platform_.ReadAutoStart() == expected);
    for (const TBoundBox& b : boundBoxes_) {
        b.Box->setChecked(settings.Get(*b.Setting));
        // A change by the user is stored; a change of the setting from elsewhere is shown.
        connect(b.Box, &QCheckBox::toggled, this, [this, b](bool checked) {
            if (!loading_)
                settings_->Set(*b.Setting, checked);
        });
        settings.Watch(*b.Setting, b.Box, [this, box = b.Box](bool on) {
            // TLoading restores the flag's former value, so a change arriving inside another
            // loading scope does not clear it early.
            TLoading showing(loading_);
            box->setChecked(on);
        });
    }
    SpinEdit_CaptureDelay->setValue(settings.Get(settings::CaptureDelay));
    connect(SpinEdit_CaptureDelay, &QSpinBox::valueChanged, this, [this](int seconds) {
        if (!loading_)
            settings_->Set(settings::CaptureDelay, seconds);
    });
    settings.Watch(settings::CaptureDelay, SpinEdit_CaptureDelay, [this](std::int32_t seconds) {
        TLoading showing(loading_);
        SpinEdit_CaptureDelay->setValue(seconds);
    });
    // Only remembered here; the combo box takes its selection from the activeFile given to
    // FillLanguageList.
    storedLanguage_ = QString::fromStdString(settings.Get(settings::Language));
}

// ---- the language ----

void TSettingsPage::FillLanguageList(const QString& activeFile)
{
    // A filled list is kept. When no translation was found the count is still zero, and the next
    // call looks again.
    if (ComboBox_Language->count() > 0)
        return;
    int selected = -1;
    const auto folders = TranslationFolders(platform_.ExecutablePath().toStdString());
    for (const TLanguageEntry& e : ListLanguages(folders)) {
        const QString file = QString::fromStdString(e.FileName);
        ComboBox_Language->addItem(QString::fromStdString(e.Name), file);
        if (SameLanguageFile(e.FileName, activeFile.toStdString()))
            selected = ComboBox_Language->count() - 1;
    }
    // Still -1 when no entry matches activeFile; that index clears the selection Qt makes by
    // itself when the first item is added.
    ComboBox_Language->setCurrentIndex(selected);
}

void TSettingsPage::ComboBox_LanguageChange(int index)
{
    if (index < 0)
        return;
    const QString file = ComboBox_Language->itemData(index).toString();
    // Written also when it is the language in use, so the choice survives a change of locale.
    if (settings_)
        settings_->Set(settings::Language, file.toStdString());
    emit LanguageChosen(file);
}

void TSettingsPage::ApplyLanguage(const TTranslation& strings)
{
    // The labels must already hold their translated texts here, or the shadows would copy the old
    // ones.
    Label_Copyright2->setText(Label_Copyright->text());
    Label_URL2->setText(Label_URL->text());
    Label_Translator2->setText(Label_Translator->text());
    const bool credit = !strings.TranslatorCredit().empty();
    Label_Translator->setVisible(credit);
    Label_Translator2->setVisible(credit);
    // With a credit the three lines sit at 18, 34 and 50; without one the remaining two move down
    // to 24 and 40.
    const int top = credit ? 18 : 24;
    Label_Copyright->move(Label_Copyright->x(), top);
    Label_Copyright2->move(Label_Copyright2->x(), top + 1);
    Label_URL->move(Label_URL->x(), top + 16);
    Label_URL2->move(Label_URL2->x(), top + 17);
    // The captions keep their designed places and take the width their new text needs; the
    // resize handlers right-align the header and move the language box.
    for (QLabel* label : {Label_Copyright, Label_Copyright2, Label_URL, Label_URL2, Label_Translator,
                          Label_Translator2, Label_Language})
        label->adjustSize();
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->adjustSize();
    // Comes after the boxes are measured, since the note's position depends on their bottom edges.
    ShowGlobalKeysReason();
    ComboBox_Language->adjustSize();
    // The designed width of 106 is the minimum, and the height returns to 23 whatever adjustSize
    // chose.
    ComboBox_Language->resize(std::max(ComboBox_Language->width(), 106), 23);
    // Resize events of a page not shown yet wait for the showing; the layout must hold now.
    Label_CopyrightResize(Label_Copyright);
    Label_CopyrightResize(Label_URL);
    Label_CopyrightResize(Label_Translator);
    Label_LanguageResize();
}

// ---- the check boxes ----

void TSettingsPage::CheckBox_AutoStartupChange(bool checked)
{
    // Loading only shows what is stored, and the revert below toggles the box again; neither may
    // reach the desktop.
    if (loading_ || revertingAutoStart_)
        return;
    const bool done =
        checked ? platform_.WriteAutoStart(AutoStartCommandLine(platform_.ExecutablePath().toStdString()))
                : platform_.RemoveAutoStart();
    if (done)
        return;
    // The box shows what is really stored.
    revertingAutoStart_ = true;
    // This fires toggled again. Without the flag, a failed WriteAutoStart would go straight on to
    // RemoveAutoStart.
    CheckBox_AutoStartup->setChecked(!checked);
    revertingAutoStart_ = false;
    emit WarningRaised(
        ResourceString("main.str_autostartfailed", "The start with the system could not be changed."));
}

}  // namespace huebench
