// The Settings page, reading the settings at start-up, the window position and the translation file.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QTextStream>

#include "app/main_window.h"
#include "app/resource_strings.h"
#include "platform/autostart.h"
#include "platform/platform.h"

namespace huebench {

namespace {

constexpr int DesignWidth = 625;  // the window's minimum width, which the header labels align to
const char* const WebsiteBase = "https://huebench.org";

// The header picture: a slate gradient with a thin hue band along its foot.
QPixmap HeaderPicture()
{
    QPixmap picture(625, 83);
    QPainter p(&picture);
    QLinearGradient back(0, 0, 0, 83);
    back.setColorAt(0, QColor(0x5B, 0x6A, 0x92));
    back.setColorAt(1, QColor(0x33, 0x3C, 0x57));
    p.fillRect(picture.rect(), back);
    QLinearGradient hue(0, 0, 625, 0);
    for (int i = 0; i <= 6; ++i)
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 150, 240));
    p.fillRect(QRect(0, 80, 625, 3), hue);
    QFont title = p.font();
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x3C, 0x45, 0x61));
    p.drawText(QRect(21, 1, 300, 78), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Huebench"));
    p.setPen(Qt::white);
    p.drawText(QRect(20, 0, 300, 78), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Huebench"));
    return picture;
}

}  // namespace

void TForm_Main::CreateSettingsPage()
{
    QWidget* page = Page_Settings;
    Image_Background = new QLabel(page);
    Image_Background->setObjectName(QStringLiteral("Image_Background"));
    Image_Background->setGeometry(0, 1, 625, 83);
    Image_Background->setPixmap(HeaderPicture());

    // Each shadow twin is made first, so it lies under its label, one pixel right and down.
    const struct {
        QLabel** Label;
        QLabel** Shadow;
        const char* Name;
        const char* Resource;
        const char* Text;
        int Top;
    } header[] = {
        {&Label_Copyright, &Label_Copyright2, "Label_Copyright", "main.label_copyright",
         "Colors and screenshots for web and screen work", 18},
        {&Label_URL, &Label_URL2, "Label_URL", "main.label_url", "huebench.org", 38},
        {&Label_Translator, &Label_Translator2, "Label_Translator", "main.label_translator", "", 58},
    };
    for (const auto& h : header) {
        auto* shadow = new QLabel(ResourceString(h.Resource, h.Text), page);
        shadow->setObjectName(QString::fromLatin1(h.Name) + QLatin1Char('2'));
        QPalette sp = shadow->palette();
        sp.setColor(QPalette::WindowText, QColor(60, 69, 97));
        shadow->setPalette(sp);
        auto* label = new QLabel(ResourceString(h.Resource, h.Text), page);
        label->setObjectName(QString::fromLatin1(h.Name));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(lp);
        label->move(0, h.Top);
        shadow->move(1, h.Top + 1);
        *h.Label = label;
        *h.Shadow = shadow;
        label->installEventFilter(this);
    }
    QFont underlined = Label_URL->font();
    underlined.setUnderline(true);
    Label_URL->setFont(underlined);
    Label_URL2->setFont(underlined);
    Label_URL->setCursor(Qt::PointingHandCursor);
    for (QLabel* label : {Label_Copyright, Label_Copyright2, Label_URL, Label_URL2, Label_Translator, Label_Translator2})
        label->adjustSize();
    Label_CopyrightResize(Label_Copyright);
    Label_CopyrightResize(Label_URL);
    Label_CopyrightResize(Label_Translator);

    Label_Language = new QLabel(ResourceString("main.label_language", "Language:"), page);
    Label_Language->setObjectName(QStringLiteral("Label_Language"));
    Label_Language->setGeometry(16, 90, 55, 15);
    ComboBox_Language = new QComboBox(page);
    ComboBox_Language->setObjectName(QStringLiteral("ComboBox_Language"));
    ComboBox_Language->setGeometry(86, 86, 106, 23);
    Label_Language->adjustSize();
    Label_Language->installEventFilter(this);
    Label_LanguageResize();

    const struct {
        QCheckBox** Box;
        const char* Name;
        const char* Resource;
        const char* Text;
        int Left, Top;
        void (TForm_Main::*Handler)(bool);
    } boxes[] = {
        {&CheckBox_AutoStartup, "CheckBox_AutoStartup", "main.checkbox_autostartup",
         "Start Huebench at system startup", 16, 124, &TForm_Main::CheckBox_AutoStartupChange},
        {&CheckBox_StayOnTop, "CheckBox_StayOnTop", "main.checkbox_stayontop", "Stay on top of other windows", 16,
         144, &TForm_Main::CheckBox_StayOnTopChange},
        {&CheckBox_ColorInUpperCase, "CheckBox_ColorInUpperCase", "main.checkbox_colorinuppercase",
         "HTML color in upper case", 16, 174, &TForm_Main::CheckBox_ColorInUpperCaseChange},
        {&CheckBox_BestFit, "CheckBox_BestFit", "main.checkbox_bestfit",
         "Open images in \u201CBest Fit\u201D mode", 16, 194, &TForm_Main::CheckBox_BestFitChange},
        {&CheckBox_HandleCopyColor, "CheckBox_HandleCopyColor", "main.checkbox_handlecopycolor",
         "Use Ctrl+C+C to open color window", 16, 224, &TForm_Main::CheckBox_HandleCopyColorChange},
        {&CheckBox_HandlePrintScreen, "CheckBox_HandlePrintScreen", "main.checkbox_handleprintscreen",
         "Handle PrintScreen and Alt+PrintScreen keys", 16, 244, &TForm_Main::CheckBox_HandlePrintScreenChange},
        {&CheckBox_CaptureAlpha, "CheckBox_CaptureAlpha", "main.checkbox_capturealpha", "Capture transparency", 32,
         264, &TForm_Main::CheckBox_CaptureAlphaChange},
    };
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(ResourceString(b.Resource, b.Text), page);
        box->setObjectName(QString::fromLatin1(b.Name));
        box->adjustSize();
        box->move(b.Left, b.Top);
        const auto handler = b.Handler;
        connect(box, &QCheckBox::toggled, this, [this, handler](bool checked) { (this->*handler)(checked); });
        *b.Box = box;
    }
    CheckBox_CaptureAlpha->setEnabled(false);
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Label_Copyright || watched == Label_URL || watched == Label_Translator)
            Label_CopyrightResize(static_cast<QLabel*>(watched));
        else if (watched == Label_Language)
            Label_LanguageResize();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Label_URL) {
        Label_URLClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Main::Label_CopyrightResize(QLabel* Sender)
{
    if (!Sender)
        return;
    const int left = DesignWidth - Sender->width() - 20;
    Sender->move(left, Sender->y());
    if (auto* twin = Page_Settings->findChild<QLabel*>(Sender->objectName() + QLatin1Char('2')))
        twin->move(left + 1, twin->y());
}

void TForm_Main::Label_LanguageResize()
{
    ComboBox_Language->move(Label_Language->x() + Label_Language->width() + 14, ComboBox_Language->y());
}

QString TForm_Main::WebsiteUrl() const
{
    const QString lang = ResourceString("main.str_websitelang", "/");
    QString url = QString::fromLatin1(WebsiteBase) + QLatin1Char('/');
    if (lang != QLatin1String("/"))
        url += lang + QLatin1Char('/');
    return url;
}

void TForm_Main::Label_URLClick()
{
    platform_->OpenUrl(QUrl(WebsiteUrl()));
}

// ---- reading the settings ----

void TForm_Main::ReadSettings()
{
    LoadingSettings = true;
    struct TClearLoading {
        bool& Flag;
        ~TClearLoading() { Flag = false; }
    } clearLoading{LoadingSettings};

    ReadAutoStart();

    TMyIniFile& s = *SettingsStore;
    CheckBox_StayOnTop->setChecked(s.ReadBool("Settings", "StayOnTop", false));
    CheckBox_ColorInUpperCase->setChecked(s.ReadBool("Settings", "ColorInUpperCase", true));
    CheckBox_BestFit->setChecked(s.ReadBool("Settings", "BestFit_NewImages", true));
    CheckBox_HandleCopyColor->setChecked(s.ReadBool("Settings", "HandleCopyColor", true));
    CheckBox_HandlePrintScreen->setChecked(s.ReadBool("Settings", "HandlePrintScreen", true));
    CheckBox_CaptureAlpha->setChecked(s.ReadBool("Settings", "CaptureAlpha", true));

    ColorMode = s.ReadInteger("Color", "Mode", 0);
    ColorAlpha = QString::fromStdString(s.ReadString("Color", "Alpha", "1"));
    Color1 = BgrColor(s.ReadInteger("Color", "Value", 11895021));
    Color2 = BgrColor(s.ReadInteger("Color", "Value2", 10381782));
    // The Select Color page takes Color1 as its current color and fills its fields.
    LoadColorSettings();

    PlaceWindow();

    SaveFormat = s.ReadInteger("SaveImage", "Format", 1);
    JpegQuality = s.ReadInteger("SaveImage", "JPEGQuality", 90);
    JpegProgressive = s.ReadInteger("SaveImage", "JPEGProgressive", 0);

    LanguageFile = QString::fromStdString(s.ReadString("Settings", "Language", ""));
}

void TForm_Main::ReadAutoStart()
{
    const std::string expected = AutoStartCommandLine(platform_->ExecutablePath().toStdString());
    CheckBox_AutoStartup->setChecked(platform_->ReadAutoStart() == expected);
}

void TForm_Main::PlaceWindow()
{
    const QRect frame = frameGeometry();
    const int w = frame.width();
    const int h = frame.height();
    const QRect desktop = platform_->VirtualDesktop();
    const QRect monitor = platform_->MonitorAt(frame.center());
    const int defaultLeft = monitor.left() + (monitor.width() - width()) / 2;
    const int defaultTop = monitor.top() + (monitor.height() - height()) / 2;
    // QRect's right() and bottom() are the last pixel; the edges past the desktop are one further.
    const int desktopRight = desktop.left() + desktop.width();
    const int desktopBottom = desktop.top() + desktop.height();

    int left = SettingsStore->ReadInteger("Position", "Left", defaultLeft);
    if (left < desktop.left())
        left = desktop.left();
    else if (left > desktopRight - w)
        left = desktopRight - w;
    int top = SettingsStore->ReadInteger("Position", "Top", defaultTop);
    if (top < desktop.top())
        top = desktop.top();
    else if (top > desktopBottom - h)
        top = desktopBottom - h;
    move(left, top);
}

void TForm_Main::LoadTranslation()
{
    const QString folder = QFileInfo(platform_->ExecutablePath()).absolutePath() + QStringLiteral("/lang/");
    const auto exists = [&](const QString& name) { return !name.isEmpty() && QFileInfo(folder + name).isFile(); };
    if (!exists(LanguageFile)) {
        const QString full = QLocale::system().name();  // for example de_DE
        const QString shortCode = full.section(QLatin1Char('_'), 0, 0);
        LanguageFile = QStringLiteral("huebench.") + full.toLower() + QStringLiteral(".lang");
        if (!exists(LanguageFile)) {
            LanguageFile = QStringLiteral("huebench.") + shortCode + QStringLiteral(".lang");
            if (!exists(LanguageFile))
                LanguageFile = QStringLiteral("huebench.en.lang");
        }
    }
    LanguageStrings.clear();
    QFile file(folder + LanguageFile);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd())
            LanguageStrings.append(in.readLine());
    }
    // The translation is applied to the controls here once the translation engine exists.
}

// ---- the Settings page check boxes ----

void TForm_Main::WriteSetting(const char* section, const char* key, bool value)
{
    if (!LoadingSettings)
        SettingsStore->WriteBool(section, key, value);
}

void TForm_Main::CheckBox_AutoStartupChange(bool checked)
{
    if (LoadingSettings || revertingAutoStart_)
        return;
    const bool done = checked ? platform_->WriteAutoStart(AutoStartCommandLine(platform_->ExecutablePath().toStdString()))
                              : platform_->RemoveAutoStart();
    if (done)
        return;
    // The box shows what is really stored.
    revertingAutoStart_ = true;
    CheckBox_AutoStartup->setChecked(!checked);
    revertingAutoStart_ = false;
    ShowMessageDialog(ResourceString("main.str_autostartfailed", "The start with the system could not be changed."),
                      QMessageBox::Warning, QMessageBox::Ok);
}

void TForm_Main::CheckBox_StayOnTopChange(bool checked)
{
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, checked);
    if (wasVisible)
        show();  // changing the flags hides a shown window
    WriteSetting("Settings", "StayOnTop", checked);
}

void TForm_Main::CheckBox_ColorInUpperCaseChange(bool checked)
{
    RefreshColorTexts();
    WriteSetting("Settings", "ColorInUpperCase", checked);
}

void TForm_Main::CheckBox_BestFitChange(bool checked)
{
    WriteSetting("Settings", "BestFit_NewImages", checked);
}

void TForm_Main::CheckBox_HandleCopyColorChange(bool checked)
{
    HandleCopyColor = checked;
    WriteSetting("Settings", "HandleCopyColor", checked);
}

void TForm_Main::CheckBox_HandlePrintScreenChange(bool checked)
{
    HandlePrintScreen = checked;
    CheckBox_CaptureAlpha->setEnabled(checked);
    WriteSetting("Settings", "HandlePrintScreen", checked);
}

void TForm_Main::CheckBox_CaptureAlphaChange(bool checked)
{
    CaptureAlpha = checked;
    WriteSetting("Settings", "CaptureAlpha", checked);
}

}  // namespace huebench
