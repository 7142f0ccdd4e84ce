// The screen source on a real desktop: the virtual screen, the focused window with its frame, and
// the capture through a backdrop of a window the desktop shows partly see-through.
#include "platform/win32/win32_screen_source.h"
#include "system/capture.h"
#include "test_window.h"

#include <gtest/gtest.h>

namespace huebench {
namespace {

constexpr std::uint32_t kWindowColor = 0x2080C0;  // 0x00RRGGBB

TColor32 Opaque(std::uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

class CaptureTest : public ::testing::Test {
protected:
    TWin32ScreenSource screen;
    std::function<void()> wait = [] { PumpMessages(60); };
};

TEST_F(CaptureTest, VirtualScreenAndFocusedWindowWithItsFrame)
{
    const TRect desktop = screen.VirtualScreen();
    EXPECT_EQ(desktop, (TRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}));

    TTestWindow window(120, 90, 320, 240, kWindowColor);
    ASSERT_TRUE(window.Activate());
    const std::optional<TForegroundWindow> fg = screen.ForegroundWindow();
    ASSERT_TRUE(fg);
    EXPECT_EQ(fg->Id, TWindowId(reinterpret_cast<std::uintptr_t>(window.Handle())));
    EXPECT_FALSE(fg->Maximized);
    EXPECT_FALSE(fg->IsDesktop);
    ASSERT_TRUE(fg->WorkArea);
    // The frame holds the client area and adds the caption above it.
    const RECT client = window.ClientOnScreen();
    EXPECT_LE(fg->Frame.Left, client.left);
    EXPECT_LT(fg->Frame.Top, client.top);
    EXPECT_GE(fg->Frame.Right, client.right);
    EXPECT_GE(fg->Frame.Bottom, client.bottom);

    // A plain window capture: the frame's rectangle as the screen shows it.
    TCaptureResult shot = CaptureScreen(false, false, screen, wait);
    EXPECT_FALSE(shot.WithAlpha);
    ASSERT_EQ(shot.Image.Width(), fg->Frame.Width());
    ASSERT_EQ(shot.Image.Height(), fg->Frame.Height());
    const int cx = (client.left + client.right) / 2 - fg->Frame.Left;
    const int cy = (client.top + client.bottom) / 2 - fg->Frame.Top;
    EXPECT_EQ(shot.Image.Pixel(cx, cy), Opaque(kWindowColor));
    // The caption is drawn, not the client's color.
    EXPECT_NE(shot.Image.Pixel(cx, (client.top - fg->Frame.Top) / 2), Opaque(kWindowColor));

    // The whole screen, with the window where it is.
    TCaptureResult full = CaptureScreen(true, true, screen, wait);
    EXPECT_FALSE(full.WithAlpha);
    ASSERT_EQ(full.Image.Width(), desktop.Width());
    ASSERT_EQ(full.Image.Height(), desktop.Height());
    EXPECT_EQ(full.Image.Pixel(cx + fg->Frame.Left, cy + fg->Frame.Top), Opaque(kWindowColor));
}

TEST_F(CaptureTest, SeeThroughPartsOfTheWindowComeOutTransparent)
{
    // Something colorful behind, so that a capture that shows the background would be caught.
    TTestWindow behind(40, 40, 600, 500, 0x00FF00);
    // The window: opaque, except a hole in its key color that the desktop leaves see-through.
    TTestWindow window(150, 120, 300, 220, kWindowColor, WS_EX_LAYERED);
    ASSERT_TRUE(::SetLayeredWindowAttributes(window.Handle(), RGB(0xFF, 0x00, 0xFF), 0, LWA_COLORKEY));
    const RECT client = window.ClientOnScreen();
    const RECT hole{client.left + 50, client.top + 40, client.left + 150, client.top + 120};
    window.SetPatch({50, 40, 150, 120}, 0xFF00FF);
    ASSERT_TRUE(window.Activate());
    PumpMessages(200);
    const TForegroundWindow fg = *screen.ForegroundWindow();

    // As the screen shows it, the hole shows the window behind.
    TCaptureResult plain = CaptureScreen(false, false, screen, wait);
    const int hx = (hole.left + hole.right) / 2, hy = (hole.top + hole.bottom) / 2;
    ASSERT_EQ(plain.Image.Pixel(hx - fg.Frame.Left, hy - fg.Frame.Top), Opaque(0x00FF00));

    // With its transparency: the margin and the hole are transparent, the rest keeps its colors,
    // and the image is trimmed to the window.
    TCaptureResult shot = CaptureScreen(false, true, screen, wait);
    EXPECT_TRUE(shot.WithAlpha);
    ASSERT_EQ(shot.Image.Width(), fg.Frame.Width());
    ASSERT_EQ(shot.Image.Height(), fg.Frame.Height());
    EXPECT_EQ(shot.Image.Pixel(hx - fg.Frame.Left, hy - fg.Frame.Top) >> 24, 0u);
    const int cx = client.left + 20 - fg.Frame.Left, cy = client.bottom - 20 - fg.Frame.Top;
    EXPECT_EQ(shot.Image.Pixel(cx, cy), Opaque(kWindowColor));
    // The backdrop is gone again (once the window behind has repainted).
    PumpMessages(200);
    TBitmap32 after;
    screen.CopyScreenArea({fg.Frame.Left - 10, fg.Frame.Top - 10, fg.Frame.Left - 5, fg.Frame.Top - 5}, after);
    EXPECT_EQ(after.Pixel(2, 2), Opaque(0x00FF00));
}

}  // namespace
}  // namespace huebench
