#pragma once
// The EXIF orientation tag: how a camera's stored pixels turn upright. Readers apply it on load so
// that photos open the way every viewer shows them.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

// The Orientation tag (1..8) of IFD0 in an EXIF TIFF structure, or 1 when absent or unreadable.
int ExifOrientation(std::span<const std::uint8_t> tiff);
// The orientation from a JPEG's APP1 "Exif" segment, 1 when it has none.
int JpegExifOrientation(std::span<const std::uint8_t> jpeg);
// The orientation from a PNG's eXIf chunk, 1 when it has none.
int PngExifOrientation(std::span<const std::uint8_t> png);

// Turns the record's pixels upright: mirrors and quarter turns as orientation 2..8 asks (5 to 8
// swap width and height); 1 and unknown values leave it as it is.
void ApplyExifOrientation(TImageRecord& record, int orientation);
void ApplyExifOrientation(TBitmap32& bitmap, int orientation);

}  // namespace huebench
