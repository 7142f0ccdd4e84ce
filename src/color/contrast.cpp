#include "color/contrast.h"

#include "color/color_spaces.h"

#include <cmath>
#include <algorithm>
#include <charconv>

namespace huebench {

namespace {

struct TRgbUnit {
    double R, G, B;
};

TRgbUnit Over(TColor32 c, const TRgbUnit& below)
{
    const double a = AlphaComponent(c) / 255.0;
    return {RedComponent(c) / 255.0 * a + below.R * (1 - a), GreenComponent(c) / 255.0 * a + below.G * (1 - a),
            BlueComponent(c) / 255.0 * a + below.B * (1 - a)};
}

}  // namespace

double RelativeLuminance(double r, double g, double b)
{
    return 0.2126 * SrgbToLinear(r) + 0.7152 * SrgbToLinear(g) + 0.0722 * SrgbToLinear(b);
}

TContrast ContrastOf(TColor32 text, TColor32 background)
{
    const TRgbUnit bg = Over(background, {1, 1, 1});
    const TRgbUnit fg = Over(text, bg);
    const double l1 = RelativeLuminance(fg.R, fg.G, fg.B);
    const double l2 = RelativeLuminance(bg.R, bg.G, bg.B);
    TContrast c;
    c.Ratio = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    // The allowance takes a ratio that is a threshold in decimal but not in binary as reaching it.
    const double r = c.Ratio + 1e-9;
    c.AaNormal = r >= 4.5;
    c.AaLarge = r >= 3;
    c.AaaNormal = r >= 7;
    c.AaaLarge = r >= 4.5;
    return c;
}

std::string FormatContrastRatio(double ratio)
{
    // The same allowance keeps a ratio that is exactly 4.5 in decimal from showing as 4.49. The
    // text never depends on the locale.
    const double cut = std::floor(ratio * 100 + 1e-7) / 100;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, cut, std::chars_format::fixed, 2);
    return std::string(buf, ec == std::errc() ? end : buf) + ":1";
}

}  // namespace huebench
