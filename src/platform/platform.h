#pragma once
// What the main window asks of the desktop, behind one interface so the window can run against a
// fake in tests and against a real backend (X11, null) in the program. The program's start chooses the
// backend (platform_factory.h). A service with an interface of its own (such as the screen reader)
// is reached through an accessor here, so a backend hands out all its parts in one object.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

namespace huebench {

class TKeySource;
class TScreenPixels;
class TScreenSource;
class TScreenshotPortal;

class TPlatform {
public:
    virtual ~TPlatform() = default;

    // Full path of the program file and the command-line arguments after the program name.
    virtual QString ExecutablePath() const = 0;
    virtual QStringList Arguments() const = 0;

    // The stored "start with the session" command line; empty when there is none or it cannot be read.
    virtual std::string ReadAutoStart() const = 0;
    // Stores or removes that command line; false when the desktop refused it.
    virtual bool WriteAutoStart(const std::string& commandLine) = 0;
    virtual bool RemoveAutoStart() = 0;

    // The union of all monitors, and the monitor holding a point (the nearest one when none does).
    virtual QRect VirtualDesktop() const = 0;
    virtual QRect MonitorAt(const QPoint& point) const = 0;
    // Dots per inch of the screen the tray icon is shown on.
    virtual double ScreenDpi() const = 0;

    // Whether the desktop shows a notification area; without one a hidden window could not come back.
    virtual bool TrayAvailable() const = 0;

    virtual bool OpenUrl(const QUrl& url) = 0;

    // The screen the pipette reads.
    virtual TScreenPixels& ScreenPixels() = 0;
    // Every key of the desktop, for the global keys; and the screen and windows, for screenshots.
    virtual TKeySource& KeySource() = 0;
    virtual TScreenSource& ScreenSource() = 0;
    // Where the screen cannot be read directly (Wayland), screenshots and picks are asked of the
    // desktop portal; null where they are not.
    virtual TScreenshotPortal* ScreenshotPortal() { return nullptr; }
    // Why the global keys (Ctrl+C+C, the PrintScreen takeover) cannot work in this session; empty
    // when they can.
    virtual QString GlobalKeysUnavailableReason() const { return {}; }
};

}  // namespace huebench
