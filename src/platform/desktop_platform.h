#pragma once
// The desktop services every backend shares, through Qt and the freedesktop conventions: the XDG
// autostart entry, the screens as Qt reports them, the tray, the web browser. A backend adds what
// needs its own windowing system (reading the screen, and the like).
#include "platform/autostart.h"
#include "platform/platform.h"

namespace huebench {

class TDesktopPlatform : public TPlatform {
public:
    TDesktopPlatform();

    QString ExecutablePath() const override;
    QStringList Arguments() const override;
    std::string ReadAutoStart() const override;
    bool WriteAutoStart(const std::string& commandLine) override;
    bool RemoveAutoStart() override;
    QRect VirtualDesktop() const override;
    QRect MonitorAt(const QPoint& point) const override;
    double ScreenDpi() const override;
    bool TrayAvailable() const override;
    bool OpenUrl(const QUrl& url) override;

private:
    TXdgAutoStartFile autoStart_;
};

}  // namespace huebench
