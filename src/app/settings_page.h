#pragma once
// The Settings page: the header picture with its credit lines, the language row and the option
// boxes. Each box shows one setting of the settings model and writes it when the user changes it;
// whoever acts on an option (the window's stay-on-top style, the keyboard hook ...) watches the
// model, not the box.
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLabel;

namespace huebench {

class TPlatform;
class TSettingsModel;
class TTranslation;
struct TBoolSetting;

class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    TSettingsPage(TPlatform& platform, QWidget* parent = nullptr);

    // Shows the settings (and the autostart box from the desktop) without writing anything back,
    // and binds each box to its setting from now on.
    void LoadSettings(TSettingsModel& settings);
    // The stored translation file name (settings::Language) read by LoadSettings.
    QString StoredLanguage() const { return storedLanguage_; }

    // Fills the language box from the translation files, once: later calls do nothing. The entry
    // of activeFile is selected.
    void FillLanguageList(const QString& activeFile);
    // The page's part of applying a language: the shadow labels copy their partners, the
    // translator line shows for a translation that credits someone, the header lines move to
    // make room for it, and the captions are measured again.
    void ApplyLanguage(const TTranslation& strings);

    QComboBox* LanguageBox() const { return ComboBox_Language; }

    // The address Label_URL opens.
    QString WebsiteUrl() const;

    // ---- handlers ----
    void Label_CopyrightResize(QLabel* Sender);
    void Label_LanguageResize();
    void Label_URLClick();
    void ComboBox_LanguageChange(int index);

signals:
    // The user chose a language (its file name); the window switches to it.
    void LanguageChosen(const QString& file);
    // Something the user should know (shown by the window's message dialog).
    void WarningRaised(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateHeader();
    void CreateOptions();
    void ShowGlobalKeysLimit();
    void ShowGlobalKeysReason();
    void CheckBox_AutoStartupChange(bool checked);

    // Set while the page itself sets a box, so that the box does not write back.
    struct TLoading {
        explicit TLoading(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
        ~TLoading() { Flag = Was; }
        bool& Flag;
        bool Was;
    };
    struct TBoundBox {
        QCheckBox* Box;
        const TBoolSetting* Setting;
    };

    TPlatform& platform_;
    TSettingsModel* settings_ = nullptr;
    std::vector<TBoundBox> boundBoxes_;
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
    QLabel* Label_CaptureDelay = nullptr;
    QSpinBox* SpinEdit_CaptureDelay = nullptr;
    QLabel* Label_GlobalKeysUnavailable = nullptr;  // only where the global keys cannot work
};

}  // namespace huebench
