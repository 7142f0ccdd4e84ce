/*
 * Turns the bytes of a TGA file into an image record, and a bitmap back into such bytes. Reading
 * parses the fixed header, rejects field values that do not fit together, then goes through id,
 * color map and pixel stream in file order. The stream is first expanded to plain bytes, then each
 * pixel is colored and put at its place for the stored origin. Alpha is corrected last, because
 * that depends on whether any pixel of the whole image had a nonzero alpha.
 */
#include "codecs/fmt_tga.h"

#include "codecs/fmt_reader.h"

#include <cstring>

namespace huebench {
using fmt::TSpanReader;

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kFooterSize = 26;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // followed by '\0'
constexpr std::size_t kExtensionAreaSize = 495;
constexpr std::size_t kAttributesTypeOffset = 494;

struct TTgaHeader {
    std::uint8_t IdLength, ColorMapType, ImageType;
    std::uint16_t MapFirst, MapLength;
    std::uint8_t MapEntryBits;
    std::uint16_t Width, Height;
    std::uint8_t PixelBits, Descriptor;

    // The RLE types are the raw ones plus 8, so 10 & 7 gives 2, the same base type as raw
    // true-color.
    bool Rle() const { return ImageType >= 9; }
    int BaseType() const { return ImageType & 7; }  // 1 mapped, 2 true-color, 3 gray
    int AlphaBits() const { return Descriptor & 0x0F; }
    bool TopDown() const { return Descriptor & 0x20; }
    bool RightToLeft() const { return Descriptor & 0x10; }
    std::size_t MapBytes() const
    {
        // Entry bits round up to whole bytes: 256 entries of 15 bits take 256 * 2 = 512 bytes.
        return ColorMapType ? std::size_t(MapLength) * ((MapEntryBits + 7) / 8) : 0;
    }
};

bool ReadHeader(std::span<const std::uint8_t> data, TTgaHeader& h)
{
    TSpanReader r(data);
    h.IdLength = r.U8();
    h.ColorMapType = r.U8();
    h.ImageType = r.U8();
    h.MapFirst = r.U16LE();
    h.MapLength = r.U16LE();
    h.MapEntryBits = r.U8();
    r.Skip(4);  // x and y origin: screen placement only
    h.Width = r.U16LE();
    h.Height = r.U16LE();
    h.PixelBits = r.U8();
    h.Descriptor = r.U8();
    return r.Ok();
}

bool ValidMapEntryBits(int bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The later steps rely on these tests: a nonzero width for the division into rows, an entry size
// that ReadColor knows, and a pixel size that fits the image type.
bool HeaderIsSane(const TTgaHeader& h, std::size_t fileSize)
{
    if (h.ColorMapType > 1 || h.Width == 0 || h.Height == 0 || (h.Descriptor & 0xC0))
        return false;
    if (h.ColorMapType == 1 && (!ValidMapEntryBits(h.MapEntryBits) || h.MapLength == 0))
        return false;
    switch (h.ImageType) {
    case 1:
    case 9:
        if (h.ColorMapType != 1 || (h.PixelBits != 8 && h.PixelBits != 16))
            return false;
        break;
    case 2:
    case 10:
        if (h.PixelBits != 15 && h.PixelBits != 16 && h.PixelBits != 24 && h.PixelBits != 32)
            return false;
        break;
    case 3:
    case 11:
        if (h.PixelBits != 8 && h.PixelBits != 16)
            return false;
        break;
    default:
        return false;
    }
    if (h.AlphaBits() > 8)
        return false;
    // Strictly less, so that at least one byte is left for pixels after header, id and map.
    return kHeaderSize + h.IdLength + h.MapBytes() < fileSize;
}

TColor32 From16(std::uint16_t v, bool useAttributeBit)
{
    // Repeating the top three bits in the low ones spreads 0..31 over 0..255: 31 becomes 248 | 7 =
    // 255 and 16 becomes 128 | 4 = 132.
    auto c5 = [](int x) { return std::uint8_t((x << 3) | (x >> 2)); };
    std::uint8_t a = useAttributeBit ? ((v & 0x8000) ? 255 : 0) : 255;
    return MakeColor32(c5((v >> 10) & 31), c5((v >> 5) & 31), c5(v & 31), a);
}

// A color-map entry or true-color pixel stored little-endian BGR(A).
TColor32 ReadColor(const std::uint8_t* p, int bits, bool attributeAlpha)
{
    // attributeAlpha matters for 16-bit colors alone. The 32-bit case hands back the fourth byte
    // as stored, so a caller that does not want it has to set the alpha to 255 itself, as
    // DecodeTga does.
    switch (bits) {
    case 15:
    case 16:
        return From16(std::uint16_t(p[0] | (p[1] << 8)), bits == 16 && attributeAlpha);
    case 24:
        return MakeColor32(p[2], p[1], p[0]);
    default:
        return MakeColor32(p[2], p[1], p[0], p[3]);
    }
}

// Expands the (possibly RLE) pixel stream into exactly count * bpp bytes.
bool ReadPixelStream(TSpanReader& r, bool rle, std::size_t count, std::size_t bpp,
                     std::vector<std::uint8_t>& out)
{
    std::size_t total = count * bpp;
    if (!rle) {
        auto bytes = r.Bytes(total);
        if (!r.Ok())
            return false;
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    // A packet of at least two bytes gives at most 128 pixels: refuse a stream far too short
    // before reserving memory for it.
    if (count > r.Remaining() / 2 * 128 + 128)
        return false;
    out.clear();
    out.reserve(total);
    while (out.size() < total) {
        std::uint8_t head = r.U8();
        std::size_t n = std::size_t(head & 0x7F) + 1;
        // A packet may run across the end of a row, but not past the end of the image. As n is at
        // least 1, each round that goes on adds at least one pixel, so the loop ends.
        if (out.size() + n * bpp > total)
            return false;
        if (head & 0x80) {
            auto px = r.Bytes(bpp);
            if (!r.Ok())
                return false;
            for (std::size_t i = 0; i < n; ++i)
                out.insert(out.end(), px.begin(), px.end());
        } else {
            auto px = r.Bytes(n * bpp);
            if (!r.Ok())
                return false;
            out.insert(out.end(), px.begin(), px.end());
        }
    }
    return true;
}

// What the optional extension area says about the alpha channel: -1 when absent,
// else its attributes type (0 none, 1 and 2 undefined, 3 straight alpha, 4 premultiplied).
int ExtensionAttributesType(std::span<const std::uint8_t> data)
{
    if (data.size() < kHeaderSize + kFooterSize)
        return -1;
    auto footer = data.subspan(data.size() - kFooterSize);
    if (std::memcmp(footer.data() + 8, kFooterSignature, sizeof kFooterSignature) != 0)
        return -1;
    TSpanReader r(footer);
    std::size_t ext = r.U32LE();
    // The order matters, as the subtraction is unsigned: ext is known to lie at or before the
    // footer when the room between them is measured. The attributes byte at ext + 494 is then
    // inside the data.
    if (ext < kHeaderSize || ext > data.size() - kFooterSize ||
        data.size() - kFooterSize - ext < kExtensionAreaSize)
        return -1;
    if ((data[ext] | (data[ext + 1] << 8)) != kExtensionAreaSize)
        return -1;
    return data[ext + kAttributesTypeOffset];
}

}  // namespace

bool SniffTga(std::span<const std::uint8_t> data)
{
    TTgaHeader h;
    return ReadHeader(data, h) && HeaderIsSane(h, data.size());
}

bool DecodeTga(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TTgaHeader h;
    if (!ReadHeader(data, h) || !HeaderIsSane(h, data.size()) || !PixelBudgetAllows(h.Width, h.Height))
        return false;

    // Alpha: the descriptor's alpha bits say there is a channel; a TGA 2.0 extension area can
    // overrule that (types 0-2 mean "ignore the fourth byte").
    int attributes = ExtensionAttributesType(data);
    // 32-bit true-color and 16-bit gray count as having alpha even when the descriptor says 0
    // bits. A missing extension area gives -1 and leaves this guess alone.
    bool alpha = h.AlphaBits() > 0 || (h.PixelBits == 32 && h.BaseType() == 2) ||
                 (h.PixelBits == 16 && h.BaseType() == 3);
    if (attributes >= 0 && attributes <= 2)
        alpha = false;
    bool premultiplied = attributes == 4;

    TSpanReader r(data, kHeaderSize + h.IdLength);
    std::vector<TColor32> palette;
    // A true-color or gray file may hold a map as well. It is read all the same, because that
    // moves the reader on to the pixels; its palette is then dropped.
    if (h.ColorMapType == 1) {
        std::size_t entryBytes = (h.MapEntryBits + 7) / 8;
        auto map = r.Bytes(h.MapBytes());
        if (!r.Ok())
            return false;
        // The top bit of a 16-bit map entry is not transparency: writers leave anything there,
        // and other readers ignore it.
        const bool mapAlpha = alpha && h.MapEntryBits == 32;
        for (std::size_t i = 0; i < h.MapLength; ++i)
            palette.push_back(ReadColor(map.data() + i * entryBytes, h.MapEntryBits, mapAlpha) |
                              (mapAlpha ? 0 : 0xFF000000u));
    }

    std::size_t count = std::size_t(h.Width) * h.Height;
    std::size_t bpp = (h.PixelBits + 7) / 8;
    std::vector<std::uint8_t> raw;
    if (!ReadPixelStream(r, h.Rle(), count, bpp, raw))
        return false;

    out.Width = h.Width;
    out.Height = h.Height;
    out.Palette.clear();
    out.Pixels.assign(count, 0);
    bool anyAlpha = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = raw.data() + i * bpp;
        TColor32 c;
        switch (h.BaseType()) {
        case 1: {
            std::size_t index = bpp == 1 ? p[0] : std::size_t(p[0] | (p[1] << 8));
            // MapFirst is the index of the first stored entry: with MapFirst 16 and 4 entries, 16
            // to 19 are valid and lead to palette 0 to 3. The lower bound is tested first, since
            // the unsigned subtraction would wrap.
            if (index < h.MapFirst || index - h.MapFirst >= palette.size())
                return false;
            c = palette[index - h.MapFirst];
            break;
        }
        case 2:
            c = ReadColor(p, h.PixelBits, alpha);
            if (!alpha)
                c |= 0xFF000000u;
            break;
        default:
            c = MakeColor32(p[0], p[0], p[0], bpp == 2 && alpha ? p[1] : 255);
            break;
        }
        anyAlpha |= (c >> 24) != 0;
        // i counts in stored order. In a bottom-up, left-to-right image 4 wide and 3 high, i = 1
        // is row 0, column 1 of the file and lands in row 2, at Pixels[9].
        std::size_t row = i / h.Width, col = i % h.Width;
        if (!h.TopDown())
            row = h.Height - 1 - row;
        if (h.RightToLeft())
            col = h.Width - 1 - col;
        out.Pixels[row * h.Width + col] = c;
    }

    // Many writers leave the fourth byte zero without saying so; an image that would be wholly
    // invisible is read as opaque instead.
    if (alpha && !anyAlpha && attributes != 3 && attributes != 4) {
        alpha = false;
        for (auto& c : out.Pixels)
            c |= 0xFF000000u;
        // FormatHasAlpha judges an indexed image by its palette, so the palette has to turn opaque
        // together with the pixels.
        for (auto& c : palette)
            c |= 0xFF000000u;
    }
    if (alpha && premultiplied) {
        for (auto& c : out.Pixels) {
            unsigned a = c >> 24;
            if (a == 0 || a == 255)
                continue;
            // Divides the alpha back out with rounding: v = 64 at a = 128 gives (16320 + 64) / 128
            // = 128. A v above a would exceed 255 and is held there.
            auto un = [a](unsigned v) { return std::uint8_t(v >= a ? 255 : (v * 255 + a / 2) / a); };
            c = MakeColor32(un((c >> 16) & 255), un((c >> 8) & 255), un(c & 255), std::uint8_t(a));
        }
    }

    switch (h.BaseType()) {
    case 1:
        out.Format = TPixelFormat::Indexed;
        out.Palette = std::move(palette);
        break;
    case 2:
        out.Format = alpha ? TPixelFormat::Rgba : TPixelFormat::Rgb;
        break;
    default:
        out.Format = alpha && bpp == 2 ? TPixelFormat::GrayAlpha : TPixelFormat::Gray;
        break;
    }
    return true;
}

std::vector<std::uint8_t> EncodeTga(const TBitmap32& bitmap, bool withAlpha)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    // The header stores each side in 16 bits. An empty or larger bitmap gives an empty vector,
    // which a caller has to take as failure.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF)
        return {};
    const std::size_t bpp = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + std::size_t(w) * h * bpp);
    const std::uint8_t header[kHeaderSize] = {
        0,
        0,
        2,  // no id, no color map, uncompressed true-color
        0,
        0,
        0,
        0,
        0,  // color map fields
        0,
        0,
        0,
        0,  // origin
        std::uint8_t(w),
        std::uint8_t(w >> 8),
        std::uint8_t(h),
        std::uint8_t(h >> 8),
        std::uint8_t(bpp * 8),
        // Top-left origin: readers that ignore the origin flag still get the rows right.
        std::uint8_t(0x20 | (withAlpha ? 8 : 0)),
    };
    out.insert(out.end(), header, header + kHeaderSize);
    // TColor32 has blue in its low byte, so shifting upward writes blue, green, red and alpha, the
    // order ReadColor expects. Rows run from the top to match the 0x20 flag.
    for (int y = 0; y < h; ++y) {
        const TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            TColor32 c = row[x];
            out.push_back(std::uint8_t(c));
            out.push_back(std::uint8_t(c >> 8));
            out.push_back(std::uint8_t(c >> 16));
            if (withAlpha)
                out.push_back(std::uint8_t(c >> 24));
        }
    }
    return out;
}

}  // namespace huebench
