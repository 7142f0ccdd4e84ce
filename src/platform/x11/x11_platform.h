#pragma once
// The desktop services on X11: XDG autostart entry, screens as Qt reports them, the XEmbed tray.
#include "platform/autostart.h"
#include "platform/platform.h"

namespace huebench {

class TX11Platform : public TPlatform {
public:
    TX11Platform();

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
