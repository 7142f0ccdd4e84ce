/*
 * Finds pictures linked into the program by name and turns them into bitmaps, images, cursors or
 * icons. One table, copied from the linked array, serves each lookup; the loaders then decode the
 * entry's bytes, either as PNG through Qt or through the icon reader at the end. Decoded results
 * are not cached, so a second call decodes again. An unknown name and undecodable bytes give two
 * different exceptions.
 */
#include "resources/embedded_images.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstring>

namespace huebench {

namespace embedded_data {
extern const TEmbeddedImage kImages[];
extern const std::size_t kImageCount;
}  // namespace embedded_data

// Filled on the first call and never changed, so pointers to its entries stay valid; the entries
// view the linked bytes instead of copying them.
const std::vector<TEmbeddedImage>& EmbeddedImages()
{
    static const std::vector<TEmbeddedImage> table(embedded_data::kImages,
                                                   embedded_data::kImages + embedded_data::kImageCount);
    return table;
}

const TEmbeddedImage* FindEmbeddedImage(std::string_view name)
{
    // Names must match exactly, letter case included. The walk does not rely on the table being
    // sorted.
    for (const TEmbeddedImage& e : EmbeddedImages())
        if (e.Name == name)
            return &e;
    return nullptr;
}

const TEmbeddedImage& EmbeddedImage(std::string_view name)
{
    if (const TEmbeddedImage* e = FindEmbeddedImage(name))
        return *e;
    throw EResourceNotFound("Resource \"" + std::string(name) + "\" not found");
}

namespace {

QImage DecodePng(std::string_view name)
{
    const TEmbeddedImage& e = EmbeddedImage(name);  // the type is not checked, as documented
    QImage img;
    if (!img.loadFromData(e.Bytes.data(), int(e.Bytes.size()), "PNG"))
        throw EResourceInvalid("Resource \"" + std::string(name) + "\" is not a valid PNG image");
    return img;
}

QImage ToQImage(const TIconFileImage& icon)
{
    QImage img(icon.Width, icon.Height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.Height; ++y)
        std::memcpy(img.scanLine(y), icon.Pixels.data() + std::size_t(y) * std::size_t(icon.Width),
                    std::size_t(icon.Width) * 4);
    return img;
}

}  // namespace

void LoadResourcePng(TBitmap32& bitmap, std::string_view name)
{
    // ARGB32 (not premultiplied) has exactly the bitmap's $AARRGGBB layout; RGB and palette
    // images come out opaque.
    const QImage img = DecodePng(name).convertToFormat(QImage::Format_ARGB32);
    bitmap.SetSize(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(bitmap.ScanLine(y), img.constScanLine(y), std::size_t(img.width()) * 4);
}

QImage LoadResourceImage(std::string_view name) { return DecodePng(name); }

// QPixmap needs a QGuiApplication, so this and LoadResourceIcon must wait until the application
// object exists.
QCursor LoadResourceCursor(std::string_view name)
{
    const TEmbeddedImage& e = EmbeddedImage(name);
    const TIconFileImage icon = DecodeIconFile(e.Bytes);
    return QCursor(QPixmap::fromImage(ToQImage(icon)), icon.HotX, icon.HotY);
}

QIcon LoadResourceIcon(std::string_view name)
{
    const TEmbeddedImage& e = EmbeddedImage(name);
    return QIcon(QPixmap::fromImage(ToQImage(DecodeIconFile(e.Bytes))));
}

// ---- .ico / .cur reading ----

namespace {

struct Reader {
    std::span<const unsigned char> Bytes;
    std::uint32_t U16(std::size_t at) const
    {
        Need(at, 2);
        return std::uint32_t(Bytes[at]) | (std::uint32_t(Bytes[at + 1]) << 8);
    }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    // Compares in two steps because at + n could wrap around. With 100 bytes, reading 4 at 98
    // fails, as only 2 remain.
    void Need(std::size_t at, std::size_t n) const
    {
        if (at > Bytes.size() || n > Bytes.size() - at)
            throw EResourceInvalid("Icon file is truncated");
    }
};

}  // namespace

// Uses the 6-byte file header and the first 16-byte directory entry; further entries are ignored.
// Width and height come from the image data, not from the entry.
TIconFileImage DecodeIconFile(std::span<const unsigned char> bytes)
{
    const Reader r{bytes};
    const std::uint32_t type = r.U16(2);
    if (r.U16(0) != 0 || (type != 1 && type != 2) || r.U16(4) == 0)
        throw EResourceInvalid("Not an icon or cursor file");
    TIconFileImage out;
    // An icon keeps its planes and bit count at these offsets, so its hot spot stays 0, 0.
    if (type == 2) {
        out.HotX = int(r.U16(10));
        out.HotY = int(r.U16(12));
    }
    const std::uint32_t size = r.U32(14), offset = r.U32(18);
    // Must come before subspan, whose behaviour is undefined for a range outside the span.
    r.Need(offset, size);
    const std::span<const unsigned char> body = bytes.subspan(offset, size);
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The directory does not tell a PNG from a DIB, so the signature decides. A PNG has no AND
    // mask; its own alpha is used.
    if (body.size() >= 8 && std::memcmp(body.data(), pngSignature, 8) == 0) {
        QImage img;
        if (!img.loadFromData(body.data(), int(body.size()), "PNG"))
            throw EResourceInvalid("Icon image is not a valid PNG image");
        img = img.convertToFormat(QImage::Format_ARGB32);
        out.Width = img.width();
        out.Height = img.height();
        out.BitCount = 32;
        out.Pixels.resize(std::size_t(out.Width) * std::size_t(out.Height));
        for (int y = 0; y < out.Height; ++y)
            std::memcpy(out.Pixels.data() + std::size_t(y) * std::size_t(out.Width), img.constScanLine(y),
                        std::size_t(out.Width) * 4);
        return out;
    }

    const Reader b{body};
    const std::uint32_t headerSize = b.U32(0);
    const std::int32_t width = std::int32_t(b.U32(4));
    // Counts colour rows and mask rows together, so a 32-pixel image stores 64. Negative heights,
    // meaning top-down rows, are refused below.
    const std::int32_t height2 = std::int32_t(b.U32(8));
    const std::uint32_t bits = b.U16(14);
    if (headerSize < 40 || b.U32(16) != 0 || width <= 0 || width > 256 || height2 <= 0 || height2 > 512 ||
        height2 % 2 != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 32))
        throw EResourceInvalid("Unsupported icon image");
    const int w = width, h = height2 / 2;
    std::uint32_t colors = bits <= 8 ? b.U32(32) : 0;
    // Zero means a full palette, and a count beyond what the depth can index is cut: at 4 bits, 0
    // and 300 both become 16.
    if (bits <= 8 && (colors == 0 || colors > (1u << bits)))
        colors = 1u << bits;
    const std::size_t paletteAt = headerSize;
    const std::size_t xorAt = paletteAt + std::size_t(colors) * 4;
    // Rows are padded to 4 bytes: 17 pixels at 4 bits are 68 bits, stored in 12 bytes; their mask
    // row takes 4.
    const std::size_t xorStride = ((std::size_t(w) * bits + 31) / 32) * 4;
    const std::size_t andAt = xorAt + xorStride * std::size_t(h);
    const std::size_t andStride = ((std::size_t(w) + 31) / 32) * 4;
    // These checks cover what the pixel loop reads through raw pointers, bypassing Reader. The
    // mask is required even at 32 bits.
    b.Need(paletteAt, std::size_t(colors) * 4);
    b.Need(xorAt, xorStride * std::size_t(h));
    b.Need(andAt, andStride * std::size_t(h));

    out.Width = w;
    out.Height = h;
    out.BitCount = int(bits);
    out.Pixels.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = body.data() + xorAt + xorStride * std::size_t(h - 1 - y);
        const unsigned char* mask = body.data() + andAt + andStride * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            TColor32 c;
            if (bits == 32) {
                c = TColor32(row[x * 4]) | (TColor32(row[x * 4 + 1]) << 8) | (TColor32(row[x * 4 + 2]) << 16) |
                    (TColor32(row[x * 4 + 3]) << 24);
            } else {
                const std::size_t bit = std::size_t(x) * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // which is the low half of byte 1.
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past the palette falls back to entry 0, so the read stays in the
                // checked range.
                const unsigned char* p = body.data() + paletteAt + std::size_t(index < colors ? index : 0) * 4;
                c = 0xFF000000u | (TColor32(p[2]) << 16) | (TColor32(p[1]) << 8) | TColor32(p[0]);
            }
            const bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
            // A masked 32-bit pixel keeps its colour with alpha 0; a masked palette pixel becomes
            // 0 entirely.
            if (masked)
                c = bits == 32 ? c & 0x00FFFFFFu : 0;
            out.Pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = c;
        }
    }
    return out;
}

}  // namespace huebench
