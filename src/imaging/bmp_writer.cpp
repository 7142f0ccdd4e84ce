// The BMP writer: the clipboard's 32-bit top-down stream and 24/32-bit files.
#include "imaging/bmp.h"
#include "imaging/bmp_layout.h"
#include "imaging/file_io.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

static_assert(std::endian::native == std::endian::little, "$AARRGGBB pixels are B, G, R, A bytes");

namespace huebench {

namespace {

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A file's sizes; throws for what no BMP can hold.
struct TFileLayout {
    int Bpp;
    std::uint32_t InfoSize;
    std::uint64_t Stride, Offset, Image, Total;
};

TFileLayout Layout(const TBitmap32& bmp, TBmpFormat format)
{
    const std::uint64_t w = std::uint64_t(bmp.Width()), h = std::uint64_t(bmp.Height());
    // No reader accepts a BMP without pixels, so writing one would only look like success.
    if (w == 0 || h == 0)
        throw std::invalid_argument("cannot write an empty image as BMP");
    TFileLayout l{};
    l.Bpp = format == TBmpFormat::Rgb24 ? 24 : 32;
    l.InfoSize = format == TBmpFormat::Argb32V5 ? 124 : 40;
    l.Stride = (w * std::uint64_t(l.Bpp) + 31) / 32 * 4;
    l.Offset = kBmpFileHeaderSize + l.InfoSize;
    l.Image = l.Stride * h;
    l.Total = l.Offset + l.Image;
    if (l.Total > UINT32_MAX)
        throw std::length_error("image too large for a BMP file");
    return l;
}

}  // namespace

void WriteBmp(const TBitmap32& bmp, TBmpFormat format, const TByteSink& sink)
{
    const TFileLayout layout = Layout(bmp, format);
    const std::uint64_t w = std::uint64_t(bmp.Width()), h = std::uint64_t(bmp.Height());
    const bool v5 = format == TBmpFormat::Argb32V5;
    const int bpp = layout.Bpp;
    const std::uint32_t infoSize = layout.InfoSize;
    const std::uint64_t stride = layout.Stride, offset = layout.Offset, image = layout.Image,
                        total = layout.Total;

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, std::uint32_t(total));
    Put32(out, 0);
    Put32(out, std::uint32_t(offset));
    Put32(out, infoSize);
    Put32(out, std::uint32_t(w));
    // Only the clipboard stream is stored top-down; files are bottom-up for the widest support.
    Put32(out, format == TBmpFormat::Argb32TopDown ? std::uint32_t(-std::int64_t(h)) : std::uint32_t(h));
    Put16(out, 1);
    Put16(out, std::uint32_t(bpp));
    Put32(out, v5 ? kBiBitfields : kBiRgb);
    Put32(out, std::uint32_t(image));
    const std::uint32_t ppm = format == TBmpFormat::Argb32TopDown ? 0 : 2835;  // 72 dpi for files
    Put32(out, ppm);
    Put32(out, ppm);
    Put32(out, 0);
    Put32(out, 0);
    if (v5) {
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
        Put32(out, 0x73524742);               // 'sRGB'
        out.resize(out.size() + 36 + 12, 0);  // end points and gamma: unused with sRGB
        Put32(out, 4);                        // LCS_GM_IMAGES
        Put32(out, 0);                        // profile data
        Put32(out, 0);                        // profile size
        Put32(out, 0);                        // reserved
    }
    sink(out);

    // The rows go out in pieces of about 1 MiB (at least one row), so that a file is never whole
    // in memory; the padding bytes stay zero.
    const std::size_t rowsPerPiece = std::max<std::size_t>(1, (std::size_t(1) << 20) / std::size_t(stride));
    out.assign(std::size_t(std::min<std::uint64_t>(rowsPerPiece, h) * stride), 0);
    for (std::uint64_t first = 0; first < h; first += rowsPerPiece) {
        const std::uint64_t rows = std::min<std::uint64_t>(rowsPerPiece, h - first);
        for (std::uint64_t r = 0; r < rows; ++r) {
            const std::uint64_t i = first + r;
            const TColor32* row = bmp.ScanLine(format == TBmpFormat::Argb32TopDown ? int(i) : int(h - 1 - i));
            std::uint8_t* dst = out.data() + std::size_t(r * stride);
            if (bpp == 32) {
                std::memcpy(dst, row, std::size_t(w) * 4);  // $AARRGGBB is B, G, R, A in memory
            } else {
                // Four bytes stored a pixel (B, G, R and the alpha byte the next pixel overwrites);
                // the row's last pixel byte by byte, so nothing is written past the row.
                for (std::uint64_t x = 0; x + 1 < w; ++x)
                    std::memcpy(dst + 3 * x, row + x, 4);
                const TColor32 c = row[w - 1];
                dst[3 * w - 3] = std::uint8_t(c);
                dst[3 * w - 2] = std::uint8_t(c >> 8);
                dst[3 * w - 1] = std::uint8_t(c >> 16);
            }
        }
        sink(std::span<const std::uint8_t>(out.data(), std::size_t(rows * stride)));
    }
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& bmp, TBmpFormat format)
{
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(Layout(bmp, format).Total));
    WriteBmp(bmp, format, [&out](std::span<const std::uint8_t> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    });
    return out;
}

std::vector<std::uint8_t> WriteBmpStream(const TBitmap32& bmp)
{
    return EncodeBmp(bmp, TBmpFormat::Argb32TopDown);
}

void SaveBmpFile(const std::string& path, const TBitmap32& bmp, TBmpFormat format)
{
    WriteFileAtomic(path, [&](const TByteSink& sink) { WriteBmp(bmp, format, sink); });
}

}  // namespace huebench
