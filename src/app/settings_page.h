#pragma once
// The Settings page: the header picture with its credit lines, the language row and the option
// boxes. A box writes its setting when the user changes it; the effects that reach beyond the page
// (the window's stay-on-top style, the color texts' letter case) go to the window through the On*
// hooks.
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace huebench {

class TMyIniFile;
class TPlatform;
class TTranslation;

class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    TSettingsPage(TPlatform& platform, QWidget* parent = nullptr);

    // Reads the boxes from the store (and the autostart box from the desktop) without writing
    // anything back; later changes are written to the same store.
    void LoadSettings(TMyIniFile& store);
    // The stored translation file name (settings::Language) read by LoadSettings.
    QString StoredLanguage() const { return storedLanguage_; }

    // Fills the language box from the translation files, once: later calls do nothing. The entry
    // of activeFile is selected.
    void FillLanguageList(const QString& activeFile);
    // The user chose a language (its file name); the window switches to it.
    std::function<void(const QString&)> OnLanguageChange;
    // The page's part of applying a language: the shadow labels copy their partners, the
    // translator line shows for a translation that credits someone, the header lines move to
    // make room for it, and the captions are measured again.
    void ApplyLanguage(const TTranslation& strings);

    std::function<void(bool)> OnStayOnTopChange;
    std::function<void(bool)> OnColorInUpperCaseChange;
    // Copy color, PrintScreen or capture transparency changed (the keyboard hook's options).
    std::function<void()> OnHookOptionsChange;
    std::function<void(bool)> OnShowMagnifierChange;
    // Shows a warning to the user (the window's message dialog).
    std::function<void(const QString&)> ShowWarning;

    // The options other parts read.
    bool ColorInUpperCase() const;
    bool BestFit() const;
    bool HandleCopyColor() const;
    bool HandlePrintScreen() const;
    bool CaptureAlpha() const;
    bool ShowMagnifier() const;
    QComboBox* LanguageBox() const { return ComboBox_Language; }

    // The address Label_URL opens.
    QString WebsiteUrl() const;

    // ---- handlers ----
    void Label_CopyrightResize(QLabel* Sender);
    void Label_LanguageResize();
    void Label_URLClick();
    void ComboBox_LanguageChange(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateHeader();
    void CreateOptions();
    void ShowGlobalKeysLimit();
    void ShowGlobalKeysReason();
    void CheckBox_AutoStartupChange(bool checked);
    void CheckBox_StayOnTopChange(bool checked);
    void CheckBox_ColorInUpperCaseChange(bool checked);
    void CheckBox_BestFitChange(bool checked);
    void CheckBox_HandleCopyColorChange(bool checked);
    void CheckBox_HandlePrintScreenChange(bool checked);
    void CheckBox_CaptureAlphaChange(bool checked);
    void CheckBox_ShowMagnifierChange(bool checked);
    template <class TSetting> void WriteSetting(const TSetting& setting, bool value);

    TPlatform& platform_;
    TMyIniFile* store_ = nullptr;
    bool loading_ = false;
    bool revertingAutoStart_ = false;
    QString storedLanguage_;

    QLabel* Image_Background = nullptr;
    QLabel* Label_Copyright = nullptr;
    QLabel* Label_Copyright2 = nullptr;
    QLabel* Label_URL = nullptr;
    QLabel* Label_URL2 = nullptr;
    QLabel* Label_Translator = nullptr;
    QLabel* Label_Translator2 = nullptr;
    QLabel* Label_Language = nullptr;
    QComboBox* ComboBox_Language = nullptr;
    QCheckBox* CheckBox_AutoStartup = nullptr;
    QCheckBox* CheckBox_StayOnTop = nullptr;
    QCheckBox* CheckBox_ColorInUpperCase = nullptr;
    QCheckBox* CheckBox_BestFit = nullptr;
    QCheckBox* CheckBox_HandleCopyColor = nullptr;
    QCheckBox* CheckBox_HandlePrintScreen = nullptr;
    QCheckBox* CheckBox_CaptureAlpha = nullptr;
    QCheckBox* CheckBox_ShowMagnifier = nullptr;
    QLabel* Label_GlobalKeysUnavailable = nullptr;  // only where the global keys cannot work
};

}  // namespace huebench
