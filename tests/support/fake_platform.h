#pragma once
// A scripted desktop for tests: every answer is a field the test sets, every change is recorded.
#include "platform/key_source.h"
#include "platform/platform.h"
#include "platform/screen_pixels.h"
#include "platform/screen_source.h"

#include <QList>
#include <QTemporaryDir>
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

// Keys typed "on the desktop" by the test: Press and Release feed the handler the program installed.
class TFakeKeySource : public TKeySource {
public:
    TKeyHandler Handler;
    bool Running = false;
    bool PrintTakenOver = false;
    bool Start(TKeyHandler handler) override
    {
        Handler = std::move(handler);
        Running = true;
        return true;
    }
    void Stop() override { Running = false; }
    bool SetTakeOverPrint(bool on) override
    {
        PrintTakenOver = on;
        return true;
    }
    // The answer of the program: true when it kept the key from the focused program.
    bool Press(std::uint32_t vk) { return Running && Handler(true, vk); }
    bool Release(std::uint32_t vk) { return Running && Handler(false, vk); }
};

// A screen that is one picture; the focused window is a rectangle of it.
class TFakeScreenSource : public TScreenSource {
public:
    TBitmap32 Screen{64, 48, 0xFF204060};
    std::optional<TForegroundWindow> Window;
    TRect VirtualScreen() override { return Screen.BoundsRect(); }
    std::optional<TForegroundWindow> ForegroundWindow() override { return Window; }
    void CopyScreenArea(const TRect& area, TBitmap32& bitmap) override
    {
        bitmap.SetSize(area.Width(), area.Height(), 0xFF000000);
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                if (area.Left + x >= 0 && area.Left + x < Screen.Width() && area.Top + y >= 0 &&
                    area.Top + y < Screen.Height())
                    bitmap.SetPixel(x, y, Screen.Pixel(area.Left + x, area.Top + y));
    }
    std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect&, TWindowId, TColor32) override
    {
        throw TScreenError("no backdrop on the fake screen");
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
    TFakeKeySource keys;
    TFakeScreenSource capture;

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
    TKeySource& KeySource() override { return keys; }
    TScreenSource& ScreenSource() override { return capture; }
    // A Wayland session: the portal to ask, and why the global keys cannot work.
    TScreenshotPortal* portal = nullptr;
    QString keysUnavailable;
    TScreenshotPortal* ScreenshotPortal() override { return portal; }
    QString GlobalKeysUnavailableReason() const override { return keysUnavailable; }
};

// A fresh fake desktop for a program living in `dir`, whose per-user settings go under it too.
inline TFakePlatform FakePlatformIn(const QTemporaryDir& dir)
{
    TFakePlatform platform;
    platform.executablePath = dir.filePath(QStringLiteral("huebench"));
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    return platform;
}

}  // namespace huebench
