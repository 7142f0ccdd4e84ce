/*
 * Turns a decoded bitmap into a record by copying its pixels into the vector, refusing an empty
 * bitmap before out is touched.
 */
#include "codecs/image_record.h"

namespace huebench {

bool DecodedToRecord(TDecodedBitmap&& decoded, TImageRecord& out)
{
    const TBitmap32& b = decoded.Bitmap;
    if (b.Empty())
        return false;
    out.Width = b.Width();
    out.Height = b.Height();
    out.Format = decoded.HasAlpha ? TPixelFormat::Rgba : TPixelFormat::Rgb;
    out.Palette.clear();
    out.Pixels.assign(b.Bits(), b.Bits() + std::size_t(b.Width()) * std::size_t(b.Height()));
    return true;
}

}  // namespace huebench
