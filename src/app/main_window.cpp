#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "app/edit_page_widgets.h"
#include "app/message_dialog.h"
#include "app/resource_strings.h"
#include "controls/my_tabs.h"
#include "platform/x11/x11_platform.h"
#include "resources/embedded_images.h"
#include "settings/settings_location.h"

namespace huebench {

namespace {

QHash<int, QCursor>& CursorTable()
{
    static QHash<int, QCursor> table;
    return table;
}

QString AsciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

}  // namespace

QCursor ScreenCursor(int id)
{
    return CursorTable().value(id, QCursor(Qt::ArrowCursor));
}

TForm_Main::TForm_Main(TPlatform* platform, QWidget* parent) : QMainWindow(parent), platform_(platform)
{
    if (!platform_) {
        ownPlatform_ = std::make_unique<TX11Platform>();
        platform_ = ownPlatform_.get();
    }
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

    Timer_HideScrollbars = new QTimer(this);
    Timer_SwitchTab = new QTimer(this);
    Timer_SwitchTab->setInterval(100);
    connect(Timer_SwitchTab, &QTimer::timeout, this, &TForm_Main::Timer_SwitchTabTimer);
    Timer_Zoom = new QTimer(this);
    Timer_Zoom->setInterval(500);
    connect(Timer_Zoom, &QTimer::timeout, this, &TForm_Main::Timer_ZoomTimer);
    Timer_ImageScroll = new QTimer(this);
    Timer_ImageScroll->setInterval(50);

    CreatePages();

    // 1-2: cursors and the empty page's picture.
    CreateCursors();
    EmptyPagePicture = QPixmap::fromImage(LoadResourceImage("folder-large"));
    PaintBox_ImgEmpty->SetPicture(EmptyPagePicture);
    // 3: the tab strip.
    CreateTabStrip();
    // 4: the Select Color page's map, bar, renderer and buttons.
    CreateColorPage();
    // 5: the scroll bar thumbs of the image view.
    ScrollbarHorzBitmap.DrawMode = TDrawMode::dmBlend;
    ScrollbarVertBitmap.DrawMode = TDrawMode::dmBlend;
    LoadResourcePng(ScrollbarHorzBitmap, "scrollbar-horz");
    LoadResourcePng(ScrollbarVertBitmap, "scrollbar-vert");
    // 6: the image view comes with the editor.
    // 7: the toolbar.
    BuildToolbar();
    // 8-9: the keyboard hook and the clipboard monitor come with their own work; the Paste button
    // starts disabled until the clipboard monitor decides.
    // 10-11: the settings store and the settings.
    SettingsStore = CreateSettingsStore(platform_->ExecutablePath().toStdString());
    ReadSettings();
    // 12: the translation.
    LoadTranslation();
    // 13: the tray icon.
    CreateTray();
    // 14: the command line.
    ProcessCommandLine();
    // 15: the page of the active tab.
    TabStripChange(TabStrip);
}

void TForm_Main::CreatePages()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_Client"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Notebook = new QStackedWidget(central);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    layout->addWidget(Notebook, 1);
    setCentralWidget(central);

    Page_SelectColor = new QWidget(Notebook);
    Page_SelectColor->setObjectName(QStringLiteral("Page_SelectColor"));
    Page_EditImage = new QWidget(Notebook);
    Page_EditImage->setObjectName(QStringLiteral("Page_EditImage"));
    Page_Settings = new QWidget(Notebook);
    Page_Settings->setObjectName(QStringLiteral("Page_Settings"));
    Notebook->addWidget(Page_SelectColor);
    Notebook->addWidget(Page_EditImage);
    Notebook->addWidget(Page_Settings);

    CreateEditImagePage();
    CreateSettingsPage();
}

void TForm_Main::CreateCursors()
{
    static const struct {
        int Id;
        const char* Name;
    } cursors[] = {
        {crPipette, "cursor-pipette"}, {crCross, "cursor-cross"}, {crDrag1, "cursor-drag1"}, {crDrag2, "cursor-drag2"}};
    for (const auto& c : cursors)
        CursorTable().insert(c.Id, LoadResourceCursor(c.Name));
}

void TForm_Main::CreateTabStrip()
{
    TabStrip = new TMyTabs(centralWidget());
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, TabStrip);
    TabStrip->setFixedHeight(24);
    QFont font = TabStrip->font();
    font.setBold(true);
    TabStrip->setFont(font);
    TabStrip->SetTextIndent(16);
    TabStrip->AddTab(ResourceString("main.tab_selectcolor", "SELECT COLOR"), Page_SelectColor);
    TabStrip->AddTab(ResourceString("main.tab_convertimage", "CONVERT IMAGE"), Page_EditImage);
    TabStrip->AddTab(ResourceString("main.tab_settings", "SETTINGS"), Page_Settings);
    TabStrip->OnTabChange = [this](QObject* sender) { TabStripChange(sender); };
}

void TForm_Main::CreateTray()
{
    PopupMenu_Tray = new QMenu(this);
    PopupMenu_Tray->setObjectName(QStringLiteral("PopupMenu_Tray"));
    MenuItem_Show = PopupMenu_Tray->addAction(ResourceString("main.menuitem_show", "Open Huebench"));
    MenuItem_Show->setObjectName(QStringLiteral("MenuItem_Show"));
    QFont bold = MenuItem_Show->font();
    bold.setBold(true);
    MenuItem_Show->setFont(bold);
    PopupMenu_Tray->setDefaultAction(MenuItem_Show);
    MenuItem_Separator1 = PopupMenu_Tray->addSeparator();
    MenuItem_Separator1->setObjectName(QStringLiteral("MenuItem_Separator1"));
    MenuItem_Exit = PopupMenu_Tray->addAction(ResourceString("main.menuitem_exit", "Exit"));
    MenuItem_Exit->setObjectName(QStringLiteral("MenuItem_Exit"));
    // Queued, so the menu has closed before a dialog or the end of the program.
    connect(MenuItem_Show, &QAction::triggered, this, &TForm_Main::MenuItem_ShowClick, Qt::QueuedConnection);
    connect(MenuItem_Exit, &QAction::triggered, this, &TForm_Main::MenuItem_ExitClick, Qt::QueuedConnection);

    TrayIcon = new QSystemTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(ResourceString("main.trayicon_hint", "Huebench"));
    TrayIcon->setContextMenu(PopupMenu_Tray);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            MenuItem_ShowClick();
    });
    TrayIcon->setIcon(LoadResourceIcon(platform_->ScreenDpi() > 96.0 ? "trayicon-32" : "trayicon-16"));
    TrayIcon->show();
}

void TForm_Main::ProcessCommandLine()
{
    static const QStringList switches = {QStringLiteral("-h"), QStringLiteral("/h"), QStringLiteral("-hidden"),
                                         QStringLiteral("/hidden"), QStringLiteral("--hidden")};
    for (const QString& arg : platform_->Arguments()) {
        if (switches.contains(AsciiLower(arg))) {
            startHidden_ = true;
            continue;
        }
        if (commandLineFile_.isEmpty()) {
            const QFileInfo info(arg);
            if (info.exists() && !info.isDir()) {
                commandLineFile_ = arg;
                LoadImageFile(arg);
                TabStrip->SetActiveTabIndex(1);
            }
        }
    }
    showMainForm_ = !startHidden_;
    if (startHidden_ && !platform_->TrayAvailable()) {
        // Hidden with no tray to come back from would leave the program unreachable.
        std::fputs("huebench: no system tray on this desktop; starting with the window shown\n", stderr);
        showMainForm_ = true;
    }
}

void TForm_Main::FormDestroy()
{
    // The color renderer goes first; the page's controls stop reaching it.
    DestroyColorPage();
    if (!SettingsStore)
        return;
    // The position in the normal window state, also when maximized or minimized now.
    QPoint pos = this->pos();
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        && normalGeometry().isValid()) {
        pos = normalGeometry().topLeft() - (geometry().topLeft() - frameGeometry().topLeft());
    }
    SettingsStore->WriteInteger("Position", "Left", pos.x());
    SettingsStore->WriteInteger("Position", "Top", pos.y());
    SettingsStore.reset();
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    if (ExitRequested) {
        event->accept();
        emit ExitConfirmed();
        return;
    }
    event->ignore();
    if (platform_->TrayAvailable()) {
        hide();
        return;
    }
    // Nothing could bring a hidden window back: closing ends the program, after the usual question.
    if (ConfirmDiscardChanges(ResourceString("main.str_imagechanged_exit",
                                             "The image has unsaved changes.\r\nExit anyway?"))) {
        ExitRequested = true;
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
    if (!ConfirmDiscardChanges(ResourceString("main.str_imagechanged_exit",
                                              "The image has unsaved changes.\r\nExit anyway?")))
        return;
    ExitRequested = true;
    // The close event comes also for a hidden window; it ends the program (ExitConfirmed).
    if (!close())
        ExitRequested = false;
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

bool TForm_Main::ConfirmDiscardChanges(const QString& Msg)
{
    if (!IsImageModified())
        return true;
    TabStrip->SetActiveTabIndex(1);
    ActivateMainWindow();
    return ShowMessageDialog(Msg, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace huebench
