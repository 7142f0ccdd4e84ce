/*
 * Builds a synthetic picture pixel by pixel from sine waves, a disc, a checkerboard and
 * pseudo-random noise, with no input but the size and the alpha switch. The noise state runs on
 * from pixel to pixel, so the order of the loops is part of the result.
 */
#pragma once
// The benchmark picture: 4000 x 3000, photo-like (smooth gradients, texture, hard edges), made
// the same every time so every tool sees the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/bitmap32.h"

namespace huebench::bench {

inline TBitmap32 MakeBenchImage(int w = 4000, int h = 3000, bool translucent = false)
{
    TBitmap32 bmp(w, h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        TColor32* row = bmp.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps here by design; the top five bits give 0 to 31, so the
            // noise runs from -16 to 15.
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27) - 16;
            const double fx = double(x) / w, fy = double(y) / h;
            const bool disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < (h / 4) * (h / 4);
            // Clamping comes before the narrowing: -20 becomes 0 instead of wrapping to 236.
            auto ch = [&](double v) { return std::uint8_t(std::clamp(int(v) + noise, 0, 255)); };
            const double wave = 60 * std::sin(fx * 40 + std::sin(fy * 9) * 3);
            const std::uint8_t r = disc ? ch(230 - 40 * fy) : ch(40 + 150 * fx + wave);
            const std::uint8_t g = disc ? ch(60 + 30 * fx) : ch(200 - 140 * fy + wave / 2);
            const std::uint8_t b = (x / 250 + y / 250) % 2 ? ch(90 + 100 * fy) : ch(160 - wave);
            const std::uint8_t a = translucent ? std::uint8_t(255 * (0.5 + 0.5 * std::sin(fx * 6) * std::cos(fy * 4))) : 255;
            row[x] = MakeColor32(r, g, b, a);
        }
    }
    return bmp;
}

}  // namespace huebench::bench
