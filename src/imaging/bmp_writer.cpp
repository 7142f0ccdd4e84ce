// The BMP writer: the clipboard's 32-bit top-down stream and 24/32-bit files.
#include "imaging/bmp.h"
#include "imaging/bmp_layout.h"
#include "imaging/file_io.h"

#include <stdexcept>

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

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& bmp, TBmpFormat format)
{
    const std::uint64_t w = std::uint64_t(bmp.Width()), h = std::uint64_t(bmp.Height());
    // No reader accepts a BMP without pixels, so writing one would only look like success.
    if (w == 0 || h == 0)
        throw std::invalid_argument("cannot write an empty image as BMP");
    const bool v5 = format == TBmpFormat::Argb32V5;
    const int bpp = format == TBmpFormat::Rgb24 ? 24 : 32;
    const std::uint32_t infoSize = v5 ? 124 : 40;
    const std::uint64_t stride = (w * bpp + 31) / 32 * 4;
    const std::uint64_t offset = kBmpFileHeaderSize + infoSize;
    const std::uint64_t image = stride * h, total = offset + image;
    if (total > UINT32_MAX)
        throw std::length_error("image too large for a BMP file");

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(total));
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
    for (std::uint64_t i = 0; i < h; ++i) {
        const TColor32* row = bmp.ScanLine(format == TBmpFormat::Argb32TopDown ? int(i) : int(h - 1 - i));
        if (bpp == 32) {
            for (std::uint64_t x = 0; x < w; ++x)
                Put32(out, row[x]);
        } else {
            for (std::uint64_t x = 0; x < w; ++x) {
                out.push_back(std::uint8_t(row[x]));
                out.push_back(std::uint8_t(row[x] >> 8));
                out.push_back(std::uint8_t(row[x] >> 16));
            }
            out.resize(out.size() + std::size_t(stride - w * 3), 0);
        }
    }
    return out;
}

std::vector<std::uint8_t> WriteBmpStream(const TBitmap32& bmp)
{
    return EncodeBmp(bmp, TBmpFormat::Argb32TopDown);
}

void SaveBmpFile(const std::string& path, const TBitmap32& bmp, TBmpFormat format)
{
    WriteFileAtomic(path, EncodeBmp(bmp, format));
}

}  // namespace huebench
