#pragma once
// The colour maps and the hue bar, computed per pixel from what each shows. The HSV maps go
// through the same integer HSV quantisation the colour page uses, so the pixel under the map
// cursor is the colour that picking that point gives.
#include <QImage>
#include <cmath>
#include <cstdint>

namespace resgen {

struct Rgb {
    int R, G, B;
};

// HSV (0-359, 0-100, 0-100) to channels, rounding halves to even as the colour page does.
inline Rgb HsvToRgb(int h, int s, int v)
{
    const int i = h / 60;
    const int f = h % 60;
    const double p = double((100 - s) * v) / 100.0;
    const double a = (double(v) - p) * double(f) / 60.0;
    const double rise = a + p;
    const double fall = double(v) - a;
    double r = 0, g = 0, b = 0;
    switch (i) {
    case 0: r = v, g = rise, b = p; break;
    case 1: r = fall, g = v, b = p; break;
    case 2: r = p, g = v, b = rise; break;
    case 3: r = p, g = fall, b = v; break;
    case 4: r = rise, g = p, b = v; break;
    default: r = v, g = p, b = fall; break;
    }
    auto ch = [](double x) { return int(std::nearbyint(255.0L * (long double)x / 100.0L)); };
    return {ch(r), ch(g), ch(b)};
}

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

// Hue across and value down at full saturation.
inline QImage SaturationMap()
{
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const Rgb c = HsvToRgb(HueAtColumn(x), 100, PercentFromTop(y));
            img.setPixel(x, y, qRgb(c.R, c.G, c.B));
        }
    return img;
}

// Saturation 0: the grey of each row's value, the same in every column.
inline QImage SaturationBackgroundMap()
{
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        const Rgb c = HsvToRgb(0, 0, PercentFromTop(y));
        for (int x = 0; x < 256; ++x)
            img.setPixel(x, y, qRgb(c.R, c.G, c.B));
    }
    return img;
}

// Hue across and saturation down (full at the top) at full value.
inline QImage BrightnessMap()
{
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const Rgb c = HsvToRgb(HueAtColumn(x), PercentFromTop(y), 100);
            img.setPixel(x, y, qRgb(c.R, c.G, c.B));
        }
    return img;
}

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
        const Rgb c = HsvToRgb(RoundRatio(255 - y, 359, 255), 100, 100);
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, qRgb(c.R, c.G, c.B));
    }
    return img;
}

}  // namespace resgen
