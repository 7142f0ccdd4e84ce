// The GIF writer on any picture: the first two bytes give the size (1..64 each), the third picks
// dithering, the rest are RGB triples (repeated to fill the picture). The written file must read
// back at the same size, and a picture of 256 colours or fewer must come back exactly.
#include "codecs/gif_writer.h"
#include "codecs/library_codecs.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace huebench;

static void Check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    const bool dither = data[2] & 1;
    const std::span<const std::uint8_t> rgb(data + 3, (size - 3) / 3 * 3);
    TBitmap32 image(w, h);
    std::size_t at = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            image.SetPixel(x, y, MakeColor32(rgb[at], rgb[at + 1], rgb[at + 2]));
            at = (at + 3) % rgb.size();
        }

    const std::vector<std::uint8_t> file = EncodeGif(image, dither);
    Check(!file.empty());
    TImageRecord back;
    Check(DecodeGif(file, back));
    Check(back.Width == w && back.Height == h);
    std::vector<TColor32> palette;
    std::vector<std::uint8_t> indexes;
    if (ExactPalette(image, palette, indexes))
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Check((back.Pixels[std::size_t(y) * w + x] | 0xFF000000u) ==
                      (image.Pixel(x, y) | 0xFF000000u));
    return 0;
}
