#pragma once
// The 4x2 pattern the codec fixtures hold (tests/data/make-fixtures, make-format-fixtures) and
// how far a decoded pixel is from it.
#include "imaging/color32.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace huebench::test {

constexpr std::array<TColor32, 8> kPattern = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFFFFFF00, 0xFF336699,
};
// Same colours; yellow half transparent and #336699 fully transparent.
constexpr std::array<TColor32, 8> kAlphaPattern = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0x80FFFF00, 0x00336699,
};

inline int Channel(TColor32 c, int i)
{
    return int((c >> (8 * i)) & 0xFF);
}

// Largest difference over the four channels; fully transparent pixels compare by alpha only.
inline int Distance(TColor32 a, TColor32 b)
{
    if ((a >> 24) == 0 && (b >> 24) == 0)
        return 0;
    int d = 0;
    for (int i = 0; i < 4; ++i)
        d = std::max(d, std::abs(Channel(a, i) - Channel(b, i)));
    return d;
}

}  // namespace huebench::test
