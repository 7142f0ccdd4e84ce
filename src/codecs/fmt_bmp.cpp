/*
 * Adapts the BMP code of the imaging part to the codec interface. Decoding turns its exceptions
 * into false and copies the bitmap into a record; encoding picks the file format from the alpha
 * flag, either into a vector or piece by piece into a sink.
 */
#include "codecs/fmt_bmp.h"

#include "imaging/bmp.h"

#include <new>

namespace huebench {

bool SniffBmp(std::span<const std::uint8_t> data)
{
    return IsBmp(data) || IsDib(data);
}

bool DecodeBmp(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffBmp(data))
        return false;
    TBmpInfo info;
    TBitmap32 bmp;
    try {
        // The second argument selects the other overload, the one that throws. out is still
        // untouched if it does.
        bmp = DecodeBmp(data, &info);
    } catch (const TBmpError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.Width = bmp.Width();
    out.Height = bmp.Height();
    out.Pixels.assign(bmp.Bits(), bmp.Bits() + std::size_t(bmp.Width()) * std::size_t(bmp.Height()));
    out.Palette.clear();
    // Alpha wins over the palette: an indexed picture with alpha is recorded as Rgba and its
    // palette dropped.
    if (info.HasAlpha) {
        out.Format = TPixelFormat::Rgba;
    } else if (info.Indexed) {
        out.Format = TPixelFormat::Indexed;
        out.Palette = info.Palette;
    } else {
        out.Format = TPixelFormat::Rgb;
    }
    return true;
}

namespace {

TBmpFormat FileFormat(bool withAlpha)
{
    return withAlpha ? TBmpFormat::Argb32V5 : TBmpFormat::Rgb24;
}

}  // namespace

// Keeps the file size within 32 bits: 30000x30000 needs at most 3,600,000,138 bytes and fits. The
// factors are widened first so the product cannot wrap.
bool BmpEncodable(const TBitmap32& image)
{
    // 138 bytes: the file header and the largest info header; rows take at most 4 bytes a pixel.
    return !image.Empty() && PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())) &&
           std::uint64_t(image.Width()) * std::uint64_t(image.Height()) * 4 + 138 <= 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& image, bool withAlpha)
{
    if (!BmpEncodable(image))
        return {};
    return EncodeBmp(image, FileFormat(withAlpha));
}

void StreamBmp(const TBitmap32& image, bool withAlpha, const TByteSink& sink)
{
    WriteBmp(image, FileFormat(withAlpha), sink);
}

}  // namespace huebench
