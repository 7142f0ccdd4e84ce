#pragma once
// Windows BMP: the 32-bit top-down stream of the private clipboard format, and BMP files.
//
// Read: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE8 and RLE4, 16/32-bit bit fields of any width
// (with an alpha mask in V3 and later headers or BI_ALPHABITFIELDS), the OS/2 1.x and 2.x headers
// and every Windows header size, rows bottom-up or top-down, with the 14-byte file header or
// without it (a packed DIB, as clipboards hold it). Embedded JPEG/PNG and the OS/2-only
// compressions are refused as unsupported.
// Write: the 32-bit top-down stream, 24-bit files and 32-bit files with a V5 header and alpha mask.
#include "imaging/bitmap32.h"
#include "imaging/file_io.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace huebench {

class TBmpError : public std::runtime_error {
public:
    TBmpError(const std::string& what, bool unsupported) : std::runtime_error(what), Unsupported(unsupported)
    {
    }
    // True for a well-formed BMP of a variant this reader does not handle.
    bool Unsupported;
};

enum class TBmpFormat {
    Argb32TopDown,  // the clipboard stream: 40-byte header, BI_RGB, negative height, alpha as is
    Rgb24,          // 24-bit bottom-up, alpha dropped
    Argb32V5,       // 32-bit bottom-up, V5 header, BI_BITFIELDS with an alpha mask
};

struct TBmpInfo {
    int BitsPerPixel = 0;
    // The file declares an alpha channel (whatever the pixel values), or run-length codes skipped
    // pixels, which then read as transparent.
    bool HasAlpha = false;
    bool Indexed = false;           // palette pixels without transparency
    std::vector<TColor32> Palette;  // the entries of an indexed file, opaque
};

// True when data starts with a BMP file header.
bool IsBmp(std::span<const std::uint8_t> data);
// True when data starts with a plausible info header of a known size (a packed DIB).
bool IsDib(std::span<const std::uint8_t> data);

// Decodes a BMP file image or a packed DIB. Images above the pixel budget are refused before
// their pixel memory is taken. A 32-bit BI_RGB file whose alpha bytes are all 0 (the usual "unused"
// byte of such files) reads as opaque. Throws TBmpError; out of memory is std::bad_alloc.
TBitmap32 DecodeBmp(std::span<const std::uint8_t> data, TBmpInfo* info = nullptr);

// The reader of the clipboard stream: as DecodeBmp, but 32-bit BI_RGB pixels keep their alpha
// bytes exactly, also when all are 0.
TBitmap32 ReadBmpStream(std::span<const std::uint8_t> data);

// Encodes the whole bitmap; an empty one throws std::invalid_argument, one too large for the
// format's 32-bit sizes std::length_error.
std::vector<std::uint8_t> EncodeBmp(const TBitmap32& bmp, TBmpFormat format);
// The same file handed to sink in pieces of about 1 MiB (the header first, alone); throws as
// EncodeBmp does before the first piece.
void WriteBmp(const TBitmap32& bmp, TBmpFormat format, const TByteSink& sink);
// The clipboard stream: EncodeBmp(bmp, TBmpFormat::Argb32TopDown).
std::vector<std::uint8_t> WriteBmpStream(const TBitmap32& bmp);

// Files. Loading throws TBmpError for a bad file and std::runtime_error when it cannot be read;
// saving writes a temporary file beside path and renames it over path, so a failed save leaves
// any previous file as it was (std::runtime_error).
TBitmap32 LoadBmpFile(const std::string& path, TBmpInfo* info = nullptr);
void SaveBmpFile(const std::string& path, const TBitmap32& bmp, TBmpFormat format);

}  // namespace huebench
