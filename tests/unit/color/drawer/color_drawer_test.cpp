/*
 * Checks the drawer behind a color picker: it turns a color into a map of two layers, a bar and
 * cursor positions, and turns positions back into a color. It paints into bitmaps the test owns
 * and asks a callback for pictures by name; FakeImage answers with computed pixels, so expected
 * colors follow from coordinates. Fixture connects these, logs events and starts each test in mode
 * 3 with 237, 128, 181. Modes 0 to 2 put red, green or blue on the bar, modes 3 to 5 hue,
 * saturation or value; the map carries the other two quantities.
 */
#include "color/color_drawer.h"
#include "imaging/draw.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace huebench {
namespace {

// Fills the map and bar bitmaps beforehand, so a border pixel that loses this color has been
// painted over.
constexpr TColor32 kFrame = 0xFFA0A0A0u;

// Small stand-ins for the built-in pictures: each pixel carries what its position means, so a
// test can tell which image and which point a color came from.
void FakeImage(TBitmap32& bmp, std::string_view name)
{
    const bool bar = name == "bar-hue";
    // These are the sizes of the painted areas; the map and bar bitmaps are two pixels larger each
    // way, for a frame one pixel wide.
    bmp.SetSize(bar ? 20 : 256, 256);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            // The top row holds 255, the way the cursor runs: in mode 0, map row 60 means green
            // 195.
            const auto down = std::uint8_t(255 - y), across = std::uint8_t(x);
            TColor32 c = 0;
            if (name == "map-red-min")
                c = MakeColor32(0, down, across);
            else if (name == "map-red-max")
                c = MakeColor32(255, down, across);
            else if (name == "map-green-min")
                c = MakeColor32(down, 0, across);
            else if (name == "map-green-max")
                c = MakeColor32(down, 255, across);
            else if (name == "map-blue-min")
                c = MakeColor32(across, down, 0);
            else if (name == "map-blue-max")
                c = MakeColor32(across, down, 255);
            else if (name == "map-saturation-background")
                c = MakeColor32(down, down, down);
            else if (name == "map-saturation")
                c = MakeColor32(down, std::uint8_t(down * x / 255), 0);
            else if (name == "map-brightness")
                c = MakeColor32(255, across, down);
            else if (name == "map-hue")
                c = MakeColor32(0, 0, 0, std::uint8_t(255 - x));
            else if (bar)
                c = MakeColor32(1, 2, std::uint8_t(y));
            else
                ADD_FAILURE() << "unknown picture " << name;
            bmp.SetPixel(x, y, c);
        }
}

// The drawer is declared last and so destroyed first, while the bitmaps it paints into still
// exist. Its callbacks hold the address of this object, so a Fixture must stay where it was built.
struct Fixture {
    TBitmap32 map{258, 258, kFrame};
    TBitmap32 overlay;
    TBitmap32 bar{22, 258, kFrame};
    std::vector<std::string> loads;
    std::string events;
    std::unique_ptr<TColorDrawer> drawer;

    Fixture()
    {
        overlay.DrawMode = TDrawMode::dmBlend;
        drawer = std::make_unique<TColorDrawer>(map, overlay, bar, [this](TBitmap32& b, std::string_view n) {
            loads.emplace_back(n);
            FakeImage(b, n);
        });
        // Tags are joined with commas in the order they fire, so comparing the string checks the
        // order of the events and their number too.
        const auto log = [this](const char* tag) {
            return [this, tag](TColorDrawer*) { events += events.empty() ? tag : std::string(",") + tag; };
        };
        drawer->OnRgbChange = log("rgb");
        drawer->OnHsvChange = log("hsv");
        drawer->OnCursorChange = log("cursor");
        drawer->OnColorChange = log("color");
        // The constructor has loaded pictures and SetColor fires events, so both logs are emptied
        // afterwards and a test sees only what its own calls cause.
        drawer->SetColor(MakeColor32(237, 128, 181));
        events.clear();
        loads.clear();
    }
};

TEST(ColorDrawer, StartsInHueModeWithItsImages)
{
    // Built without Fixture, which clears the list of loads that is checked here.
    TBitmap32 map(258, 258, kFrame), overlay, bar(22, 258, kFrame);
    std::vector<std::string> loads;
    TColorDrawer d(map, overlay, bar, [&](TBitmap32& b, std::string_view n) {
        loads.emplace_back(n);
        FakeImage(b, n);
    });
    EXPECT_EQ(d.Mode, 3);
    EXPECT_EQ(loads, (std::vector<std::string>{"map-hue", "bar-hue"}));
    EXPECT_EQ(overlay.Width(), 256);
    // Picture row 0 lands on bitmap row 1 and picture row 255 on row 256, just inside the frame.
    EXPECT_EQ(bar.Pixel(1, 1), MakeColor32(1, 2, 0));
    EXPECT_EQ(bar.Pixel(20, 256), MakeColor32(1, 2, 255));
    EXPECT_EQ(bar.Pixel(0, 0), kFrame);
    EXPECT_EQ(bar.Pixel(21, 257), kFrame);
}

// Which events each setter fires, from the color 237, 128, 181 in mode 3.
TEST(ColorDrawer, EventsOfEachSetter)
{
    struct Case {
        const char* name;
        std::function<void(TColorDrawer&)> op;
        const char* events;
    };
    // SetColor reports even an unchanged color and leaves out the color event. The other setters
    // stay silent on the current value. On a new one, a channel setter reports the opposite side
    // and the cursor, while a position setter reports both sides but not the cursor, which the
    // caller has just placed. SetMode keeps the color, so it reports the cursor alone.
    const Case cases[] = {
        {"SetColor, same color", [](TColorDrawer& d) { d.SetColor(MakeColor32(237, 128, 181)); },
         "rgb,hsv,cursor"},
        {"SetColor ignores alpha", [](TColorDrawer& d) { d.SetColor(0x00010203u); }, "rgb,hsv,cursor"},
        {"SetRed, same", [](TColorDrawer& d) { d.SetRed(237); }, ""},
        {"SetRed, new", [](TColorDrawer& d) { d.SetRed(10); }, "hsv,cursor,color"},
        {"SetGreen, new", [](TColorDrawer& d) { d.SetGreen(10); }, "hsv,cursor,color"},
        {"SetBlue, same", [](TColorDrawer& d) { d.SetBlue(181); }, ""},
        {"SetHue, same", [](TColorDrawer& d) { d.SetHue(331); }, ""},
        {"SetHue, new", [](TColorDrawer& d) { d.SetHue(10); }, "rgb,cursor,color"},
        {"SetSaturation, new", [](TColorDrawer& d) { d.SetSaturation(10); }, "rgb,cursor,color"},
        {"SetValue, same", [](TColorDrawer& d) { d.SetValue(93); }, ""},
        {"SetBarPosition, same", [](TColorDrawer& d) { d.SetBarPosition(20); }, ""},
        {"SetBarPosition, new", [](TColorDrawer& d) { d.SetBarPosition(21); }, "rgb,hsv,color"},
        {"SetMapPosition, same", [](TColorDrawer& d) { d.SetMapPosition(117, 18); }, ""},
        {"SetMapPosition, new", [](TColorDrawer& d) { d.SetMapPosition(117, 19); }, "rgb,hsv,color"},
        {"SetMode, same", [](TColorDrawer& d) { d.SetMode(3); }, ""},
        {"SetMode, new", [](TColorDrawer& d) { d.SetMode(0); }, "cursor"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, because a setter that changes the color or mode would
        // shift the starting point of the next one.
        Fixture f;
        c.op(*f.drawer);
        EXPECT_EQ(f.events, c.events) << c.name;
    }
}

TEST(ColorDrawer, SettersKeepBothSidesInStep)
{
    Fixture f;
    TColorDrawer& d = *f.drawer;
    EXPECT_EQ((THsv{d.H, d.S, d.V}), (THsv{331, 46, 93}));
    d.SetHue(210);
    d.SetSaturation(79);
    d.SetValue(34);
    EXPECT_EQ((TRgb{d.R, d.G, d.B}), (TRgb{18, 52, 87}));
    d.SetBlue(86);  // the round trip through HSV is not lossless: the side set last is exact
    EXPECT_EQ((TRgb{d.R, d.G, d.B}), (TRgb{18, 52, 86}));
    // Blue 86 is 33.7% of 255 and still rounds to value 34, so HSV does not move.
    EXPECT_EQ((THsv{d.H, d.S, d.V}), (THsv{210, 79, 34}));
    EXPECT_EQ(d.GetColor(), MakeColor32(18, 52, 86, 255));
}

TEST(ColorDrawer, CursorFormulas)
{
    struct Case {
        std::uint8_t mode;
        TColor32 color;
        int mapX, mapY, barPos;
    };
    // A color channel counts directly on x and as 255 minus the channel on y and on the bar. Hue
    // is scaled by 255 / 359, percentages by 2.55. In mode 3, x is 46 x 2.55 = 117.3, so 117; y is
    // 255 - 93 x 2.55 = 17.85, so 18; the bar is at 255 - 331 x 255 / 359 = 19.9, so 20.
    const Case cases[] = {
        {3, MakeColor32(237, 128, 181), 117, 18, 20},
        {0, MakeColor32(237, 128, 181), 181, 127, 18},
        {1, MakeColor32(237, 128, 181), 181, 18, 127},
        {2, MakeColor32(237, 128, 181), 237, 127, 74},
        // H 331, S 46, V 93
        {4, MakeColor32(237, 128, 181), 235, 18, 138},
        {5, MakeColor32(237, 128, 181), 235, 138, 18},
        // Gray 26 has V 10: 255 - 25.5 = 229.5 rounds as a whole to 230 (halves to even), not 229.
        {3, MakeColor32(26, 26, 26), 0, 230, 255},
        {5, MakeColor32(26, 26, 26), 0, 255, 230},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.drawer->SetMode(c.mode);
        f.drawer->SetColor(c.color);
        EXPECT_EQ(f.drawer->MapX, c.mapX) << "mode " << int(c.mode);
        EXPECT_EQ(f.drawer->MapY, c.mapY) << "mode " << int(c.mode);
        EXPECT_EQ(f.drawer->BarPos, c.barPos) << "mode " << int(c.mode);
    }
}

TEST(ColorDrawer, BarPositionSetsTheBarQuantity)
{
    Fixture f;
    TColorDrawer& d = *f.drawer;
    // The top of the bar is the largest value, and hue ends at 359, not 360. Position 128 further
    // down gives 127 x 359 / 255 = 178.8, so 179.
    d.SetBarPosition(0);
    EXPECT_EQ(d.H, 359);
    d.SetBarPosition(255);
    EXPECT_EQ(d.H, 0);
    d.SetBarPosition(128);
    EXPECT_EQ(d.H, 179);
    EXPECT_EQ(d.BarPos, 128);

    d.SetMode(0);
    d.SetBarPosition(5);
    EXPECT_EQ(d.R, 250);
    d.SetMode(4);
    d.SetBarPosition(0);
    EXPECT_EQ(d.S, 100);
    d.SetMode(5);
    d.SetBarPosition(255);
    EXPECT_EQ((TRgb{d.R, d.G, d.B}), (TRgb{0, 0, 0}));
}

TEST(ColorDrawer, MapPositionSetsTheMapQuantitiesAndStaysPut)
{
    Fixture f;
    TColorDrawer& d = *f.drawer;
    d.SetMode(0);
    const std::uint8_t red = d.R;
    // The top left corner means blue 0 and green 255. Red belongs to the bar in mode 0 and must
    // not move.
    d.SetMapPosition(0, 0);
    EXPECT_EQ(d.B, 0);
    EXPECT_EQ(d.G, 255);
    EXPECT_EQ(d.R, red);

    d.SetMode(3);
    // x = 1 gives saturation round(0.39) = 0, which would put the cursor back on 0.
    d.SetMapPosition(1, 0);
    EXPECT_EQ(d.S, 0);
    EXPECT_EQ(d.V, 100);
    EXPECT_EQ(d.MapX, 1);
    EXPECT_EQ(d.MapY, 0);

    d.SetMode(4);
    d.SetMapPosition(255, 255);
    // Value 0 makes the color black, for which RgbToHsv gives hue 0; 359 shows that H is taken
    // from the cursor and not derived again from RGB.
    EXPECT_EQ(d.H, 359);
    EXPECT_EQ(d.V, 0);
}

TEST(ColorDrawer, MapBaseAndOverlayAlphaPerMode)
{
    Fixture f;
    TColorDrawer& d = *f.drawer;
    // Mode 3: the base is the pure hue, the mask fully on.
    const TRgb hue = HsvToRgb(331, 100, 100);
    EXPECT_EQ(f.map.Pixel(1, 1), MakeColor32(hue.R, hue.G, hue.B));
    EXPECT_EQ(f.map.Pixel(256, 256), MakeColor32(hue.R, hue.G, hue.B));
    EXPECT_EQ(f.overlay.MasterAlpha, 255);
    d.SetHue(120);
    EXPECT_EQ(f.map.Pixel(100, 100), MakeColor32(0, 255, 0));

    d.SetMode(0);
    // The min picture is the base with red 0 and the max picture the overlay with red 255, so an
    // overlay alpha equal to R blends the two to the current red.
    EXPECT_EQ(f.loads, (std::vector<std::string>{"map-red-min", "map-red-max"}));
    // The added 1 skips the frame: picture column 7, row 9 holds blue 7 and green 255 - 9 = 246.
    EXPECT_EQ(f.map.Pixel(1 + 7, 1 + 9), MakeColor32(0, 246, 7));
    EXPECT_EQ(f.overlay.MasterAlpha, d.R);
    EXPECT_EQ(f.overlay.DrawMode, TDrawMode::dmBlend);  // loading keeps the overlay's blending

    d.SetMode(4);
    d.SetSaturation(10);
    EXPECT_EQ(f.overlay.MasterAlpha, 26);  // round(25.5): halves to even

    d.SetMode(5);
    // In value mode the picture lies over plain black, so the overlay's alpha is the value itself
    // as a byte: 20% is 51.
    EXPECT_EQ(f.map.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(f.map.Pixel(256, 256), 0xFF000000u);
    d.SetValue(20);
    EXPECT_EQ(f.overlay.MasterAlpha, 51);

    // The frame is never painted over.
    for (const auto& [x, y] : {std::pair{0, 0}, {257, 257}, {0, 200}, {257, 3}})
        EXPECT_EQ(f.map.Pixel(x, y), kFrame);

    // Choosing the current mode again must not load its pictures a second time.
    f.loads.clear();
    d.SetMode(5);
    EXPECT_TRUE(f.loads.empty());
}

TEST(ColorDrawer, BarRunsFromOverlayToBaseUnderTheCursor)
{
    Fixture f;
    TColorDrawer& d = *f.drawer;
    d.SetMode(0);
    d.SetMapPosition(40, 60);  // blue 40, green 195
    // The ends of the bar are what the overlay and the base show under the cursor: the same green
    // and blue, with red at 255 and at 0.
    const TColor32 top = MakeColor32(255, 195, 40), bottom = MakeColor32(0, 195, 40);
    EXPECT_EQ(f.bar.Pixel(1, 1), top);
    EXPECT_EQ(f.bar.Pixel(20, 1), top);
    EXPECT_EQ(f.bar.Pixel(1, 256), bottom);
    // Bitmap row 129 is bar position 128, hence the weight of 128 between the two ends.
    EXPECT_EQ(f.bar.Pixel(10, 129), CombineReg(bottom, top, 128));
    EXPECT_EQ(f.bar.Pixel(0, 129), kFrame);
    EXPECT_EQ(f.bar.Pixel(21, 129), kFrame);
    EXPECT_EQ(f.bar.Pixel(5, 257), kFrame);

    // Moving along the bar changes only the overlay's alpha, not the bar.
    const TBitmap32 before = f.bar;
    // Position 200 sets red to 255 - 200 = 55. In this mode the bar is made from green and blue
    // alone, so it stays as it was.
    d.SetBarPosition(200);
    EXPECT_EQ(f.bar, before);
    EXPECT_EQ(f.overlay.MasterAlpha, 55);

    // Value 0 on the saturation map: both ends black, one solid fill.
    d.SetMode(4);
    d.SetMapPosition(100, 255);
    // Steps of 51 starting at 1 also hit row 256, so both ends of the bar are covered.
    for (int y = 1; y <= 256; y += 51)
        EXPECT_EQ(f.bar.Pixel(7, y), 0xFF000000u) << y;

    // In hue mode the bar keeps its fixed image.
    d.SetMode(3);
    // The modes before this painted over the bar, so coming back to mode 3 has to restore its
    // picture. Bitmap row 50 is picture row 49.
    d.SetMapPosition(10, 10);
    EXPECT_EQ(f.bar.Pixel(3, 50), MakeColor32(1, 2, 49));
}

TEST(ColorDrawer, ReportsWhichBitmapsChanged)
{
    Fixture f;
    unsigned areas = 0;
    // Reports are collected with OR, so the test fixes which bitmaps are touched, not in how many
    // calls.
    f.drawer->OnBitmapChange = [&](TColorDrawer*, unsigned a) { areas |= a; };
    f.drawer->SetMapPosition(50, 50);  // hue mode: nothing to repaint while dragging on the map
    EXPECT_EQ(areas, 0u);
    f.drawer->SetBarPosition(50);
    EXPECT_EQ(areas, unsigned(daMap | daOverlay));
    f.drawer->SetMode(2);
    // Whatever the mode change reported is dropped, so that the next check sees the map move
    // alone.
    areas = 0;
    // In mode 2 the bar shows the red and green under the cursor, so a move on the map repaints
    // it. A move on the bar changes blue, which only the overlay's alpha expresses.
    f.drawer->SetMapPosition(60, 60);
    EXPECT_EQ(areas, unsigned(daBar));
    areas = 0;
    f.drawer->SetBarPosition(60);
    EXPECT_EQ(areas, unsigned(daOverlay));
}

}  // namespace
}  // namespace huebench
