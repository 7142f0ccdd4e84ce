// The whole load path: format by content, decode, conversion, and for small images every writer.
#include "codecs/image_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    huebench::TLoadedImage image;
    if (!huebench::LoadImageFromMemory(std::span<const std::uint8_t>(data, size), image))
        return 0;
    if (image.Bitmap.Empty() || !image.Format)
        std::abort();
    if (std::size_t(image.Bitmap.Width()) * std::size_t(image.Bitmap.Height()) <= 64 * 64)
        for (const huebench::TFormatInfo& f : huebench::ImageFormats())
            if (f.CanWrite())
                huebench::EncodeImage(f, image.Bitmap, image.HasAlpha, {});
    return 0;
}
