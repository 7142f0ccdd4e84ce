/*
 * Answers questions about the program, its screens and the tray from Qt's application objects, and
 * passes auto-start requests on to autoStart_. The screen queries tolerate having no screen at
 * all, returning an empty rectangle or 96 DPI.
 */
#include "platform/x11/x11_platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

namespace huebench {

TX11Platform::TX11Platform() : autoStart_(XdgAutoStartFolder()) {}

QString TX11Platform::ExecutablePath() const
{
    return QCoreApplication::applicationFilePath();
}

QStringList TX11Platform::Arguments() const
{
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own name, which callers do not get.
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

std::string TX11Platform::ReadAutoStart() const
{
    // A missing entry reads as an empty string, so callers cannot tell it from an empty command
    // line.
    return autoStart_.ReadExecLine().value_or(std::string());
}

bool TX11Platform::WriteAutoStart(const std::string& commandLine)
{
    return autoStart_.Write(commandLine);
}

bool TX11Platform::RemoveAutoStart()
{
    return autoStart_.Remove();
}

QRect TX11Platform::VirtualDesktop() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QRect TX11Platform::MonitorAt(const QPoint& point) const
{
    if (QScreen* screen = QGuiApplication::screenAt(point))
        return screen->geometry();
    // A point in a gap between monitors or off the desktop falls back to the primary one.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

double TX11Platform::ScreenDpi() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Logical DPI leaves out the scale factor, so 96 at ratio 2 becomes 192.
    return screen ? screen->logicalDotsPerInch() * screen->devicePixelRatio() : 96.0;
}

bool TX11Platform::TrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TX11Platform::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace huebench
