#pragma once
// A scripted desktop for tests: every answer is a field the test sets, every change is recorded.
#include "platform/platform.h"
#include "platform/screen_pixels.h"

#include <QList>
#include <functional>

namespace huebench {

// A scripted screen for tests: a color per point, a default elsewhere, and a count of reads.
class TFakeScreenPixels : public TScreenPixels {
public:
    std::function<std::optional<BgrColor>(const QPointF&)> Color;
    bool IsOpen = false;
    int Opens = 0, Reads = 0;
    bool Open() override
    {
        IsOpen = true;
        ++Opens;
        return true;
    }
    void Close() override { IsOpen = false; }
    std::optional<BgrColor> PixelAt(const QPointF& globalPos) override
    {
        ++Reads;
        return Color ? Color(globalPos) : std::nullopt;
    }
};

class TFakePlatform : public TPlatform {
public:
    QString executablePath = QStringLiteral("/opt/huebench/huebench");
    QStringList arguments;
    std::string autoStart;
    bool autoStartWritable = true;
    int autoStartWrites = 0;
    QRect virtualDesktop{0, 0, 1920, 1080};
    QList<QRect> monitors{QRect(0, 0, 1920, 1080)};
    double dpi = 96.0;
    bool trayAvailable = true;
    QList<QUrl> openedUrls;
    TFakeScreenPixels screen;

    QString ExecutablePath() const override { return executablePath; }
    QStringList Arguments() const override { return arguments; }
    std::string ReadAutoStart() const override { return autoStart; }
    bool WriteAutoStart(const std::string& commandLine) override
    {
        ++autoStartWrites;
        if (autoStartWritable)
            autoStart = commandLine;
        return autoStartWritable;
    }
    bool RemoveAutoStart() override
    {
        ++autoStartWrites;
        if (autoStartWritable)
            autoStart.clear();
        return autoStartWritable;
    }
    QRect VirtualDesktop() const override { return virtualDesktop; }
    QRect MonitorAt(const QPoint& point) const override
    {
        for (const QRect& m : monitors)
            if (m.contains(point))
                return m;
        return monitors.isEmpty() ? QRect() : monitors.first();
    }
    double ScreenDpi() const override { return dpi; }
    bool TrayAvailable() const override { return trayAvailable; }
    bool OpenUrl(const QUrl& url) override
    {
        openedUrls.append(url);
        return true;
    }
    TScreenPixels& ScreenPixels() override { return screen; }
};

}  // namespace huebench
