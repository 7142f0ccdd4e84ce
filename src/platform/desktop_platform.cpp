/*
 * Answers the desktop questions that need no particular windowing system. Screen, tray and browser
 * queries go straight to Qt's static functions, so a QGuiApplication must exist before they are
 * called. Autostart calls pass to one TXdgAutoStartFile, whose folder is read from the environment
 * once, at construction.
 */
#include "platform/desktop_platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

namespace huebench {

TDesktopPlatform::TDesktopPlatform() : autoStart_(XdgAutoStartFolder()) {}

QString TDesktopPlatform::ExecutablePath() const
{
    return QCoreApplication::applicationFilePath();
}

QStringList TDesktopPlatform::Arguments() const
{
    QStringList args = QCoreApplication::arguments();
    // The first entry is the program name; the list can be empty, and removeFirst needs an
    // element.
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

std::string TDesktopPlatform::ReadAutoStart() const
{
    // A missing entry and an empty Exec value both come back as an empty string.
    return autoStart_.ReadExecLine().value_or(std::string());
}

bool TDesktopPlatform::WriteAutoStart(const std::string& commandLine)
{
    return autoStart_.Write(commandLine);
}

bool TDesktopPlatform::RemoveAutoStart()
{
    return autoStart_.Remove();
}

QRect TDesktopPlatform::VirtualDesktop() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QRect TDesktopPlatform::MonitorAt(const QPoint& point) const
{
    if (QScreen* screen = QGuiApplication::screenAt(point))
        return screen->geometry();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

double TDesktopPlatform::ScreenDpi() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Qt's logical DPI leaves out the device pixel ratio: 96 at ratio 1.5 gives 144. Without a
    // screen, 96 is assumed.
    return screen ? screen->logicalDotsPerInch() * screen->devicePixelRatio() : 96.0;
}

bool TDesktopPlatform::TrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TDesktopPlatform::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace huebench
