// The capture rules and the backdrop capture, run against a scripted screen that composes a
// desktop pattern, the backdrop and a window with per-pixel transparency.
#include "system/capture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace huebench;

namespace {

// Each part must be within 0 to 255. Nothing is masked, so a larger value would spill into the
// part above it.
TColor32 Argb(int a, int r, int g, int b)
{
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}

struct TFakeScreen;

// Refers to the screen that made it, which must outlive it. The member bodies follow further down,
// because they use fields of TFakeScreen, which is only declared at this point.
struct TFakeBackdrop : TBackdropWindow {
    TFakeScreen& screen;
    TFakeBackdrop(TFakeScreen& s) : screen(s) {}
    ~TFakeBackdrop() override;
    void SetColor(TColor32 color) override;
};

struct TFakeScreen : TScreenSource {
    // 400 by 200 pixels with a negative left edge, so a capture that confuses screen and bitmap
    // coordinates is noticed.
    TRect virtualScreen{-100, 0, 300, 200};
    // Window 7 covers 40 by 30 pixels, is not maximized, has no known work area and is not the
    // desktop.
    std::optional<TForegroundWindow> window = TForegroundWindow{7, {50, 40, 90, 70}, false, {}, false};
    // The window's own pixels, straight alpha; a pixel of the desktop behind it otherwise.
    std::function<TColor32(int x, int y)> windowPixel = [](int, int) { return Argb(255, 10, 20, 30); };
    // Set only while a backdrop exists: CreateBackdrop fills it and the backdrop's destructor
    // clears it.
    std::optional<TRect> backdropRect;
    TColor32 backdropColor = 0;
    TWindowId backdropBelow = 0;
    // The first counter only grows; the second must be back at zero after a capture, also after a
    // failed one.
    int backdropsMade = 0, backdropsAlive = 0;
    // Copies, waits and backdrop changes in the order they happened.
    std::vector<std::string> log;
    bool failCopy = false;

    // The colour depends on the position, so a copy that is shifted by a pixel does not match. At
    // (-100, 0) red is -700 & 255 = 68 and green is 0.
    static TColor32 Desktop(int x, int y) { return Argb(255, (x * 7) & 255, (y * 5) & 255, 200); }
    static bool Inside(const TRect& r, int x, int y)
    {
        // Right and bottom are exclusive, so a width is simply right minus left.
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    }

    // Composes from the bottom up: the desktop or the backdrop covering it, then the window
    // blended on top. Points outside the virtual screen read as opaque black.
    TColor32 ScreenPixel(int x, int y) const
    {
        if (!Inside(virtualScreen, x, y))
            return Argb(255, 0, 0, 0);
        TColor32 under =
            backdropRect && Inside(*backdropRect, x, y) ? (backdropColor | 0xFF000000) : Desktop(x, y);
        if (!window || !Inside(window->Frame, x, y))
            return under;
        const TColor32 w = windowPixel(x, y);
        const int a = int(w >> 24);
        auto mix = [&](int shift) {
            const int top = int((w >> shift) & 255), bottom = int((under >> shift) & 255);
            // Adding 127 rounds the division. A red of 200 at alpha 128 gives 100 over black and
            // 227 over white. The gap of 127 is what lets a capture recover the alpha: 255 - 127 =
            // 128.
            return (top * a + bottom * (255 - a) + 127) / 255;
        };
        return Argb(255, mix(16), mix(8), mix(0));
    }

    TRect VirtualScreen() override { return virtualScreen; }
    std::optional<TForegroundWindow> ForegroundWindow() override { return window; }
    std::optional<TForegroundWindow> pointed;
    // Lets a test prove that the pointer was not consulted at all.
    int pointerAsked = 0;
    std::optional<TForegroundWindow> WindowUnderPointer() override
    {
        ++pointerAsked;
        return pointed;
    }
    void CopyScreenArea(const TRect& area, TBitmap32& bitmap) override
    {
        // Logged before the failure, so an attempt that throws shows up as well.
        log.push_back("copy");
        if (failCopy)
            throw TScreenError("screen unreadable");
        // The bitmap gets the size of the whole area, even where that lies off the screen.
        bitmap.SetSize(area.Width(), area.Height());
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                bitmap.SetPixel(x, y, ScreenPixel(area.Left + x, area.Top + y));
    }
    std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect& rect, TWindowId below,
                                                    TColor32 color) override
    {
        log.push_back("backdrop");
        backdropRect = rect;
        backdropBelow = below;
        backdropColor = color;
        ++backdropsMade;
        ++backdropsAlive;
        return std::make_unique<TFakeBackdrop>(*this);
    }
};

// Clearing the rectangle makes the desktop visible again to later copies.
TFakeBackdrop::~TFakeBackdrop()
{
    screen.backdropRect.reset();
    --screen.backdropsAlive;
    screen.log.push_back("backdrop gone");
}
void TFakeBackdrop::SetColor(TColor32 color)
{
    screen.backdropColor = color;
    screen.log.push_back("white");
}

// Supplies the wait callback and counts its calls. The lambda holds this object's address, so the
// object must neither be copied nor moved while the callback is in use.
struct TRun {
    int waits = 0;
    std::function<void()> wait;
    TRun(TFakeScreen& s)
        : wait([this, &s] {
              ++waits;
              s.log.push_back("wait");
          })
    {
    }
};

}  // namespace

TEST(CaptureRect, IntersectionOfDisjointRectsIsTheZeroRect)
{
    // The second pair only touches at x = 10. With exclusive right edges that is no overlap, and
    // the result is the zero rectangle rather than an empty one at x = 10.
    EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {5, -5, 20, 6}), (TRect{5, 0, 10, 6}));
    EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10}), TRect{});
    EXPECT_EQ(IntersectRect({-30, -30, -20, -20}, {0, 0, 5, 5}), TRect{});
}

TEST(CaptureRect, MarginMaximizedAndOffScreenRules)
{
    // The margin is 20 pixels. In the second row the left edge goes from -1270 to -1290 and is
    // clipped to -1280, the top from 5 to -15 and then 0, the bottom from 1075 to 1095 and then
    // 1080. A maximized window gets no margin, and without a known work area its frame is not
    // clipped either.
    const TRect screen{-1280, 0, 1920, 1080};
    struct TCase {
        const char* name;
        TForegroundWindow window;
        TRect expected;
    };
    const std::vector<TCase> cases = {
        {"margin on every side", {1, {100, 100, 300, 200}, false, {}, false}, {80, 80, 320, 220}},
        {"margin clipped to the virtual screen",
         {1, {-1270, 5, 0, 1075}, false, {}, false},
         {-1280, 0, 20, 1080}},
        {"maximized: the work area, no margin",
         {1, {-4, -4, 1924, 1084}, true, TRect{0, 30, 1920, 1080}, false},
         {0, 30, 1920, 1080}},
        {"maximized without a known monitor: the frame",
         {1, {-4, -4, 1924, 1084}, true, std::nullopt, false},
         {-4, -4, 1924, 1084}},
        {"entirely off the screen", {1, {3000, 3000, 3100, 3100}, false, {}, false}, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TransparencyCaptureRect(c.window, screen), c.expected) << c.name;
}

TEST(Capture, FullScreenCopiesTheVirtualScreenOpaque)
{
    TFakeScreen s;
    TRun run(s);
    // Transparency is asked for as well, but a full-screen capture ignores it: no backdrop, hence
    // nothing to wait for.
    TCaptureResult r = CaptureScreen(true, true, s, run.wait);
    EXPECT_FALSE(r.WithAlpha);
    ASSERT_EQ(r.Image.Width(), 400);
    ASSERT_EQ(r.Image.Height(), 200);
    // The bitmap's origin corresponds to the left edge of the virtual screen, x = -100.
    EXPECT_EQ(r.Image.Pixel(0, 0), s.ScreenPixel(-100, 0));
    EXPECT_EQ(s.backdropsMade, 0);
    EXPECT_EQ(run.waits, 0);
}

TEST(Capture, DesktopOrNoFocusedWindowIsAFullScreenCapture)
{
    for (int variant = 0; variant < 2; ++variant) {
        // No window is set under the pointer, so both variants end at the whole screen.
        TFakeScreen s;
        if (variant == 0)
            s.window->IsDesktop = true;
        else
            s.window.reset();
        TRun run(s);
        TCaptureResult r = CaptureScreen(false, true, s, run.wait);
        EXPECT_FALSE(r.WithAlpha);
        EXPECT_EQ(r.Image.Width(), 400);
        EXPECT_EQ(s.backdropsMade, 0);
    }
}

TEST(Capture, PlainWindowCaptureTakesTheFrameUnclipped)
{
    TFakeScreen s;
    // Only 20 by 10 of its 40 by 30 pixels are on the screen; the image keeps the full size.
    s.window->Frame = {280, 190, 320, 220};  // partly off the screen
    TRun run(s);
    TCaptureResult r = CaptureScreen(false, false, s, run.wait);
    EXPECT_FALSE(r.WithAlpha);
    EXPECT_EQ(r.Image.Width(), 40);
    EXPECT_EQ(r.Image.Height(), 30);
    EXPECT_EQ(s.backdropsMade, 0);
}

TEST(Capture, TransparencyCaptureRecoversTheWindowsAlpha)
{
    TFakeScreen s;
    // An opaque window with a half-transparent left column and a fully transparent top-right pixel.
    s.windowPixel = [&](int x, int y) {
        if (x == 50)
            return Argb(128, 200, 100, 0);
        if (x == 89 && y == 40)
            return Argb(0, 0, 0, 0);
        return Argb(255, 10, 20, 30);
    };
    TRun run(s);
    // With the margin of 20 the copied area is (30, 20) to (110, 90), 80 by 70 pixels, which the
    // trimming brings back to 40 by 30.
    TCaptureResult r = CaptureScreen(false, true, s, run.wait);
    EXPECT_TRUE(r.WithAlpha);
    // The margin shows only the backdrop, so it is trimmed away: the window rectangle remains.
    ASSERT_EQ(r.Image.Width(), 40);
    ASSERT_EQ(r.Image.Height(), 30);
    EXPECT_EQ(r.Image.Pixel(5, 5), Argb(255, 10, 20, 30));
    // Screen position (89, 40). The transparent corner survives the trimming, because other pixels
    // in its row and column are opaque.
    EXPECT_EQ(r.Image.Pixel(39, 0) >> 24, 0u);
    const TColor32 half = r.Image.Pixel(0, 10);
    // Blending rounds to whole numbers, so the recovered values may differ slightly from the
    // originals.
    EXPECT_NEAR(int(half >> 24), 128, 1);
    EXPECT_NEAR(int((half >> 16) & 255), 200, 2);
    EXPECT_NEAR(int((half >> 8) & 255), 100, 2);
    EXPECT_EQ(s.backdropBelow, 7u);
    // A wait must stand between every change of the backdrop and the copy that relies on it. One
    // backdrop serves both colours and is gone at the end.
    EXPECT_EQ(s.log, (std::vector<std::string>{"backdrop", "wait", "copy", "white", "wait", "copy",
                                               "backdrop gone"}));
    EXPECT_EQ(s.backdropsAlive, 0);
}

TEST(Capture, TransparencyCaptureOfAMaximizedWindowKeepsToTheWorkArea)
{
    TFakeScreen s;
    // The frame reaches 4 pixels past the screen on each side; the work area leaves out the top 20
    // rows.
    s.window = TForegroundWindow{7, {-104, -4, 304, 204}, true, TRect{-100, 20, 300, 200}, false};
    TRun run(s);
    TCaptureResult r = CaptureScreen(false, true, s, run.wait);
    EXPECT_EQ(r.Image.Width(), 400);
    EXPECT_EQ(r.Image.Height(), 180);
}

// With no usable focused window (the desktop was clicked last, or the window manager parked the
// focus on a window of its own off the screen) the window under the pointer is taken, else the
// whole screen; the result is never empty.
TEST(Capture, WithoutAFocusedWindowThePointersWindowOrTheWholeScreen)
{
    const TForegroundWindow offScreen{9, {-200, -200, -199, -199}, false, {}, false};
    const TForegroundWindow desktop{3, {-100, 0, 300, 200}, false, {}, true};
    const TForegroundWindow under{5, {0, 10, 60, 60}, false, {}, false};
    struct TCase {
        const char* Name;
        std::optional<TForegroundWindow> Focused, Pointed;
        bool Alpha;
        int Width, Height;
        bool WithAlpha;
    };
    // Transparency has no effect once the choice has fallen back to the whole screen, so the
    // result is opaque in those rows too.
    const TCase cases[] = {
        {"no focus, a window under the pointer", std::nullopt, under, false, 60, 50, false},
        {"focus off the screen, a window under the pointer", offScreen, under, false, 60, 50, false},
        {"focus off the screen, nothing under the pointer", offScreen, std::nullopt, false, 400, 200, false},
        {"focus off the screen, with transparency", offScreen, std::nullopt, true, 400, 200, false},
        {"desktop focused, desktop under the pointer", desktop, desktop, true, 400, 200, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeScreen s;
        s.window = c.Focused;
        s.pointed = c.Pointed;
        TRun run(s);
        TCaptureResult r = CaptureScreen(false, c.Alpha, s, run.wait);
        EXPECT_EQ(r.Image.Width(), c.Width);
        EXPECT_EQ(r.Image.Height(), c.Height);
        EXPECT_EQ(r.WithAlpha, c.WithAlpha);
        EXPECT_EQ(s.backdropsAlive, 0);
    }
    // A focused window on the screen wins; the pointer is not even asked.
    TFakeScreen s;
    s.pointed = under;
    TRun run(s);
    // 40 is the width of the focused window; the one under the pointer would give 60.
    EXPECT_EQ(CaptureScreen(false, false, s, run.wait).Image.Width(), 40);
    EXPECT_EQ(s.pointerAsked, 0);
}

TEST(Capture, AWindowWithNothingOpaqueGivesTheWholeScreen)
{
    TFakeScreen s;
    // Both copies show nothing but the backdrop, so trimming would leave an empty image. The whole
    // screen is returned instead.
    s.windowPixel = [](int, int) { return Argb(0, 0, 0, 0); };
    TRun run(s);
    TCaptureResult r = CaptureScreen(false, true, s, run.wait);
    EXPECT_EQ(r.Image.Width(), 400);
    EXPECT_EQ(r.Image.Height(), 200);
    EXPECT_FALSE(r.WithAlpha);
    EXPECT_EQ(s.backdropsAlive, 0);
}

TEST(Capture, TheBackdropGoesWhenTheScreenCannotBeRead)
{
    TFakeScreen s;
    s.failCopy = true;
    TRun run(s);
    // The first copy throws while the backdrop is up, so it must have been destroyed by the time
    // the exception arrives here.
    EXPECT_THROW(CaptureScreen(false, true, s, run.wait), TScreenError);
    EXPECT_EQ(s.backdropsMade, 1);
    EXPECT_EQ(s.backdropsAlive, 0);
}
