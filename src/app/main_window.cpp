#include "app/main_window.h"

#include "app/convert_image_page.h"
#include "app/global_keys_link.h"
#include "app/message_dialog.h"
#include "app/pipette.h"
#include "app/resource_strings.h"
#include "app/select_color_page.h"
#include "app/session_end.h"
#include "app/settings_page.h"
#include "app/system_colors.h"
#include "codecs/image_file.h"
#include "controls/my_tabs.h"
#include "editor/image_view.h"
#include "imaging/ascii_text.h"
#include "l10n/translate.h"
#include "platform/platform.h"
#include "resources/embedded_images.h"
#include "settings/qt/settings_model.h"
#include "settings/settings_keys.h"
#include "settings/settings_location.h"
#include "settings/translation.h"
#include "system/clip_mon.h"
#include "system/global_keys.h"
#include "system/screen_grabber.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace huebench {

TForm_Main::TForm_Main(TPlatform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform), systemColors_(std::make_unique<TSystemColors>()),
      languageStrings_(std::make_unique<TTranslation>())
{
    FormCreate();
}

TForm_Main::~TForm_Main()
{
    FormDestroy();
}

void TForm_Main::FormCreate()
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Huebench"));
    setMinimumSize(625, 330);
    resize(625, 330);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    setPalette(pal);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    // Dialogs are translated as they are made, with the language in force then.
    InstallFormTranslator();
    InstallKeyPreview();

    // 1: the cursors, which the pages take.
    CreateCursors();
    // 2-7: the pages with their controls (Select Color with the pipette, Convert Image with the
    // placeholder and the toolbar, Settings) and the tab strip over them.
    CreatePages();
    CreateTabStrip();
    ConnectPages();
    // 8-9: the keyboard hook object (no hook yet: the settings install it) and the clipboard monitor.
    CreateGlobalKeys();
    // The tray icon and its menu belong to the window's design, so the translation reaches them;
    // the icon shows at step 13.
    CreateTray();
    // 10-11: the settings store and the settings.
    settingsStore_ = CreateSettingsStore(platform_.ExecutablePath().toStdString());
    settings_ = new TSettingsModel(*settingsStore_, this);
    settings_->setObjectName(QStringLiteral("Settings"));
    ReadSettings();
    // 12: the translation.
    LoadTranslation();
    // 13: the tray icon.
    ShowTray();
    // 14: the command line. Its file opens in the editor as soon as the event loop runs, so the
    // window is there to show the hourglass over and to centre a failure's message on.
    ProcessCommandLine();
    if (!commandLineFile_.isEmpty())
        QTimer::singleShot(0, this, [this] { page_EditImage_->Commands()->LoadImageFile(commandLineFile_); });
    // 15: the page of the active tab.
    TabStripChange(tabStrip_);
}

void TForm_Main::CreateCursors()
{
    static const struct {
        int Id;
        const char* Name;
    } cursors[] = {{crPipette, "cursor-pipette"},
                   {crCross, "cursor-cross"},
                   {crDrag1, "cursor-drag1"},
                   {crDrag2, "cursor-drag2"}};
    for (const auto& c : cursors)
        cursors_.Add(c.Id, LoadResourceCursor(c.Name));
}

void TForm_Main::CreatePages()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_Client"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    notebook_ = new QStackedWidget(central);
    notebook_->setObjectName(QStringLiteral("Notebook"));
    layout->addWidget(notebook_, 1);
    setCentralWidget(central);

    page_SelectColor_ = new TSelectColorPage(cursors_, notebook_);
    page_EditImage_ = new TConvertImagePage(notebook_);
    page_Settings_ = new TSettingsPage(platform_, notebook_);
    notebook_->addWidget(page_SelectColor_);
    notebook_->addWidget(page_EditImage_);
    notebook_->addWidget(page_Settings_);
}

void TForm_Main::CreateTabStrip()
{
    tabStrip_ = new TMyTabs(centralWidget());
    tabStrip_->setObjectName(QStringLiteral("TabStrip"));
    static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, tabStrip_);
    tabStrip_->setFixedHeight(24);
    QFont font = tabStrip_->font();
    font.setBold(true);
    tabStrip_->setFont(font);
    tabStrip_->SetTextIndent(16);
    tabStrip_->AddTab(ResourceString("main.tab_selectcolor"), page_SelectColor_);
    tabStrip_->AddTab(ResourceString("main.tab_convertimage"), page_EditImage_);
    tabStrip_->AddTab(ResourceString("main.tab_settings"), page_Settings_);
    tabStrip_->OnTabChange = [this](QObject* sender) { TabStripChange(sender); };
}

// What each page needs of the others and of the window.
void TForm_Main::ConnectPages()
{
    TPipette& pipette = page_SelectColor_->Pipette();
    pipette.SetScreenPixels(&platform_.ScreenPixels());
    pipette.SetTabStrip(tabStrip_);
    pipette.SetPreview(page_EditImage_->PickPreview());
    page_EditImage_->SetCursors(cursors_);
    page_EditImage_->SetHost(this);
    connect(page_EditImage_, &TConvertImagePage::EditorPageWanted, this, [this] { tabStrip_->SetActiveTabIndex(1); });
    // The editor's one question, asked over the Convert Image page.
    page_EditImage_->Editor().SetQuestion([this](const QString& msg) { return AskDiscardChanges(msg); });
    pipette.SetImageView(page_EditImage_->View());

    connect(page_Settings_, &TSettingsPage::LanguageChosen, this, &TForm_Main::ComboBox_LanguageChange);
    connect(page_Settings_, &TSettingsPage::WarningRaised, this,
            [this](const QString& text) { ShowMessageDialog(text, QMessageBox::Warning, QMessageBox::Ok); });
}

void TForm_Main::CreateGlobalKeys()
{
    globalKeysLink_ = std::make_unique<TGlobalKeysLink>(*this);
    // Screenshots and the still screen of a pick come from the backend's grabber.
    grabber_ = MakeScreenGrabber(platform_);
    grabber_->setObjectName(QStringLiteral("ScreenGrabber"));
    globalKeyHook_ = new TGlobalKeys(platform_.KeySource(), *grabber_, *globalKeysLink_, this);
    globalKeyHook_->setObjectName(QStringLiteral("GlobalKeyHook"));
    clipboardMonitor_ = new TClipboardMonitor(nullptr, this);
    clipboardMonitor_->setObjectName(QStringLiteral("ClipboardMonitor"));
    connect(clipboardMonitor_, &TClipboardMonitor::Changed, page_EditImage_, &TConvertImagePage::UpdatePasteButton);
    page_EditImage_->UpdatePasteButton();
    ConnectGrabber();
}

void TForm_Main::ApplyHookOptions()
{
    // The stored options stay as they are for the next X11 session; here they cannot work.
    const bool keysPossible = platform_.GlobalKeysUnavailableReason().isEmpty();
    globalKeyHook_->SetHandleCopyColor(keysPossible && settings_->Get(settings::HandleCopyColor));
    globalKeyHook_->SetHandlePrintScreen(keysPossible && settings_->Get(settings::HandlePrintScreen));
    globalKeyHook_->CaptureAlpha = settings_->Get(settings::CaptureAlpha);
    globalKeyHook_->CaptureDelay = settings_->Get(settings::CaptureDelay);
}

void TForm_Main::SetStayOnTop(bool on)
{
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        show();  // changing the flags hides a shown window
}

void TForm_Main::CreateTray()
{
    popupMenu_Tray_ = new QMenu(this);
    popupMenu_Tray_->setObjectName(QStringLiteral("PopupMenu_Tray"));
    menuItem_Show_ = popupMenu_Tray_->addAction(QStringLiteral("Open Huebench"));
    menuItem_Show_->setObjectName(QStringLiteral("MenuItem_Show"));
    QFont bold = menuItem_Show_->font();
    bold.setBold(true);
    menuItem_Show_->setFont(bold);
    popupMenu_Tray_->setDefaultAction(menuItem_Show_);
    menuItem_Separator1_ = popupMenu_Tray_->addSeparator();
    menuItem_Separator1_->setObjectName(QStringLiteral("MenuItem_Separator1"));
    menuItem_Exit_ = popupMenu_Tray_->addAction(QStringLiteral("Exit"));
    menuItem_Exit_->setObjectName(QStringLiteral("MenuItem_Exit"));
    // Queued, so the menu has closed before a dialog or the end of the program.
    connect(menuItem_Show_, &QAction::triggered, this, &TForm_Main::MenuItem_ShowClick, Qt::QueuedConnection);
    connect(menuItem_Exit_, &QAction::triggered, this, &TForm_Main::MenuItem_ExitClick, Qt::QueuedConnection);

    trayIcon_ = new QSystemTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("TrayIcon"));
    trayIcon_->setToolTip(QStringLiteral("Huebench"));
    trayIcon_->setContextMenu(popupMenu_Tray_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            MenuItem_ShowClick();
    });
}

void TForm_Main::ShowTray()
{
    trayIcon_->setIcon(LoadResourceIcon(platform_.ScreenDpi() > 96.0 ? "trayicon-32" : "trayicon-16"));
    trayIcon_->show();
}

void TForm_Main::ProcessCommandLine()
{
    static const QStringList switches = {QStringLiteral("-h"), QStringLiteral("/h"),
                                         QStringLiteral("-hidden"), QStringLiteral("/hidden"),
                                         QStringLiteral("--hidden")};
    // The action switches (--capture, --pick) are the program start's business, not file names.
    for (const QString& arg : ParseActionArguments(platform_.Arguments()).Rest) {
        if (switches.contains(QString::fromStdString(AsciiLower(arg.toStdString())))) {
            startHidden_ = true;
            continue;
        }
        if (commandLineFile_.isEmpty()) {
            const QFileInfo info(arg);
            if (info.exists() && !info.isDir()) {
                commandLineFile_ = arg;
                tabStrip_->SetActiveTabIndex(1);
            }
        }
    }
    showMainForm_ = !startHidden_;
    if (startHidden_ && !platform_.TrayAvailable()) {
        // Hidden with no tray to come back from would leave the program unreachable.
        std::fputs("huebench: no system tray on this desktop; starting with the window shown\n", stderr);
        showMainForm_ = true;
    }
}

void TForm_Main::FormDestroy()
{
    // The clipboard monitor and the hook go first: no notice or key reaches a window going away.
    delete clipboardMonitor_;
    clipboardMonitor_ = nullptr;
    delete globalKeyHook_;
    globalKeyHook_ = nullptr;
    // The color renderer next; the page's controls stop reaching it.
    page_SelectColor_->Shutdown();
    if (!settingsStore_)
        return;
    WritePosition();
    settingsStore_.reset();
}

void TForm_Main::WritePosition()
{
    if (!settingsStore_)
        return;
    // The position in the normal window state, also when maximized or minimized now.
    QPoint pos = this->pos();
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) &&
        normalGeometry().isValid()) {
        pos = normalGeometry().topLeft() - (geometry().topLeft() - frameGeometry().topLeft());
    }
    WriteSetting(*settingsStore_, settings::PositionLeft, pos.x());
    WriteSetting(*settingsStore_, settings::PositionTop, pos.y());
}

// ---- showing, closing and exit ----

void TForm_Main::closeEvent(QCloseEvent* event)
{
    if (exitRequested_) {
        event->accept();
        emit ExitConfirmed();
        return;
    }
    event->ignore();
    if (platform_.TrayAvailable()) {
        hide();
        return;
    }
    // Nothing could bring a hidden window back: closing ends the program, after the usual question.
    if (page_EditImage_->Editor().ConfirmDiscard(TDiscardReason::Exit)) {
        exitRequested_ = true;
        event->accept();
        emit ExitConfirmed();
    }
}

void TForm_Main::MenuItem_ShowClick()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void TForm_Main::MenuItem_ExitClick()
{
    if (!page_EditImage_->Editor().ConfirmDiscard(TDiscardReason::Exit))
        return;
    // A session end that was cancelled left a copy the user has now chosen to drop.
    if (recoveryWritten_)
        QFile::remove(RecoveryFilePath());
    exitRequested_ = true;
    // The close event comes also for a hidden window; it ends the program (ExitConfirmed).
    if (!close())
        exitRequested_ = false;
}

bool TForm_Main::KeepUnsavedImage()
{
    if (!IsImageModified())
        return false;
    const TImageDocument& doc = page_EditImage_->Document();
    QString error;
    if (!WriteRecoveryImage(doc.Bitmap(), doc.ImageHasAlpha(), &error)) {
        std::fprintf(stderr, "huebench: the unsaved image is lost: %s\n", qPrintable(error));
        return false;
    }
    recoveryWritten_ = true;
    std::fprintf(stderr, "huebench: the unsaved image was kept in %s\n", qPrintable(RecoveryFilePath()));
    return true;
}

void TForm_Main::EndFromOutside()
{
    if (exitRequested_)
        return;
    KeepUnsavedImage();
    // A dialog of ours is cancelled; its caller goes on as after Cancel or No once the loop ends.
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    exitRequested_ = true;
    if (!close()) {
        // Nothing may keep the program alive now.
        emit ExitConfirmed();
    }
}

void TForm_Main::CommitSession()
{
    KeepUnsavedImage();
    WritePosition();
}

void TForm_Main::OfferRecoveredImage()
{
    const QString path = RecoveryFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    tabStrip_->SetActiveTabIndex(1);
    ActivateMainWindow();
    const bool open = ShowMessageDialog(ResourceString("main.str_recoveredimage"), QMessageBox::Question,
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    // Read the way an opened file is read (a file that cannot be read says so).
    std::optional<TNewImage> image;
    if (open)
        image = page_EditImage_->Commands()->ReadImageFile(path);
    QFile::remove(path);
    if (!image)
        return;
    // A new, unsaved image: it has no file, and closing it asks first.
    image->FileName.clear();
    image->Modified = true;
    page_EditImage_->Editor().NewImage(TDiscardReason::NewImage, std::move(*image));
}

void TForm_Main::ActivateMainWindow()
{
    if (isVisible() && isActiveWindow() && !isMinimized())
        return;
    // A dialog of ours in front of the window is cancelled first.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QMessageBox::StandardButton TForm_Main::ShowMessageDialog(const QString& Msg, QMessageBox::Icon DlgType,
                                                          QMessageBox::StandardButtons Buttons)
{
    TMessageDialog dialog(Msg, DlgType, Buttons, this);
    dialog.CenterOn(this);
    if (MessageDialogExec)
        return MessageDialogExec(dialog);
    dialog.exec();
    return dialog.Result();
}

// Files dropped on the window open in the editor (the first one).
void TForm_Main::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm_Main::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    page_EditImage_->Commands()->FormDropFiles(files);
}

bool TForm_Main::IsImageModified() const
{
    return page_EditImage_ && page_EditImage_->Editor().IsModified();
}

TColor32 TForm_Main::EditedColor() const
{
    return page_SelectColor_->ColorDrawer().GetColor();
}

std::vector<TColor32> TForm_Main::RecentColors() const
{
    return page_SelectColor_->History().Colors();
}

bool TForm_Main::AskDiscardChanges(const QString& Msg)
{
    tabStrip_->SetActiveTabIndex(1);
    ActivateMainWindow();
    return ShowMessageDialog(Msg, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// ---- page switching ----

void TForm_Main::TabStripChange(QObject*)
{
    const int active = tabStrip_->ActiveTabIndex();
    if (active < 0 || active >= tabStrip_->TabCount())
        return;
    if (active == 2)
        page_Settings_->FillLanguageList(languageFile_);
    QObject* page = tabStrip_->Tabs()[std::size_t(active)].Object;
    for (int i = 0; i < notebook_->count(); ++i) {
        if (notebook_->widget(i) == page) {
            notebook_->setCurrentIndex(i);
            break;
        }
    }
}

}  // namespace huebench
