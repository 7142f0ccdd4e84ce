// The WebP and AVIF writers on any picture: the first two bytes give the size (1..48 each), the
// third the quality and the choices (bit 0 alpha, bit 1 AVIF instead of WebP, bit 2 lossless
// WebP), the rest are BGRA pixels repeated to fill the picture. The file must read back at the
// same size with the alpha asked for; a lossless WebP must come back exactly.
#include "codecs/avif_codec.h"
#include "codecs/webp_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace huebench;

static void Check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    const int w = 1 + data[0] % 48, h = 1 + data[1] % 48;
    const bool alpha = data[2] & 1, avif = data[2] & 2, lossless = data[2] & 4;
    const int quality = 1 + data[3] % 100;
    const std::size_t n = (size - 4) / 4;
    if (n == 0)
        return 0;
    TBitmap32 image(w, h);
    for (int i = 0; i < w * h; ++i)
        std::memcpy(&image.Bits()[i], data + 4 + std::size_t(i) % n * 4, 4);

    const auto file = avif ? EncodeAvif(image, alpha, quality) : EncodeWebp(image, alpha, quality, lossless);
    Check(!file.empty());
    TDecodedBitmap decoded;
    Check(avif ? DecodeAvif(file, decoded, nullptr) : DecodeWebp(file, decoded, nullptr));
    const TBitmap32& back = decoded.Bitmap;
    Check(back.Width() == w && back.Height() == h && decoded.HasAlpha == alpha);
    if (!avif && lossless) {
        for (int i = 0; i < w * h; ++i)
            Check(back.Bits()[i] == (alpha ? image.Bits()[i] : image.Bits()[i] | 0xFF000000u));
    }
    if (!alpha)
        Check(std::all_of(back.Bits(), back.Bits() + w * h, [](TColor32 c) { return c >> 24 == 255; }));
    return 0;
}
