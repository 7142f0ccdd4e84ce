/*
 * Keeps one colour as both RGB and HSV and draws a picker for it: a 256x256 map, an overlay
 * blended over it and a vertical bar. Mode picks the channel on the bar, and the other two of its
 * colour model span the map. Setting a colour converts it to the other model, places the cursors
 * and redraws; moving a cursor runs the other way, from position to channel to the other model.
 * Callbacks fire last, when the state is consistent. UpdateBar samples under the map cursor, so
 * MapX and MapY must be current before it runs.
 */
#include "color/color_drawer.h"

#include "imaging/draw.h"

#include <cmath>

namespace huebench {

namespace {

// round(n * num / den), the product exact, the quotient in extended precision, halves to even.
int RoundRatio(long n, long num, long den)
{
    // Ties go to the even number in the default rounding mode: 10 * 255 / 100 = 25.5 gives 26, but
    // 30 * 255 / 100 = 76.5 gives 76.
    return int(std::nearbyint(static_cast<long double>(n * num) / static_cast<long double>(den)));
}

// round(255 - n * num / den), rounded once as a whole (not 255 minus a rounded quotient).
int RoundFrom255(long n, long num, long den)
{
    // For 30 of 100 this is 178.5, rounded to 178, whereas 255 minus the rounded 76 would be 179.
    return int(std::nearbyint(static_cast<long double>(255 * den - n * num) / static_cast<long double>(den)));
}

constexpr TColor32 kOpaqueBlack = 0xFF000000u;

}  // namespace

TColorDrawer::TColorDrawer(TBitmap32& MapBitmap, TBitmap32& OverlayBitmap, TBitmap32& BarBitmap,
                           TImageLoader Loader)
    : map_(MapBitmap), overlay_(OverlayBitmap), bar_(BarBitmap), loader_(std::move(Loader))
{
    // SetMode returns early when Mode already equals its argument, so the first images load here
    // only if Mode starts with another value.
    SetMode(3);
}

// Only the HSV side is recomputed. S and V have about 100 steps against 255, so converting back as
// well could shift the RGB values just set.
void TColorDrawer::FromRgb()
{
    const THsv hsv = RgbToHsv(R, G, B);
    H = hsv.H;
    S = hsv.S;
    V = hsv.V;
}

void TColorDrawer::FromHsv()
{
    const TRgb rgb = HsvToRgb(H, S, V);
    R = rgb.R;
    G = rgb.G;
    B = rgb.B;
}

void TColorDrawer::DrawImage(TBitmap32& target, std::string_view name)
{
    TBitmap32 image;
    loader_(image, name);
    // Placed at (1, 1), which leaves a one-pixel margin at the top and left of the target.
    CopyRect(target, 1, 1, image, image.BoundsRect());
}

void TColorDrawer::LoadOverlay(std::string_view name)
{
    // The loader keeps the overlay's draw mode and master alpha.
    loader_(overlay_, name);
}

void TColorDrawer::SetMode(std::uint8_t m)
{
    // m is unsigned, so this one comparison bounds it to 0..5.
    if (m == Mode || m > 5)
        return;
    Mode = m;
    unsigned areas = daMap | daOverlay;
    switch (m) {
    case 0:
        DrawImage(map_, "map-red-min");
        LoadOverlay("map-red-max");
        break;
    case 1:
        DrawImage(map_, "map-green-min");
        LoadOverlay("map-green-max");
        break;
    case 2:
        DrawImage(map_, "map-blue-min");
        LoadOverlay("map-blue-max");
        break;
    // The map is not drawn here because UpdateMap fills it with the hue. The bar is, since
    // UpdateBar leaves it alone in this mode.
    case 3:
        LoadOverlay("map-hue");
        DrawImage(bar_, "bar-hue");
        areas |= daBar;
        break;
    case 4:
        DrawImage(map_, "map-saturation-background");
        LoadOverlay("map-saturation");
        break;
    default:
        FillRect(map_, 1, 1, 257, 257, kOpaqueBlack);
        LoadOverlay("map-brightness");
        break;
    }
    Changed(areas);
    // The colour stays the same but its channels move to other axes, so the cursors are placed
    // anew first and only the cursor callback fires.
    UpdateCursors();
    UpdateMap();
    UpdateBar();
    Fire(OnCursorChange);
}

void TColorDrawer::SetColor(TColor32 c)
{
    // The top byte, alpha, is dropped. There is no equality check here, and OnColorChange is not
    // fired, unlike in the single-channel setters.
    R = std::uint8_t(c >> 16);
    G = std::uint8_t(c >> 8);
    B = std::uint8_t(c);
    FromRgb();
    UpdateCursors();
    UpdateMap();
    UpdateBar();
    Fire(OnRgbChange);
    Fire(OnHsvChange);
    Fire(OnCursorChange);
}

// OnRgbChange is left out: the caller has just set that side itself.
void TColorDrawer::AfterRgbSetter()
{
    FromRgb();
    UpdateCursors();
    UpdateMap();
    UpdateBar();
    Fire(OnHsvChange);
    Fire(OnCursorChange);
    Fire(OnColorChange);
}

void TColorDrawer::AfterHsvSetter()
{
    FromHsv();
    UpdateCursors();
    UpdateMap();
    UpdateBar();
    Fire(OnRgbChange);
    Fire(OnCursorChange);
    Fire(OnColorChange);
}

// Returning on an equal value also ends the loop when a callback writes the same value back.
#define HUEBENCH_DRAWER_SETTER(Name, Field, Type, After)                                                     \
    void TColorDrawer::Name(Type v)                                                                          \
    {                                                                                                        \
        if (Field == v)                                                                                      \
            return;                                                                                          \
        Field = v;                                                                                           \
        After();                                                                                             \
    }
HUEBENCH_DRAWER_SETTER(SetRed, R, std::uint8_t, AfterRgbSetter)
HUEBENCH_DRAWER_SETTER(SetGreen, G, std::uint8_t, AfterRgbSetter)
HUEBENCH_DRAWER_SETTER(SetBlue, B, std::uint8_t, AfterRgbSetter)
HUEBENCH_DRAWER_SETTER(SetHue, H, std::uint16_t, AfterHsvSetter)
HUEBENCH_DRAWER_SETTER(SetSaturation, S, std::uint8_t, AfterHsvSetter)
HUEBENCH_DRAWER_SETTER(SetValue, V, std::uint8_t, AfterHsvSetter)
#undef HUEBENCH_DRAWER_SETTER

void TColorDrawer::SetBarPosition(int p)
{
    if (p == BarPos)
        return;
    BarPos = p;
    // The top of the bar is the maximum. In mode 3, p = 0 gives hue 359, and p = 127 gives q = 128
    // and hue 180.
    const int q = 255 - p;
    switch (Mode) {
    case 0:
        R = std::uint8_t(q);
        break;
    case 1:
        G = std::uint8_t(q);
        break;
    case 2:
        B = std::uint8_t(q);
        break;
    case 3:
        H = std::uint16_t(RoundRatio(q, 359, 255));
        break;
    case 4:
        S = std::uint8_t(RoundRatio(q, 100, 255));
        break;
    default:
        V = std::uint8_t(RoundRatio(q, 100, 255));
        break;
    }
    if (Mode <= 2)
        FromRgb();
    else
        FromHsv();
    // UpdateCursors is not called, so the cursor stays where it was put. In mode 4, p = 127 gives
    // S = 50, which would map back to 128. The bar's own colours depend on the map cursor and need
    // no redraw.
    UpdateMap();
    Fire(OnRgbChange);
    Fire(OnHsvChange);
    Fire(OnColorChange);
}

void TColorDrawer::SetMapPosition(int x, int y)
{
    if (x == MapX && y == MapY)
        return;
    MapX = x;
    MapY = y;
    // x grows to the right, while y is inverted so that the top edge is the maximum. In mode 3, x
    // = 64 gives S = 25 and y = 0 gives V = 100.
    switch (Mode) {
    case 0:
        B = std::uint8_t(x);
        G = std::uint8_t(255 - y);
        break;
    case 1:
        B = std::uint8_t(x);
        R = std::uint8_t(255 - y);
        break;
    case 2:
        R = std::uint8_t(x);
        G = std::uint8_t(255 - y);
        break;
    case 3:
        S = std::uint8_t(RoundRatio(x, 100, 255));
        V = std::uint8_t(RoundRatio(255 - y, 100, 255));
        break;
    case 4:
        H = std::uint16_t(RoundRatio(x, 359, 255));
        V = std::uint8_t(RoundRatio(255 - y, 100, 255));
        break;
    default:
        H = std::uint16_t(RoundRatio(x, 359, 255));
        S = std::uint8_t(RoundRatio(255 - y, 100, 255));
        break;
    }
    if (Mode <= 2)
        FromRgb();
    else
        FromHsv();
    // The map depends on the bar's channel, which has not changed, so only the bar is redrawn.
    UpdateBar();
    Fire(OnRgbChange);
    Fire(OnHsvChange);
    Fire(OnColorChange);
}

void TColorDrawer::UpdateCursors()
{
    // The inverse of the two position setters. In mode 3, S = 50 gives MapX 128, V = 30 gives MapY
    // 178 and H = 180 gives BarPos 127.
    switch (Mode) {
    case 0:
        MapX = B;
        MapY = 255 - G;
        BarPos = 255 - R;
        break;
    case 1:
        MapX = B;
        MapY = 255 - R;
        BarPos = 255 - G;
        break;
    case 2:
        MapX = R;
        MapY = 255 - G;
        BarPos = 255 - B;
        break;
    case 3:
        MapX = RoundRatio(S, 255, 100);
        MapY = RoundFrom255(V, 255, 100);
        BarPos = RoundFrom255(H, 255, 359);
        break;
    case 4:
        MapX = RoundRatio(H, 255, 359);
        MapY = RoundFrom255(V, 255, 100);
        BarPos = RoundFrom255(S, 255, 100);
        break;
    default:
        MapX = RoundRatio(H, 255, 359);
        MapY = RoundFrom255(S, 255, 100);
        BarPos = RoundFrom255(V, 255, 100);
        break;
    }
}

void TColorDrawer::UpdateMap()
{
    switch (Mode) {
    case 0:
        // The bar's channel acts as the overlay's opacity: at 0 the base image shows alone, at 255
        // the overlay covers it, and values between mix the two.
        overlay_.MasterAlpha = R;
        break;
    case 1:
        overlay_.MasterAlpha = G;
        break;
    case 2:
        overlay_.MasterAlpha = B;
        break;
    case 3: {
        // The base is the pure hue at full saturation and value; the overlay on top stays at full
        // strength. The early return reports both areas as changed.
        const TRgb hue = HsvToRgb(H, 100, 100);
        FillRect(map_, 1, 1, 257, 257, MakeColor32(hue.R, hue.G, hue.B, 255));
        overlay_.MasterAlpha = 255;
        Changed(daMap | daOverlay);
        return;
    }
    case 4:
        // Stretches 0..100 to 0..255, so S = 50 gives 128.
        overlay_.MasterAlpha = std::uint8_t(RoundRatio(S, 255, 100));
        break;
    default:
        overlay_.MasterAlpha = std::uint8_t(RoundRatio(V, 255, 100));
        break;
    }
    Changed(daOverlay);
}

void TColorDrawer::UpdateBar()
{
    if (Mode == 3)
        return;
    // The map image sits one pixel in from the edge but the overlay is loaded without a margin,
    // hence the + 1 here and not in the next line.
    const TColor32 c1 = map_.PixelS(MapX + 1, MapY + 1);
    const TColor32 c2 = overlay_.PixelS(MapX, MapY);
    // Equal ends need no gradient. The fill's right and bottom edges are exclusive, so it covers
    // the same columns 1 to 20 and rows 1 to 256 as the lines below.
    if (c1 == c2) {
        FillRect(bar_, 1, 1, 21, 257, c1);
    } else {
        // Row 1 is the overlay's extreme, row 256 the base's.
        for (int i = 1; i <= 256; ++i)
            HorzLine(bar_, 1, i, 20, CombineReg(c1, c2, std::uint8_t(i - 1)));
    }
    Changed(daBar);
}

}  // namespace huebench
