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

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& image, bool withAlpha)
{
    if (!PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    return EncodeBmp(image, withAlpha ? TBmpFormat::Argb32V5 : TBmpFormat::Rgb24);
}

}  // namespace huebench
