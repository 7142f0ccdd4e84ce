/*
 * Reads TIFF bytes held in memory into an upright 32-bit bitmap, or just into a size and an alpha
 * flag, through libtiff's RGBA interface. Both readers check the signature, fetch the library's
 * function table and call Begin, which opens the file over a TMemoryFile cursor, checks the size
 * and starts the RGBA reader. DecodeTiff then converts libtiff's pixel layout in place and turns
 * the result, while ReadTiffInfo stops before decoding pixels. The TMemoryFile must outlive the
 * TIFF handle, and the RGBA reader must end before that handle closes.
 */
#include "codecs/tiff_reader.h"

#include "codecs/fmt_reader.h"
#include "codecs/lazy_library.h"
#include "imaging/operations.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <tiffio.h>

namespace huebench {

bool SniffTiff(std::span<const std::uint8_t> data)
{
    // The length is given because each signature holds a NUL, which would end it early as a C
    // string.
    return fmt::StartsWith(data, "II*\0", 4) || fmt::StartsWith(data, "MM\0*", 4) ||
           fmt::StartsWith(data, "II+\0", 4) || fmt::StartsWith(data, "MM\0+", 4);
}

namespace {

// clang-format off
#define HUEBENCH_TIFF_FUNCTIONS(X)                                                                \
    X(TIFFOpenOptionsAlloc) X(TIFFOpenOptionsFree) X(TIFFOpenOptionsSetErrorHandlerExtR)          \
    X(TIFFOpenOptionsSetWarningHandlerExtR) X(TIFFOpenOptionsSetMaxSingleMemAlloc)                \
    X(TIFFClientOpenExt) X(TIFFClose) X(TIFFGetField) X(TIFFGetFieldDefaulted) X(TIFFRGBAImageOK) \
    X(TIFFRGBAImageBegin) X(TIFFRGBAImageGet) X(TIFFRGBAImageEnd)
// clang-format on
HUEBENCH_LAZY_LIBRARY(TTiff, HUEBENCH_SONAME_TIFF, HUEBENCH_TIFF_FUNCTIONS)

// The file's bytes behind libtiff's client interface.
struct TMemoryFile {
    std::span<const std::uint8_t> Data;
    // May lie past the end after a seek; ReadProc then returns 0.
    std::uint64_t Pos = 0;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<TMemoryFile*>(h);
    // Testing Pos first keeps the unsigned subtraction below from wrapping. With 100 bytes and Pos
    // at 90, a request for 20 copies 10, and the next one gets 0.
    if (size <= 0 || f->Pos >= f->Data.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(std::uint64_t(size), f->Data.size() - f->Pos);
    std::memcpy(buf, f->Data.data() + f->Pos, n);
    f->Pos += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<TMemoryFile*>(h);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = f->Pos;
    else if (whence == SEEK_END)
        base = f->Data.size();
    // Both operands are unsigned, so a sum below the base means overflow; the seek then fails and
    // Pos stays where it was.
    const std::uint64_t pos = base + off;
    if (pos < base)  // wrapped
        return toff_t(-1);
    f->Pos = pos;
    return pos;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return static_cast<TMemoryFile*>(h)->Data.size();
}

int MapProc(thandle_t h, void** base, toff_t* size)
{
    // The mapping is the caller's own buffer, so UnmapProc has nothing to release. The const cast
    // is there for libtiff's signature.
    auto* f = static_cast<TMemoryFile*>(h);
    *base = const_cast<std::uint8_t*>(f->Data.data());
    *size = f->Data.size();
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages are for developers; a file it cannot read is simply refused.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list)
{
    // Nonzero tells libtiff that the message is dealt with, so its process-wide handler is not
    // called as well.
    return 1;
}

// The Orientation tag (the same values as EXIF's): how the stored rows turn upright.
void ApplyOrientation(TBitmap32& bitmap, int orientation)
{
    // In 5 and 7 the order counts: flipping horizontally before the rotation would turn the result
    // of 5 into that of 7. 1 and unknown values leave the rows alone.
    switch (orientation) {
    case 2:
        FlipHorz(bitmap);
        break;
    case 3:
        FlipHorz(bitmap);
        FlipVert(bitmap);
        break;
    case 4:
        FlipVert(bitmap);
        break;
    case 5:
        Rotate90(bitmap);
        FlipHorz(bitmap);
        break;
    case 6:
        Rotate90(bitmap);
        break;
    case 7:
        Rotate90(bitmap);
        FlipVert(bitmap);
        break;
    case 8:
        Rotate90CounterClockwise(bitmap);
        break;
    default:
        break;
    }
}

using TTiffPtr = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

// The file's first directory, quiet on errors.
TTiffPtr Open(const TTiff& tiff, TMemoryFile& file)
{
    // Needed during the open call alone, so the options are freed on return.
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
        tiff.TIFFOpenOptionsAlloc(), tiff.TIFFOpenOptionsFree);
    if (!options)
        return TTiffPtr(nullptr, tiff.TIFFClose);
    tiff.TIFFOpenOptionsSetErrorHandlerExtR(options.get(), QuietHandler, nullptr);
    tiff.TIFFOpenOptionsSetWarningHandlerExtR(options.get(), QuietHandler, nullptr);
    // No strip or table of a file that fits the pixel budget needs more.
    tiff.TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(256) << 20);
    // The "m" in the mode turns memory mapping off, so libtiff reads through ReadProc and
    // SeekProc. It keeps the address of file as its handle.
    return TTiffPtr(tiff.TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                           SizeProc, MapProc, UnmapProc, options.get()),
                    tiff.TIFFClose);
}

// The first directory's size (within the pixel budget) and orientation, and the RGBA reader
// begun on it; null when the file cannot be read that way.
TTiffPtr Begin(const TTiff& tiff, TMemoryFile& file, std::uint32_t& width, std::uint32_t& height,
               std::uint16_t& orientation, TIFFRGBAImage& img)
{
    TTiffPtr tif = Open(tiff, file);
    // Both sides are required, and the budget is checked before anything is allocated for the
    // pixels.
    if (!tif || !tiff.TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !tiff.TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) || !PixelBudgetAllows(width, height))
        return TTiffPtr(nullptr, tiff.TIFFClose);
    orientation = ORIENTATION_TOPLEFT;
    tiff.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    char message[1024];
    // The 1 makes libtiff stop at the first read error instead of going on with a partly filled
    // image. On success the caller owes a TIFFRGBAImageEnd.
    if (!tiff.TIFFRGBAImageOK(tif.get(), message) || !tiff.TIFFRGBAImageBegin(&img, tif.get(), 1, message))
        return TTiffPtr(nullptr, tiff.TIFFClose);
    return tif;
}

}  // namespace

bool ReadTiffInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    const TTiff* tiff = SniffTiff(data) ? TTiff::Get() : nullptr;
    if (!tiff)
        return false;
    TMemoryFile file{data};
    std::uint32_t width = 0, height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFRGBAImage img;
    const TTiffPtr tif = Begin(*tiff, file, width, height, orientation, img);
    if (!tif)
        return false;
    const bool alpha = img.alpha != 0;
    tiff->TIFFRGBAImageEnd(&img);
    // Orientations 5 to 8 swap the sides, so a stored 400x300 image with orientation 6 is reported
    // as 300x400, the size DecodeTiff delivers.
    const bool turned = orientation >= 5 && orientation <= 8;
    out = {int(turned ? height : width), int(turned ? width : height), alpha};
    return true;
}

bool DecodeTiff(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    const TTiff* tiff = SniffTiff(data) ? TTiff::Get() : nullptr;
    if (!tiff)
        return false;
    TMemoryFile file{data};
    std::uint32_t width = 0, height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFRGBAImage img;
    const TTiffPtr tif = Begin(*tiff, file, width, height, orientation, img);
    if (!tif)
        return false;
    // Declared after tif and therefore destroyed before it, on the failure return too.
    const std::unique_ptr<TIFFRGBAImage, decltype(&TIFFRGBAImageEnd)> end(&img, tiff->TIFFRGBAImageEnd);
    // The stored rows as they are, from the top; the orientation is applied afterwards, since
    // libtiff's own handling leaves the transposed orientations (5 to 8) untransposed.
    img.orientation = ORIENTATION_TOPLEFT;
    img.req_orientation = ORIENTATION_TOPLEFT;
    TBitmap32 bitmap;
    // No clearing is needed: libtiff writes into this memory directly, and if it fails the bitmap
    // is dropped.
    bitmap.SetSizeUninitialized(int(width), int(height));
    auto* raster = reinterpret_cast<std::uint32_t*>(bitmap.Bits());
    if (!tiff->TIFFRGBAImageGet(&img, raster, width, height))
        return false;

    // libtiff packs A B G R from the high byte and hands alpha premultiplied.
    const std::size_t n = std::size_t(width) * height;
    // Swaps red and blue and undoes the premultiplication. 0x80402010 has a 128, r 16, g 32, b 64;
    // dividing by alpha gives 32, 64, 128, stored as 0x80204080.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = raster[i];
        const std::uint32_t a = p >> 24;
        std::uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        if (a != 255 && img.alpha) {
            // Avoids a division by zero; a fully transparent pixel has no colour left to recover.
            if (a == 0) {
                r = g = b = 0;
            } else {
                // Adding a / 2 rounds to nearest, and the cap holds a channel larger than its
                // alpha to 255 so that it cannot spill into the next byte.
                r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
            }
        }
        raster[i] = (img.alpha ? a << 24 : 0xFF000000u) | r << 16 | g << 8 | b;
    }
    // Comes after the loop and works on the whole bitmap, whose sides may be swapped from here on.
    ApplyOrientation(bitmap, orientation);
    out.HasAlpha = img.alpha != 0;
    out.Bitmap = std::move(bitmap);
    if (progress)
        progress->Report(1.0);
    return true;
}

}  // namespace huebench
