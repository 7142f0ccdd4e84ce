#pragma once
// The colour maps and the hue bar, computed per pixel from what each shows. The HSV maps go
// through the colour page's own integer HSV conversion, so the pixel under the map cursor is the
// colour that picking that point gives.
#include <QImage>
#include <cmath>
#include <cstdint>

#include "color/color_value.h"

namespace resgen {

using huebench::HsvToRgb;

// round(n * num / den) with halves to even, as every position-to-value step of the page rounds.
inline int RoundRatio(int n, int num, int den) { return int(std::nearbyint((long double)(n * num) / den)); }
inline int HueAtColumn(int x) { return RoundRatio(x, 359, 255); }         // 0 at the left, 359 at the right
inline int PercentFromTop(int y) { return RoundRatio(255 - y, 100, 255); }  // 100 at the top, 0 at the bottom

inline QImage RgbMap(char fixedChannel, int fixedValue)
{
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int r = 0, g = 0, b = 0;
            switch (fixedChannel) {
            case 'r': r = fixedValue, b = x, g = 255 - y; break;  // blue across, green down
            case 'g': g = fixedValue, b = x, r = 255 - y; break;  // blue across, red down
            default: b = fixedValue, r = x, g = 255 - y; break;   // red across, green down
            }
            img.setPixel(x, y, qRgb(r, g, b));
        }
    return img;
}

// A 256 x 256 map whose pixel is the colour of the HSV triple hsv(x, y) returns.
template <class F>
QImage HsvMap(F hsv)
{
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto [h, s, v] = hsv(x, y);
            const huebench::TRgb c = HsvToRgb(std::uint16_t(h), std::uint8_t(s), std::uint8_t(v));
            img.setPixel(x, y, qRgb(c.R, c.G, c.B));
        }
    return img;
}

struct Hsv {
    int H, S, V;
};

// Hue across and value down at full saturation.
inline QImage SaturationMap() { return HsvMap([](int x, int y) { return Hsv{HueAtColumn(x), 100, PercentFromTop(y)}; }); }
// Saturation 0: the grey of each row's value, the same in every column.
inline QImage SaturationBackgroundMap() { return HsvMap([](int, int y) { return Hsv{0, 0, PercentFromTop(y)}; }); }
// Hue across and saturation down (full at the top) at full value.
inline QImage BrightnessMap() { return HsvMap([](int x, int y) { return Hsv{HueAtColumn(x), PercentFromTop(y), 100}; }); }

// A mask that, blended over a pure hue P, gives value v times ((1 - s) white + s P): saturation
// s = x / 255 grows to the right and value v = (255 - y) / 255 falls downwards. Over P the blend
// is a C + (1 - a) P, so a = 1 - v s and C is the grey v (1 - s) / a.
inline QImage HueMask()
{
    QImage img(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double s = x / 255.0, v = (255 - y) / 255.0;
            const double a = 1.0 - v * s;
            const int alpha = int(std::lround(a * 255.0));
            const int grey = a <= 0.0 ? 0 : int(std::lround(std::min(1.0, v * (1.0 - s) / a) * 255.0));
            img.setPixel(x, y, qRgba(grey, grey, grey, alpha));
        }
    return img;
}

// Red at the top through magenta, blue, cyan, green and yellow back to red: hue 359 to 0.
inline QImage HueBar()
{
    QImage img(20, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        const huebench::TRgb c = HsvToRgb(std::uint16_t(RoundRatio(255 - y, 359, 255)), 100, 100);
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, qRgb(c.R, c.G, c.B));
    }
    return img;
}

}  // namespace resgen
