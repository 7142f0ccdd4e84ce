// One decoder that writes straight into a bitmap (WebP, AVIF, TIFF, HEIF), chosen by DECODER at
// build time. Whatever the input, it refuses or hands over a bitmap within the pixel budget whose
// size and transparency the header reader agrees with, and a refusal leaves the target as it was.
#include DECODER_HEADER

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    huebench::TDecodedBitmap out;
    out.Bitmap.SetSize(1, 1, 0x12345678);
    const std::span<const std::uint8_t> bytes(data, size);
    if (huebench::DECODER(bytes, out, nullptr)) {
        const huebench::TBitmap32& b = out.Bitmap;
        if (b.Empty() || !huebench::PixelBudgetAllows(std::uint64_t(b.Width()), std::uint64_t(b.Height())))
            std::abort();
        // The header says the size the picture opens at.
        huebench::TImageInfo info;
        if (!huebench::INFO(bytes, info) || info.Width != b.Width() || info.Height != b.Height() ||
            info.HasAlpha != out.HasAlpha)
            std::abort();
    } else if (out.Bitmap.Width() != 1 || out.Bitmap.Height() != 1 || out.Bitmap.Pixel(0, 0) != 0x12345678) {
        std::abort();
    }
    return 0;
}
