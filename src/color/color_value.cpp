#include "color/color_value.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace huebench {

namespace {

// Round to nearest, halves to even (the default rounding mode), keeping the low byte or word as the
// 8- and 16-bit fields do.
long RoundEven(long double x)
{
    return std::lrint(x);
}
std::uint8_t RoundToByte(long double x)
{
    return std::uint8_t(RoundEven(x));
}

// Classic desktop defaults, indexed by system color number; unknown indexes are black.
constexpr BgrColor kDefaultSystemColors[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop background
    0xD1B499,  // 2 active caption
    0xDBCDBF,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xD77800,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 gray text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0x000000,  // 25 (unused)
    0xCC6600,  // 26 hot-tracked item
    0xEAD1B9,  // 27 gradient of the active caption
    0xF2E4D7,  // 28 gradient of the inactive caption
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

std::atomic<SystemColorProvider> g_systemColorProvider{nullptr};

}  // namespace

BgrColor DefaultSystemColor(std::uint8_t index)
{
    return index < std::size(kDefaultSystemColors) ? kDefaultSystemColors[index] : 0;
}

SystemColorProvider SetSystemColorProvider(SystemColorProvider provider)
{
    return g_systemColorProvider.exchange(provider);
}

TColor32 ToColor32(BgrColor c)
{
    if (c & 0x80000000u) {
        SystemColorProvider p = g_systemColorProvider.load();
        c = p ? p(std::uint8_t(c)) : DefaultSystemColor(std::uint8_t(c));
    }
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

BgrColor ToBgrColor(TColor32 c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

THsv RgbToHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    const int d = mx - mn;
    THsv out;
    out.V = RoundToByte((long double)(mx * 100) / 255);
    out.S = mx == 0 ? 0 : RoundToByte((1 - (long double)mn / mx) * 100);
    if (d == 0)
        return out;
    long double h;
    if (mx == b)
        h = (long double)((r - g) * 60) / d + 240;
    else if (mx == g)
        h = (long double)((b - r) * 60) / d + 120;
    else if (g < b)
        h = (long double)((g - b) * 60) / d + 360;
    else
        h = (long double)((g - b) * 60) / d;
    long hue = RoundEven(h);
    out.H = std::uint16_t(hue == 360 ? 0 : hue);
    return out;
}

TRgb HsvToRgb(std::uint16_t h, std::uint8_t s, std::uint8_t v)
{
    const int i = h / 60;
    const int f = h % 60;
    const double p = (long double)((100 - s) * v) / 100;
    const double a = ((long double)v - p) * f / 60;
    const double rise = (long double)a + p;
    const double fall = (long double)v - a;
    const double vv = v;
    double r, g, b;
    switch (i) {
    case 0:
        r = vv, g = rise, b = p;
        break;
    case 1:
        r = fall, g = vv, b = p;
        break;
    case 2:
        r = p, g = vv, b = rise;
        break;
    case 3:
        r = p, g = fall, b = vv;
        break;
    case 4:
        r = rise, g = p, b = vv;
        break;
    default:
        r = vv, g = p, b = fall;
        break;
    }
    auto channel = [](double x) { return RoundToByte(255.0L * x / 100.0L); };
    return {channel(r), channel(g), channel(b)};
}

THsl RgbToHsl(TColor32 c)
{
    constexpr long double kOne255th = 1.0L / 255;
    const float r = float(((c >> 16) & 0xFF) * kOne255th);
    const float g = float(((c >> 8) & 0xFF) * kOne255th);
    const float b = float((c & 0xFF) * kOne255th);
    const float cmax = std::max({r, g, b});
    const float cmin = std::min({r, g, b});
    THsl out;
    out.L = float(((long double)cmax + cmin) * 0.5L);
    if (cmax == cmin)
        return out;
    const float d = float((long double)cmax - cmin);
    if (out.L < 0.5f)
        out.S = float((long double)d / ((long double)cmax + cmin));
    else
        out.S = float((long double)d / (2.0L - cmax - cmin));
    float h;
    if (r == cmax)
        h = float(((long double)g - b) / d);
    else if (g == cmax)
        h = float(2.0L + ((long double)b - r) / d);
    else
        h = float(4.0L + ((long double)r - g) / d);
    h = float(h * (1.0L / 6));
    if (h < 0)
        h = float(h + 1.0L);
    out.H = h;
    return out;
}

TColor32 HslToRgb(float h, float s, float l)
{
    if (s == 0) {
        const std::uint8_t v = RoundToByte(l * 255.0L);
        return MakeColor32(v, v, v);
    }
    const float m2 = l <= 0.5f ? float(l * (1.0L + s)) : float((long double)l + s - (long double)l * s);
    const float m1 = float(2.0L * l - m2);
    auto channel = [m1, m2](float hue) {
        hue = float(hue - std::floor((long double)hue));
        long double v;
        if (6.0L * hue < 1)
            v = m1 + ((long double)m2 - m1) * hue * 6;
        else if (2.0L * hue < 1)
            v = m2;
        else if (3.0L * hue < 2)
            v = m1 + ((long double)m2 - m1) * (2.0L / 3 - hue) * 6;
        else
            v = m1;
        return RoundToByte(v * 255);
    };
    return MakeColor32(channel(float(h + 1.0L / 3)), channel(h), channel(float(h - 1.0L / 3)));
}

}  // namespace huebench
