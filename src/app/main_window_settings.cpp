// The main window's settings and language: reading the settings at start, placing the window,
// and loading and applying a translation (at start and on a choice in the Settings page).
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/pipette.h"
#include "app/resource_strings.h"
#include "app/select_color_page.h"
#include "app/settings_page.h"
#include "controls/my_tabs.h"
#include "l10n/translate.h"
#include "platform/platform.h"
#include "settings/qt/settings_model.h"
#include "settings/settings_keys.h"
#include "settings/settings_location.h"
#include "settings/translation.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace huebench {

void TForm_Main::ReadSettings()
{
    loadingSettings_ = true;
    struct TClearLoading {
        bool& Flag;
        ~TClearLoading() { Flag = false; }
    } clearLoading{loadingSettings_};

    TSettingsModel& s = *settings_;
    page_Settings_->LoadSettings(s);
    // The letter case first: the color page writes nothing before its own settings are read, and
    // a change of the color text after that would count as a color the user kept.
    page_SelectColor_->SetColorInUpperCase(s.Get(settings::ColorInUpperCase));
    page_SelectColor_->LoadSettings(*settingsStore_);
    PlaceWindow();
    page_EditImage_->LoadSettings(s);
    languageFile_ = page_Settings_->StoredLanguage();

    // The options that act beyond their page, now and whenever they change.
    SetStayOnTop(s.Get(settings::StayOnTop));
    s.Watch(settings::StayOnTop, this, [this](bool on) { SetStayOnTop(on); });
    s.Watch(settings::ColorInUpperCase, this, [this](bool upper) { page_SelectColor_->SetColorInUpperCase(upper); });
    TPipette& pipette = page_SelectColor_->Pipette();
    pipette.SetShowMagnifier(s.Get(settings::ShowMagnifier));
    s.Watch(settings::ShowMagnifier, &pipette, [&pipette](bool on) { pipette.SetShowMagnifier(on); });
    ApplyHookOptions();
    for (const TBoolSetting* hookOption : {&settings::HandleCopyColor, &settings::HandlePrintScreen, &settings::CaptureAlpha})
        s.Watch(*hookOption, this, [this](bool) { ApplyHookOptions(); });
    s.Watch(settings::CaptureDelay, this, [this](std::int32_t) { ApplyHookOptions(); });
}

void TForm_Main::PlaceWindow()
{
    const QRect frame = frameGeometry();
    const int w = frame.width();
    const int h = frame.height();
    const QRect desktop = platform_.VirtualDesktop();
    const QRect monitor = platform_.MonitorAt(frame.center());
    const int defaultLeft = monitor.left() + (monitor.width() - width()) / 2;
    const int defaultTop = monitor.top() + (monitor.height() - height()) / 2;
    // QRect's right() and bottom() are the last pixel; the edges past the desktop are one further.
    const int desktopRight = desktop.left() + desktop.width();
    const int desktopBottom = desktop.top() + desktop.height();

    const TMyIniFile& s = *settingsStore_;
    int left = ReadSetting(s, settings::PositionLeft, defaultLeft);
    if (left < desktop.left())
        left = desktop.left();
    else if (left > desktopRight - w)
        left = desktopRight - w;
    int top = ReadSetting(s, settings::PositionTop, defaultTop);
    if (top < desktop.top())
        top = desktop.top();
    else if (top > desktopBottom - h)
        top = desktopBottom - h;
    move(left, top);
}

void TForm_Main::LoadTranslation()
{
    const auto folders = TranslationFolders(platform_.ExecutablePath().toStdString());
    const std::string chosen =
        ChooseLanguageFile(languageFile_.toStdString(), LocaleCodesFromName(UserMessagesLocale()), folders);
    languageFile_ = QString::fromStdString(chosen);
    LoadLanguageStrings();
    ApplyLanguage();
}

void TForm_Main::LoadLanguageStrings()
{
    const auto folders = TranslationFolders(platform_.ExecutablePath().toStdString());
    std::optional<TTranslation> loaded;
    if (const auto path = FindLanguageFile(folders, languageFile_.toStdString()))
        loaded = TTranslation::Load(*path);
    // Without the file (not even the English one) the texts stay as they are.
    *languageStrings_ = loaded ? std::move(*loaded) : TTranslation();
    SetActiveTranslation(*languageStrings_);
}

void TForm_Main::ApplyLanguage()
{
    const TTranslation& strings = *languageStrings_;
    TranslateResourceStrings(strings);
    TranslateComponent(this, strings);
    page_EditImage_->ApplyLanguage();
    static const char* const tabNames[] = {"main.tab_selectcolor", "main.tab_convertimage",
                                           "main.tab_settings"};
    for (int i = 0; i < 3; ++i)
        tabStrip_->SetTabCaption(i, ResourceString(tabNames[i]));
    page_Settings_->ApplyLanguage(strings);
    page_SelectColor_->ApplyLanguage();
    setWindowTitle(QStringLiteral("Huebench"));
    NameControlsForScreenReaders();
}

// Controls without a caption of their own are named after the caption beside them, so a screen
// reader can tell them apart (in the language of the interface).
void TForm_Main::NameControlsForScreenReaders()
{
    static const char* const fields[][2] = {{"Edit_H", "RadioButton_H"}, {"Edit_S", "RadioButton_S"},
                                            {"Edit_V", "RadioButton_V"}, {"Edit_R", "RadioButton_R"},
                                            {"Edit_G", "RadioButton_G"}, {"Edit_B", "RadioButton_B"}};
    for (const auto& f : fields) {
        auto* edit = findChild<QWidget*>(QLatin1String(f[0]));
        auto* caption = findChild<QAbstractButton*>(QLatin1String(f[1]));
        if (edit && caption)
            edit->setAccessibleName(
                caption->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    }
    if (auto* box = findChild<QComboBox*>(QStringLiteral("ComboBox_Color"))) {
        box->setAccessibleName(ResourceString("main.str_colorbox"));
        if (box->lineEdit())
            box->lineEdit()->setAccessibleName(box->accessibleName());
    }
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label_Language")))
        label->setBuddy(findChild<QWidget*>(QStringLiteral("ComboBox_Language")));
    static const char* const spinBoxes[][2] = {{"SpinEdit_CaptureDelay", "Label_CaptureDelay"},
                                               {"SpinEdit_MarkWidth", nullptr},
                                               {"SpinEdit_MarkSize", nullptr},
                                               {"SpinEdit_MarkCell", nullptr}};
    for (const auto& f : spinBoxes) {
        auto* box = findChild<QAbstractSpinBox*>(QLatin1String(f[0]));
        // Named by the caption beside it, or by its hint where it has none.
        auto* caption = f[1] ? findChild<QLabel*>(QLatin1String(f[1])) : nullptr;
        if (!box || (f[1] && !caption))
            continue;
        const QString name = (caption ? caption->text() : box->toolTip())
                                 .remove(QLatin1Char('&'))
                                 .remove(QLatin1Char(':'))
                                 .trimmed();
        box->setAccessibleName(name);
        if (QLineEdit* edit = box->findChild<QLineEdit*>())
            edit->setAccessibleName(name);
    }
}

void TForm_Main::ComboBox_LanguageChange(const QString& fileName)
{
    if (SameLanguageFile(fileName.toStdString(), languageFile_.toStdString()))
        return;
    languageFile_ = fileName;
    LoadLanguageStrings();
    ApplyLanguage();
}

}  // namespace huebench
