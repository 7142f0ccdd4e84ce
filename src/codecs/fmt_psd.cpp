#include "codecs/fmt_psd.h"

#include "codecs/fmt_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace huebench {

namespace {

using fmt::TSpanReader;

enum TColorMode : std::uint16_t {
    kBitmap = 0,
    kGrayscale = 1,
    kIndexed = 2,
    kRgb = 3,
    kCmyk = 4,
    kMultichannel = 7,
    kDuotone = 8,
    kLab = 9
};
constexpr std::uint16_t kTransparencyIndexResource = 1047;
constexpr std::size_t kMaxChannels = 56;

struct TPsdHeader {
    std::uint16_t Channels, Depth, Mode;
    std::uint32_t Width, Height;
};

// The channels that make up the colour; a multichannel document is shown through its first three
// (or its first alone when it has fewer).
int BaseChannels(std::uint16_t mode, std::uint16_t channels)
{
    switch (mode) {
    case kRgb:
    case kLab:
        return 3;
    case kMultichannel:
        return channels >= 3 ? 3 : 1;
    case kCmyk:
        return 4;
    case kBitmap:
    case kGrayscale:
    case kIndexed:
    case kDuotone:
        return 1;
    default:
        return 0;
    }
}

bool ReadHeader(TSpanReader& r, TPsdHeader& h)
{
    if (r.U32BE() != 0x38425053 || r.U16BE() != 1)  // "8BPS", version 1 (not the large format)
        return false;
    r.Skip(6);
    h.Channels = r.U16BE();
    h.Height = r.U32BE();
    h.Width = r.U32BE();
    h.Depth = r.U16BE();
    h.Mode = r.U16BE();
    if (!r.Ok() || h.Channels == 0 || h.Channels > kMaxChannels || !PixelBudgetAllows(h.Width, h.Height))
        return false;
    const int base = BaseChannels(h.Mode, h.Channels);
    if (base == 0 || h.Channels < base)
        return false;
    if (h.Mode == kBitmap)
        return h.Depth == 1;
    return h.Depth == 8 || (h.Depth == 16 && h.Mode != kIndexed) ||
           (h.Depth == 32 && (h.Mode == kGrayscale || h.Mode == kRgb));
}

// Reads a length-prefixed section and leaves r after it; its bytes in section.
bool Section(TSpanReader& r, std::span<const std::uint8_t>& section)
{
    std::uint32_t n = r.U32BE();
    section = r.Bytes(n);
    return r.Ok();
}

// The transparent palette index from the image resources, or -1.
int TransparencyIndex(std::span<const std::uint8_t> resources)
{
    TSpanReader r(resources);
    while (r.Remaining() >= 12) {
        if (r.U32BE() != 0x3842494D)  // "8BIM"
            return -1;
        std::uint16_t id = r.U16BE();
        std::size_t nameLength = r.U8();
        r.Skip(nameLength + ((nameLength + 1) % 2));  // Pascal name padded to even
        std::uint32_t size = r.U32BE();
        auto data = r.Bytes(size);
        r.Skip(size % 2);
        if (!r.Ok())
            return -1;
        if (id == kTransparencyIndexResource && size >= 2)
            return (data[0] << 8) | data[1];
    }
    return -1;
}

// The layer count of the layer section (0 when there is none). A negative count means the first
// extra channel of the merged image is its transparency; 16- and 32-bit files keep the layers in
// an "Lr16"/"Lr32" block instead.
int LayerCount(std::span<const std::uint8_t> layers)
{
    TSpanReader r(layers);
    std::span<const std::uint8_t> info, mask;
    if (!Section(r, info))
        return 0;
    if (info.size() >= 2)
        return std::int16_t((info[0] << 8) | info[1]);
    if (!Section(r, mask))
        return 0;
    while (r.Remaining() >= 12) {
        std::uint32_t sig = r.U32BE();
        if (sig != 0x3842494D && sig != 0x38423634)  // "8BIM", "8B64"
            return 0;
        std::uint32_t key = r.U32BE();
        std::span<const std::uint8_t> data;
        if (!Section(r, data))
            return 0;
        // "Lr16", "Lr32": the layer info, with its own length first or (as several writers
        // have it) without.
        if ((key == 0x4C723136 || key == 0x4C723332) && data.size() >= 2) {
            const std::uint32_t length =
                data.size() >= 6 ? std::uint32_t(data[0] << 24 | data[1] << 16 | data[2] << 8 | data[3]) : 0;
            const bool prefixed = data.size() >= 6 && length <= data.size() - 4 && length + 8 >= data.size();
            return prefixed ? std::int16_t((data[4] << 8) | data[5]) : std::int16_t((data[0] << 8) | data[1]);
        }
    }
    return 0;
}

bool UnpackBits(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

// One layer channel's data (compression, then raw bytes or row counts and PackBits rows).
bool ReadLayerChannel(std::span<const std::uint8_t> chunk, std::size_t width, std::size_t height,
                      std::span<std::uint8_t> plane)
{
    TSpanReader r(chunk);
    std::uint16_t compression = r.U16BE();
    if (compression == 0) {
        auto raw = r.Bytes(width * height);
        if (!r.Ok())
            return false;
        std::memcpy(plane.data(), raw.data(), raw.size());
        return true;
    }
    if (compression != 1)
        return false;
    auto counts = r.Bytes(height * 2);
    for (std::size_t y = 0; y < height && r.Ok(); ++y) {
        auto packed = r.Bytes(std::size_t(counts[2 * y] << 8) | counts[2 * y + 1]);
        if (!r.Ok() || !UnpackBits(packed, plane.subspan(y * width, width)))
            return false;
    }
    return r.Ok();
}

// The straight RGBA pixels of a document that is one visible, normal, fully opaque layer covering
// the canvas: exact where the merged image only has colors composed over white.
bool ReadSingleLayer(std::span<const std::uint8_t> layers, std::uint32_t width, std::uint32_t height,
                     std::vector<TColor32>& pixels)
{
    TSpanReader r(layers);
    r.Skip(4);  // layer info length
    if (std::abs(std::int16_t(r.U16BE())) != 1)
        return false;
    std::int32_t top = std::int32_t(r.U32BE()), left = std::int32_t(r.U32BE());
    std::int32_t bottom = std::int32_t(r.U32BE()), right = std::int32_t(r.U32BE());
    if (!r.Ok() || top != 0 || left != 0 || bottom != std::int32_t(height) || right != std::int32_t(width))
        return false;
    const std::uint16_t count = r.U16BE();
    if (count > kMaxChannels)
        return false;
    std::int16_t ids[kMaxChannels];
    std::uint32_t lengths[kMaxChannels];
    for (std::uint16_t i = 0; i < count; ++i) {
        ids[i] = std::int16_t(r.U16BE());
        lengths[i] = r.U32BE();
    }
    const bool normal = r.U32BE() == 0x3842494D && r.U32BE() == 0x6E6F726D;  // "8BIM" "norm"
    const std::uint8_t opacity = r.U8();
    r.Skip(1);
    const std::uint8_t flags = r.U8();
    r.Skip(1);
    r.Skip(r.U32BE());                                           // mask, blending ranges, name
    if (!r.Ok() || !normal || opacity != 255 || (flags & 0x02))  // 0x02: hidden
        return false;

    const std::size_t planeBytes = std::size_t(width) * height;
    std::vector<std::uint8_t> planes(planeBytes * 4, 0);
    unsigned found = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto chunk = r.Bytes(lengths[i]);
        if (!r.Ok())
            return false;
        const int slot = ids[i] == -1 ? 3 : ids[i];
        if (slot < 0 || slot > 3)
            continue;
        if (!ReadLayerChannel(chunk, width, height, std::span(planes).subspan(slot * planeBytes, planeBytes)))
            return false;
        found |= 1u << slot;
    }
    if (found != 15)
        return false;
    pixels.resize(planeBytes);
    for (std::size_t i = 0; i < planeBytes; ++i)
        pixels[i] = MakeColor32(planes[i], planes[planeBytes + i], planes[2 * planeBytes + i],
                                planes[3 * planeBytes + i]);
    return true;
}

// Unpacks PackBits into exactly out.size() bytes; false when the run data does not fit.
bool UnpackBits(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    std::size_t i = 0, o = 0;
    while (o < out.size()) {
        if (i >= in.size())
            return false;
        int n = std::int8_t(in[i++]);
        if (n >= 0) {
            std::size_t count = std::size_t(n) + 1;
            if (count > in.size() - i || count > out.size() - o)
                return false;
            std::memcpy(out.data() + o, in.data() + i, count);
            i += count;
            o += count;
        } else if (n != -128) {
            std::size_t count = std::size_t(1 - n);
            if (i >= in.size() || count > out.size() - o)
                return false;
            std::memset(out.data() + o, in[i++], count);
            o += count;
        }
    }
    return true;
}

// Decodes the first `channels` planes of the merged image data into planes (rowBytes * height each).
bool ReadPlanes(TSpanReader& r, const TPsdHeader& h, std::size_t rowBytes, int channels,
                std::vector<std::uint8_t>& planes)
{
    const std::size_t planeBytes = rowBytes * h.Height;
    std::uint16_t compression = r.U16BE();
    if (!r.Ok())
        return false;
    if (compression == 0) {
        auto raw = r.Bytes(planeBytes * std::size_t(channels));
        if (!r.Ok())
            return false;
        planes.assign(raw.begin(), raw.end());
        return true;
    }
    if (compression != 1)
        return false;
    const std::size_t rows = std::size_t(h.Channels) * h.Height;
    auto counts = r.Bytes(rows * 2);
    if (!r.Ok())
        return false;
    // Worst case PackBits: 128 bytes from 2; refuse before allocating for a file far too short.
    if (planeBytes * std::size_t(channels) > r.Remaining() * 64 + rows)
        return false;
    planes.assign(planeBytes * std::size_t(channels), 0);
    for (std::size_t row = 0; row < std::size_t(channels) * h.Height; ++row) {
        std::size_t n = std::size_t(counts[2 * row] << 8) | counts[2 * row + 1];
        auto packed = r.Bytes(n);
        if (!r.Ok() || !UnpackBits(packed, std::span(planes).subspan(row * rowBytes, rowBytes)))
            return false;
    }
    return true;
}

// The merged image of a transparent document is usually stored composed over white; take the
// white out.
TColor32 UnmatteWhite(TColor32 c, unsigned a)
{
    if (a == 0)
        return 0;
    auto un = [a](unsigned v) {
        int straight = (int(v) - int(255 - a)) * 255;
        return std::uint8_t(straight <= 0 ? 0 : std::min(255u, (unsigned(straight) + a / 2) / a));
    };
    return MakeColor32(un((c >> 16) & 255), un((c >> 8) & 255), un(c & 255), std::uint8_t(a));
}

// Linear light (32-bit documents) to 8-bit sRGB: clamped to 0..1, then the sRGB curve, as the
// document shows at exposure 0.
std::uint8_t LinearToSrgb8(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(e * 255));
}

// CIE Lab against D50 white (the document's Lab) to sRGB: XYZ, Bradford to D65, the sRGB matrix.
TColor32 LabToSrgb(double l, double a, double b)
{
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inv = [](double t) { return t * t * t > 216.0 / 24389 ? t * t * t : (116 * t - 16) * 27 / 24389; };
    const double x = 0.96422 * inv(fx), y = inv(fy), z = 0.82521 * inv(fz);
    const double x65 = 0.9555766 * x - 0.0230393 * y + 0.0631636 * z;
    const double y65 = -0.0282895 * x + 1.0099416 * y + 0.0210077 * z;
    const double z65 = 0.0122982 * x - 0.0204830 * y + 1.3299098 * z;
    return MakeColor32(LinearToSrgb8(3.2404542 * x65 - 1.5371385 * y65 - 0.4985314 * z65),
                       LinearToSrgb8(-0.9692660 * x65 + 1.8760108 * y65 + 0.0415560 * z65),
                       LinearToSrgb8(0.0556434 * x65 - 0.2040259 * y65 + 1.0572252 * z65));
}

// The merged image's planes, one after another, with their samples as the document holds them.
struct TPsdPlanes {
    std::vector<std::uint8_t> Bytes;
    std::size_t RowBytes = 0, PlaneBytes = 0;
    unsigned Depth = 8;
    int Base = 1;  // color channels; an alpha plane follows them

    // A sample as 0..1 (32-bit documents: linear light, as stored).
    double Unit(int c, std::size_t y, std::size_t x) const
    {
        const std::uint8_t* row = Bytes.data() + c * PlaneBytes + y * RowBytes;
        if (Depth == 32) {
            const std::uint32_t bits = std::uint32_t(row[4 * x] << 24) | std::uint32_t(row[4 * x + 1] << 16) |
                                       std::uint32_t(row[4 * x + 2] << 8) | row[4 * x + 3];
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        if (Depth == 16)
            return double(std::uint32_t(row[2 * x] << 8) | row[2 * x + 1]) / 65535;
        return row[x] / 255.0;
    }

    // A sample as 0..255: 32-bit color through the sRGB curve, alpha linear.
    std::uint8_t Sample(int c, std::size_t y, std::size_t x) const
    {
        const std::uint8_t* row = Bytes.data() + c * PlaneBytes + y * RowBytes;
        if (Depth == 32)
            return c == Base ? fmt::MapFloatTo8(float(Unit(c, y, x))) : LinearToSrgb8(Unit(c, y, x));
        if (Depth == 16)
            return fmt::ScaleSampleTo8(std::uint32_t(row[2 * x] << 8) | row[2 * x + 1], 65535);
        return row[x];
    }
};

// The color of pixel (x, y) without its alpha.
TColor32 ColorAt(const TPsdPlanes& p, unsigned mode, const std::vector<TColor32>& palette, std::size_t y,
                 std::size_t x)
{
    switch (mode) {
    case kBitmap: {
        bool black = (p.Bytes[y * p.RowBytes + x / 8] >> (7 - x % 8)) & 1;  // 1 is black
        return black ? MakeColor32(0, 0, 0) : MakeColor32(255, 255, 255);
    }
    case kIndexed:
        return palette[p.Bytes[y * p.RowBytes + x]];
    case kRgb:
    case kMultichannel:
        return p.Base == 1 ? MakeColor32(p.Sample(0, y, x), p.Sample(0, y, x), p.Sample(0, y, x))
                           : MakeColor32(p.Sample(0, y, x), p.Sample(1, y, x), p.Sample(2, y, x));
    case kLab:
        return LabToSrgb(p.Unit(0, y, x) * 100, p.Unit(1, y, x) * 255 - 128, p.Unit(2, y, x) * 255 - 128);
    case kCmyk: {
        // Stored inverted (255 = no ink); a plain conversion without a color profile.
        unsigned k = p.Sample(3, y, x);
        auto ink = [k](unsigned v) { return std::uint8_t((v * k + 127) / 255); };
        return MakeColor32(ink(p.Sample(0, y, x)), ink(p.Sample(1, y, x)), ink(p.Sample(2, y, x)));
    }
    default: {
        std::uint8_t g = p.Sample(0, y, x);
        return MakeColor32(g, g, g);
    }
    }
}

// Every pixel of the merged image; with alpha, the white matte is taken out where the data can
// have one.
void ComposePixels(const TPsdPlanes& p, const TPsdHeader& h, const std::vector<TColor32>& palette, bool alpha,
                   std::vector<TColor32>& pixels)
{
    pixels.assign(std::size_t(h.Width) * h.Height, 0);
    bool matted = true;
    for (std::size_t y = 0; y < h.Height; ++y) {
        TColor32* dst = pixels.data() + y * h.Width;
        for (std::size_t x = 0; x < h.Width; ++x) {
            TColor32 c = ColorAt(p, h.Mode, palette, y, x);
            if (alpha) {
                const unsigned a = p.Sample(p.Base, y, x);
                c = (c & 0x00FFFFFFu) | (TColor32(a) << 24);
                // Composed over white, no channel of a partly transparent pixel can be darker
                // than the white mixed into it (one step of rounding allowed).
                const unsigned darkest = std::min({(c >> 16) & 255, (c >> 8) & 255, c & 255});
                if (a > 0 && a < 255 && darkest + 1 < 255 - a)
                    matted = false;
            }
            dst[x] = c;
        }
    }
    // Many converters store the colors as they are; only data that can be white-matted is.
    if (alpha && matted)
        for (TColor32& c : pixels)
            c = UnmatteWhite(c, c >> 24);
}

TPixelFormat FormatOf(const TPsdHeader& h, bool alpha)
{
    switch (h.Mode) {
    case kIndexed:
        return alpha ? TPixelFormat::Rgba : TPixelFormat::Indexed;
    case kRgb:
    case kLab:
    case kMultichannel:
        return alpha ? TPixelFormat::Rgba : (h.Depth == 32 ? TPixelFormat::FloatRgb : TPixelFormat::Rgb);
    case kCmyk:
        return alpha ? TPixelFormat::Rgba : TPixelFormat::Cmyk;
    default:
        return alpha ? TPixelFormat::GrayAlpha : TPixelFormat::Gray;
    }
}

// An indexed document's 256 colors; the transparency index of the resources is clear.
bool ReadPalette(std::span<const std::uint8_t> colorData, std::span<const std::uint8_t> resources,
                 std::vector<TColor32>& palette)
{
    if (colorData.size() < 768)
        return false;
    const int transparent = TransparencyIndex(resources);
    for (int i = 0; i < 256; ++i)
        palette.push_back(
            MakeColor32(colorData[i], colorData[256 + i], colorData[512 + i], i == transparent ? 0 : 255));
    return true;
}

}  // namespace

bool SniffPsd(std::span<const std::uint8_t> data)
{
    return data.size() >= 6 && std::memcmp(data.data(), "8BPS\0\x01", 6) == 0;
}

bool DecodePsd(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TSpanReader r(data);
    TPsdHeader h;
    std::span<const std::uint8_t> colorData, resources, layers;
    if (!ReadHeader(r, h) || !Section(r, colorData) || !Section(r, resources) || !Section(r, layers))
        return false;
    TPsdPlanes planes;
    planes.Base = BaseChannels(h.Mode, h.Channels);
    planes.Depth = h.Depth;
    // Bitmap mode (1 bit) has no alpha, and a multichannel document's channels are all inks; an
    // extra channel there is not transparency.
    const bool alpha =
        h.Mode != kBitmap && h.Mode != kMultichannel && h.Channels > planes.Base && LayerCount(layers) < 0;
    const int channels = planes.Base + (alpha ? 1 : 0);

    std::vector<TColor32> palette;
    if (h.Mode == kIndexed && !ReadPalette(colorData, resources, palette))
        return false;

    planes.RowBytes = h.Depth == 1 ? (std::size_t(h.Width) + 7) / 8 : std::size_t(h.Width) * (h.Depth / 8);
    planes.PlaneBytes = planes.RowBytes * h.Height;
    if (!ReadPlanes(r, h, planes.RowBytes, channels, planes.Bytes))
        return false;

    out.Width = int(h.Width);
    out.Height = int(h.Height);
    out.Palette.clear();
    std::vector<TColor32> layerPixels;
    if (alpha && h.Mode == kRgb && h.Depth == 8 && ReadSingleLayer(layers, h.Width, h.Height, layerPixels)) {
        out.Pixels = std::move(layerPixels);
        out.Format = TPixelFormat::Rgba;
        return true;
    }
    ComposePixels(planes, h, palette, alpha, out.Pixels);
    out.Format = FormatOf(h, alpha);
    if (h.Mode == kIndexed)
        out.Palette = std::move(palette);
    return true;
}

}  // namespace huebench
