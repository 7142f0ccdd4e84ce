/*
 * Decodes PCX images of 1 to 8 bits a pixel in up to four planes. ReadHeader does all the header
 * checks and serves both SniffPcx and DecodePcx. DecodePcx first looks for a palette at the end of
 * the data, then expands the scan lines into one buffer, picks a palette to suit the depth, and
 * only then builds the pixels. The bounds of that last step rest on the header checks.
 */
#include "codecs/fmt_pcx.h"

#include "codecs/fmt_reader.h"

#include <algorithm>
#include <vector>

namespace huebench {

namespace {

using fmt::TSpanReader;

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kVgaPaletteSize = 1 + 768;  // 0x0C marker + 256 RGB entries
constexpr std::uint8_t kVgaPaletteMarker = 0x0C;

// Has no default values, so its fields mean something only after ReadHeader has returned true.
struct TPcxHeader {
    std::uint8_t Version, Encoding, BitsPerPixel;
    int Width, Height;
    std::uint8_t EgaPalette[48];
    std::uint8_t Planes;
    std::uint16_t BytesPerLine;
};

bool ReadHeader(std::span<const std::uint8_t> data, TPcxHeader& h)
{
    TSpanReader r(data);
    if (r.U8() != 0x0A)
        return false;
    h.Version = r.U8();
    h.Encoding = r.U8();
    h.BitsPerPixel = r.U8();
    // The declarators are evaluated from left to right, so the reads follow the file order. Plain
    // int lets a reversed window give a negative size, which is refused below.
    int xmin = r.U16LE(), ymin = r.U16LE(), xmax = r.U16LE(), ymax = r.U16LE();
    r.Skip(4);  // resolution
    auto ega = r.Bytes(48);
    r.Skip(1);  // reserved
    h.Planes = r.U8();
    h.BytesPerLine = r.U16LE();
    // At least one byte must follow the header. The check also has to come before ega is indexed.
    if (!r.Ok() || data.size() <= kHeaderSize)
        return false;
    for (int i = 0; i < 48; ++i)
        h.EgaPalette[i] = ega[i];
    // Both corners belong to the image: 0 to 319 makes a width of 320.
    h.Width = xmax - xmin + 1;
    h.Height = ymax - ymin + 1;
    if (h.Version > 5 || h.Version == 1 || h.Encoding > 1 || h.Width <= 0 || h.Height <= 0)
        return false;
    const int bpp = h.BitsPerPixel, planes = h.Planes;
    const bool known = (bpp == 1 && planes >= 1 && planes <= 4) || (bpp == 2 && planes == 1) ||
                       (bpp == 4 && planes == 1) || (bpp == 8 && (planes == 1 || planes == 3 || planes == 4));
    // One plane's line must hold the full width, or the pixel loop would read past it. At 1 bit,
    // 10 pixels need two bytes: 1 * 8 is less than 10 and fails, 2 * 8 passes.
    return known && std::size_t(h.BytesPerLine) * 8 >= std::size_t(h.Width) * bpp;
}

}  // namespace

bool SniffPcx(std::span<const std::uint8_t> data)
{
    // The magic is a single byte, so the whole header is checked to avoid claiming other data.
    TPcxHeader h;
    return ReadHeader(data, h);
}

bool DecodePcx(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TPcxHeader h;
    if (!ReadHeader(data, h) || !PixelBudgetAllows(h.Width, h.Height))
        return false;

    // The 256-color palette trails the pixel data; the data must not run into it.
    std::size_t dataEnd = data.size();
    bool vgaPalette = false;
    // The marker is looked for exactly 769 bytes from the end, and only in 8-bit images of one
    // plane, the only kind that uses this palette.
    if (h.BitsPerPixel == 8 && h.Planes == 1 && data.size() >= kHeaderSize + kVgaPaletteSize &&
        data[data.size() - kVgaPaletteSize] == kVgaPaletteMarker) {
        vgaPalette = true;
        dataEnd -= kVgaPaletteSize;
    }

    // Scan lines are stored plane after plane; runs may cross line ends, so expand the whole stream.
    const std::size_t lineBytes = std::size_t(h.BytesPerLine) * h.Planes;
    const std::size_t total = lineBytes * std::size_t(h.Height);
    std::vector<std::uint8_t> raw;
    TSpanReader r(data.first(dataEnd), kHeaderSize);
    if (h.Encoding == 0) {
        auto bytes = r.Bytes(total);
        if (!r.Ok())
            return false;
        raw.assign(bytes.begin(), bytes.end());
    } else {
        if (total > r.Remaining() * 63)  // a run holds at most 63 bytes
            return false;
        raw.reserve(total);
        // Stops once all lines are filled; bytes left over in the data are ignored.
        while (raw.size() < total) {
            std::uint8_t b = r.U8();
            std::size_t n = 1;
            // With the top two bits set, the low six are a count and the next byte is the value:
            // 0xC5 0x20 gives five bytes of 0x20. A pixel byte of 0xC0 or more must therefore be
            // stored as a run itself, 0xC1 0xFF for a single 0xFF.
            if ((b & 0xC0) == 0xC0) {
                n = b & 0x3F;
                b = r.U8();
            }
            if (!r.Ok())
                return false;
            // The last run is cut at the end of the image so that raw has exactly total bytes. A
            // count of zero adds nothing.
            raw.insert(raw.end(), std::min(n, total - raw.size()), b);
        }
    }

    std::vector<TColor32> palette;
    const bool trueColor = h.BitsPerPixel == 8 && h.Planes >= 3;
    if (vgaPalette) {
        // Taken from data itself, because the reader's span was cut short of the palette.
        const std::uint8_t* p = data.data() + data.size() - 768;
        for (int i = 0; i < 256; ++i)
            palette.push_back(MakeColor32(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]));
    } else if (h.BitsPerPixel == 8 && h.Planes == 1) {
        for (int i = 0; i < 256; ++i)  // no palette: a gray ramp
            palette.push_back(MakeColor32(i, i, i));
    } else if (h.BitsPerPixel == 1 && h.Planes == 1) {
        palette = {MakeColor32(0, 0, 0), MakeColor32(255, 255, 255)};
    } else if (!trueColor) {
        // Bits times planes is at most 4 here, so there are at most 16 entries, just what the 48
        // header bytes hold. Three planes of 1 bit give 8.
        const int entries = 1 << (h.BitsPerPixel * h.Planes);
        for (int i = 0; i < entries; ++i)
            palette.push_back(
                MakeColor32(h.EgaPalette[i * 3], h.EgaPalette[i * 3 + 1], h.EgaPalette[i * 3 + 2]));
    }

    out.Width = h.Width;
    out.Height = h.Height;
    out.Pixels.assign(std::size_t(h.Width) * h.Height, 0);
    const std::size_t bpl = h.BytesPerLine;
    for (int y = 0; y < h.Height; ++y) {
        const std::uint8_t* line = raw.data() + std::size_t(y) * lineBytes;
        TColor32* dst = out.Pixels.data() + std::size_t(y) * h.Width;
        for (int x = 0; x < h.Width; ++x) {
            if (trueColor) {
                // The planes of a line lie bpl bytes apart, padding included, in the order red,
                // green, blue, alpha.
                std::uint8_t a = h.Planes == 4 ? line[3 * bpl + x] : 255;
                dst[x] = MakeColor32(line[x], line[bpl + x], line[2 * bpl + x], a);
                continue;
            }
            unsigned index = 0;
            if (h.Planes == 1) {
                const int bits = h.BitsPerPixel;
                // The leftmost pixel is in the highest bits. At 4 bits, pixel 3 starts at bit 12,
                // the low half of byte 1. The mask keeps the index within the palette.
                const std::size_t bit = std::size_t(x) * bits;
                index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            } else {
                // Each plane gives one bit of the index, plane 0 the lowest. Pixel 10 is bit 5 of
                // byte 1 in each plane; if it is set in planes 0 and 2, the index is 1 + 4 = 5.
                for (int p = 0; p < h.Planes; ++p)
                    index |= ((line[p * bpl + x / 8] >> (7 - x % 8)) & 1u) << p;
            }
            dst[x] = palette[index];
        }
    }
    out.Format = trueColor                          ? (h.Planes == 4 ? TPixelFormat::Rgba : TPixelFormat::Rgb)
                 : vgaPalette || h.BitsPerPixel < 8 ? TPixelFormat::Indexed
                                                    : TPixelFormat::Gray;
    // The palette can be moved out only now that the pixel loop is done with it. The other formats
    // get an empty one, which also clears what the record held before.
    out.Palette = out.Format == TPixelFormat::Indexed ? std::move(palette) : std::vector<TColor32>{};
    return true;
}

}  // namespace huebench
