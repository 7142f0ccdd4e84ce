#pragma once
// What every decoder hands over: the first image of a file as 32-bit ARGB pixels, plus what the
// file's own pixel format said about transparency.
#include "color/color_value.h"
#include "imaging/bitmap32.h"
#include "imaging/pixel_budget.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace huebench {

// The file's pixel layout as stored (before conversion to ARGB).
enum class TPixelFormat {
    Unknown,
    Gray,  // 1..16-bit gray
    GrayAlpha,
    Indexed,  // palette; Palette holds the entries the file declares
    Rgb,
    Rgba,  // any layout with an alpha channel (incl. BGRA, 16-bit, float with alpha)
    Cmyk,
    FloatRgb,  // PFM/HDR: floats mapped to 8 bits
    FloatRgba,
};

struct TImageRecord {
    int Width = 0;
    int Height = 0;
    TPixelFormat Format = TPixelFormat::Unknown;
    std::vector<TColor32> Palette;  // as many entries as the file declares, alpha in the high byte
    std::vector<TColor32> Pixels;   // Width * Height, row-major from the top, $AARRGGBB
};

// A decoder: false on anything it cannot read (truncated, corrupt, too large, unsupported variant).
using TDecodeFn = bool (*)(std::span<const std::uint8_t> data, TImageRecord& out);
// An encoder: the file's bytes, or an empty vector when it cannot write the image. withAlpha false
// writes opaque (24-bit) data and ignores the bitmap's alpha bytes.
using TEncodeFn = std::vector<std::uint8_t> (*)(const TBitmap32& image, bool withAlpha);
// Content sniffing: true when data starts like this format (must be cheap and never read past data).
using TSniffFn = bool (*)(std::span<const std::uint8_t> data);

}  // namespace huebench

namespace huebench {

// Told how far a long decode or encode has come (0..1); returning false stops it, which then fails.
// Called from the thread that does the work.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual bool Report(double done) = 0;
};

// A picture decoded straight into its final bitmap (rows from the top, $AARRGGBB, opaque pixels
// with alpha 255) and whether the file's format declares transparency.
struct TDecodedBitmap {
    TBitmap32 Bitmap;
    bool HasAlpha = false;
};

// A decoded bitmap in the record form: Rgba when it declares transparency, else Rgb.
bool DecodedToRecord(TDecodedBitmap&& decoded, TImageRecord& out);

// What a file's header says without its pixels: the size as it will open (orientation applied)
// and whether the format declares transparency.
struct TImageInfo {
    int Width = 0;
    int Height = 0;
    bool HasAlpha = false;
};

// A decoder that writes into the bitmap directly (one allocation of the final size). False on
// anything it cannot read or when progress asks it to stop; out is then unspecified.
using TDecodeBitmapFn = bool (*)(std::span<const std::uint8_t> data, TDecodedBitmap& out,
                                 TProgress* progress);
// Reads only the header; false when the header is unreadable or beyond the pixel budget.
using TReadInfoFn = bool (*)(std::span<const std::uint8_t> data, TImageInfo& out);

}  // namespace huebench
