#pragma once
// The main window: the shell around the three pages. It owns the painted tab strip, the notebook
// with the pages, the tray icon and its menu, the settings store and the program's message dialog,
// and runs the start-up order, the command line, close and exit, and the translation file.
#include "app/convert_image_page.h"
#include "controls/screen_cursors.h"
#include "imaging/bitmap32.h"
#include "system/instance_channel.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;

namespace huebench {

class TClipboardMonitor;
class TConvertImagePage;
class TFrozenScreen;
class TGlobalKeys;
class TGlobalKeysLink;
class TMessageDialog;
class TMyIniFile;
class TSettingsModel;
class TMyTabs;
class TPlatform;
class TSelectColorPage;
class TSettingsPage;
class TSystemColors;
class TTranslation;
class TScreenGrabber;

class TForm_Main : public QMainWindow, private TConvertImagePageHost {
    Q_OBJECT
public:
    // platform: the desktop services, chosen by the program's start (or a fake in tests). The
    // window does not own it; it must outlive the window.
    explicit TForm_Main(TPlatform& platform, QWidget* parent = nullptr);
    ~TForm_Main() override;

    // Whether the window is shown when the event loop starts (a hidden start clears it, unless
    // there is no tray to come back from).
    bool ShowMainFormOnStart() const { return showMainForm_; }
    // The first existing file named on the command line, for the editor to open.
    QString CommandLineFile() const { return commandLineFile_; }

    void ActivateMainWindow();
    // An action from the command line or handed over by another start: a screenshot of the whole
    // screen, of the focused window or of an area, or a pick.
    void RunInstanceCommand(TInstanceCommand command);
    // A file named by another start: opened in the editor (after the unsaved-changes question),
    // with the window brought up on the Convert Image page unless that start was a hidden one.
    void OpenInstanceFile(const QString& path, bool hidden);
    QMessageBox::StandardButton ShowMessageDialog(const QString& Msg, QMessageBox::Icon DlgType,
                                                  QMessageBox::StandardButtons Buttons) override;
    // Whether the edited image has unsaved changes.
    bool IsImageModified() const;
    // Runs a message dialog modally and returns its answer; tests replace it to answer for the user
    // (a function and not a signal: the answer has to come back).
    std::function<QMessageBox::StandardButton(TMessageDialog&)> MessageDialogExec;

    // ---- the parts ----
    TMyTabs* TabStrip() const { return tabStrip_; }
    QStackedWidget* Notebook() const { return notebook_; }
    TSelectColorPage* SelectColorPage() const { return page_SelectColor_; }
    TConvertImagePage* ConvertImagePage() const { return page_EditImage_; }
    TSettingsPage* SettingsPage() const { return page_Settings_; }
    const TScreenCursors& Cursors() const { return cursors_; }
    QSystemTrayIcon* TrayIcon() const { return trayIcon_; }
    QMenu* PopupMenu_Tray() const { return popupMenu_Tray_; }
    QAction* MenuItem_Show() const { return menuItem_Show_; }
    QAction* MenuItem_Exit() const { return menuItem_Exit_; }
    TGlobalKeys* GlobalKeyHook() const { return globalKeyHook_; }
    TClipboardMonitor* ClipboardMonitor() const { return clipboardMonitor_; }
    TGlobalKeysLink* GlobalKeysLink() const { return globalKeysLink_.get(); }

    bool LoadingSettings() const { return loadingSettings_; }
    bool ExitRequested() const { return exitRequested_; }
    QString LanguageFile() const { return languageFile_; }
    const TTranslation& LanguageStrings() const { return *languageStrings_; }
    // Applies LanguageStrings to the whole program: resource strings, every text of the window
    // and its pages, the tab captions and the Settings page header.
    void ApplyLanguage();
    void NameControlsForScreenReaders();
    // The Settings page's language box: switches to that file at once (nothing when it is the
    // active one already).
    void ComboBox_LanguageChange(const QString& fileName);

    // ---- the end from outside ----
    // A termination signal: ends the program as "Exit" does, without asking; an unsaved image is
    // kept in the recovery file first, and dialogs of ours are cancelled.
    void EndFromOutside();
    // The desktop session is ending (it may still be cancelled): the unsaved image and the window
    // position are written now.
    void CommitSession();
    // At start: an image kept by an earlier end is offered (Yes opens it as a new unsaved image;
    // either answer removes the file).
    void OfferRecoveredImage();

    // ---- handlers ----
    void MenuItem_ShowClick();
    void MenuItem_ExitClick();
    void TabStripChange(QObject* Sender);

    // ---- keyboard ----
    // The window sees every key before the focused control. Key is a virtual-key code; a handler
    // sets it to 0 when the focused control must not get the key.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void FormKeyUp(int& Key, Qt::KeyboardModifiers Shift);

signals:
    // "Exit" went through: the window closed for real and the program should end.
    void ExitConfirmed();

protected:
    friend class TGlobalKeysLink;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    // The editor's unsaved-changes question over the Convert Image page; true means go ahead.
    bool AskDiscardChanges(const QString& Msg);
    // A transparent image saved without alpha is composed over the color being edited.
    TColor32 EditedColor() const override;
    std::vector<TColor32> RecentColors() const override;

    // Creation steps, in their order.
    void CreatePages();
    void CreateCursors();
    void CreateTabStrip();
    void ConnectPages();
    void CreateGlobalKeys();
    void InstallKeyPreview();
    void ApplyHookOptions();
    void ConnectGrabber();
    void CreateTray();
    void ShowTray();
    void ReadSettings();
    void PlaceWindow();
    void LoadTranslation();
    void LoadLanguageStrings();
    void ProcessCommandLine();
    void SetStayOnTop(bool on);
    void WritePosition();
    // Writes an unsaved image to the recovery file; true when there was one and it was written.
    bool KeepUnsavedImage();
    // A pick over a frozen screen: the screenshot asked for when it started has come (or not).
    void FrozenScreenshotArrived(const TBitmap32& image);
    void FrozenScreenshotFailed(const QString& problem);

    TPlatform& platform_;
    std::unique_ptr<TSystemColors> systemColors_;
    TScreenCursors cursors_;
    std::unique_ptr<TMyIniFile> settingsStore_;
    TSettingsModel* settings_ = nullptr;  // over settingsStore_
    bool loadingSettings_ = false;
    bool exitRequested_ = false;
    // This run wrote the recovery file (for a session end that was then cancelled).
    bool recoveryWritten_ = false;
    QString languageFile_;
    std::unique_ptr<TTranslation> languageStrings_;
    bool showMainForm_ = true;
    bool startHidden_ = false;
    QString commandLineFile_;

    std::unique_ptr<TScreenGrabber> grabber_;
    std::unique_ptr<TGlobalKeysLink> globalKeysLink_;
    TGlobalKeys* globalKeyHook_ = nullptr;
    TClipboardMonitor* clipboardMonitor_ = nullptr;

    TMyTabs* tabStrip_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QPointer<TFrozenScreen> frozenScreen_;
    TSelectColorPage* page_SelectColor_ = nullptr;
    TConvertImagePage* page_EditImage_ = nullptr;
    TSettingsPage* page_Settings_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QMenu* popupMenu_Tray_ = nullptr;
    QAction* menuItem_Show_ = nullptr;
    QAction* menuItem_Separator1_ = nullptr;
    QAction* menuItem_Exit_ = nullptr;
};

}  // namespace huebench
