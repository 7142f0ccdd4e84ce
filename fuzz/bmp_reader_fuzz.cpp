// The BMP reader on arbitrary bytes: it must refuse or decode, never crash, and what it decodes
// must survive every writer and read back unchanged.
#include "imaging/bmp.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace huebench;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        (void)ReadBmpStream(bytes);
    } catch (const TBmpError&) {
    }
    TBitmap32 bmp;
    TBmpInfo info;
    try {
        bmp = DecodeBmp(bytes, &info);
    } catch (const TBmpError&) {
        return 0;
    }
    if (bmp.Empty() || (info.HasAlpha && info.Indexed))
        std::abort();
    // The writers' round trips do not depend on the size; on huge pictures (a few bytes of RLE can
    // describe millions of pixels) they would only slow the fuzzer down.
    if (std::int64_t(bmp.Width()) * bmp.Height() > (1 << 18))
        return 0;
    if (ReadBmpStream(WriteBmpStream(bmp)) != bmp || DecodeBmp(EncodeBmp(bmp, TBmpFormat::Argb32V5)) != bmp)
        std::abort();
    TBitmap32 opaque = DecodeBmp(EncodeBmp(bmp, TBmpFormat::Rgb24));
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (opaque.Pixel(x, y) != (bmp.Pixel(x, y) | 0xFF000000u))
                std::abort();
    return 0;
}
