#include "codecs/fmt_hdr.h"

#include "codecs/fmt_reader.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace huebench {

namespace {

using fmt::TSpanReader;

constexpr std::size_t kMaxHeaderLines = 1024;
constexpr std::size_t kMaxLineLength = 4096;

bool ReadLine(TSpanReader& r, std::string& line)
{
    line.clear();
    while (true) {
        std::uint8_t c = r.U8();
        if (!r.Ok() || line.size() >= kMaxLineLength)
            return false;
        if (c == '\n')
            return true;
        line.push_back(char(c));
    }
}

bool StartsWith(std::span<const std::uint8_t> data, const char* text)
{
    std::size_t n = std::strlen(text);
    return data.size() >= n && std::memcmp(data.data(), text, n) == 0;
}

// The resolution line: the axis the scan lines step along, then the axis along each scan line,
// each with its direction ("-Y 480 +X 640" is rows from the top, pixels from the left; "+X 640
// -Y 480" is columns from the left, pixels from the top). Y grows upwards, X to the right.
struct TLayout {
    int Width = 0, Height = 0;
    int Lines = 0, LineLength = 0;
    bool ColumnsFirst = false;  // scan lines are columns
    bool FlipX = false, FlipY = false;

    // Where pixel i of scan line n lands.
    std::size_t At(int n, int i) const
    {
        int x = ColumnsFirst ? n : i, y = ColumnsFirst ? i : n;
        if (FlipX)
            x = Width - 1 - x;
        if (FlipY)
            y = Height - 1 - y;
        return std::size_t(y) * std::size_t(Width) + std::size_t(x);
    }
};

bool ParseResolution(const std::string& line, TLayout& layout)
{
    char sign1 = 0, axis1 = 0, sign2 = 0, axis2 = 0;
    long n1 = 0, n2 = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%c%c %ld %c%c %ld%n", &sign1, &axis1, &n1, &sign2, &axis2, &n2, &used) != 6 ||
        std::size_t(used) != line.size())
        return false;
    const bool signsOk = (sign1 == '-' || sign1 == '+') && (sign2 == '-' || sign2 == '+');
    const bool axesOk = (axis1 == 'Y' && axis2 == 'X') || (axis1 == 'X' && axis2 == 'Y');
    if (!signsOk || !axesOk || n1 <= 0 || n2 <= 0 || !PixelBudgetAllows(std::uint64_t(n1), std::uint64_t(n2)))
        return false;
    layout.ColumnsFirst = axis1 == 'X';
    layout.Lines = int(n1);
    layout.LineLength = int(n2);
    layout.Width = int(layout.ColumnsFirst ? n1 : n2);
    layout.Height = int(layout.ColumnsFirst ? n2 : n1);
    const char xSign = layout.ColumnsFirst ? sign1 : sign2, ySign = layout.ColumnsFirst ? sign2 : sign1;
    layout.FlipX = xSign == '-';
    layout.FlipY = ySign == '+';  // the first line at the bottom
    return true;
}

// One scan line of width RGBE quads into line (4 * width bytes).
bool ReadScanline(TSpanReader& r, int width, std::uint8_t* line)
{
    const std::size_t w = std::size_t(width);
    if (width >= 8 && width < 0x8000 && r.Has(4)) {
        auto head = r.Bytes(4);
        if (head[0] == 2 && head[1] == 2 && !(head[2] & 0x80)) {
            if (((head[2] << 8) | head[3]) != width)
                return false;
            // New style: each of the four channels run-length coded on its own.
            for (int c = 0; c < 4; ++c) {
                std::size_t x = 0;
                while (x < w) {
                    std::size_t n = r.U8();
                    if (n > 128) {
                        n -= 128;
                        std::uint8_t v = r.U8();
                        if (!r.Ok() || n > w - x)
                            return false;
                        for (; n; --n)
                            line[4 * x++ + c] = v;
                    } else {
                        if (n == 0 || n > w - x || !r.Has(n))
                            return false;
                        auto bytes = r.Bytes(n);
                        for (std::size_t i = 0; i < n; ++i)
                            line[4 * x++ + c] = bytes[i];
                    }
                }
            }
            return r.Ok();
        }
        r.Seek(r.Pos() - 4);
    }
    // Flat quads, with the old style's (1, 1, 1, n) repeating the previous pixel n << shift times.
    std::size_t x = 0;
    int shift = 0;
    while (x < w) {
        auto q = r.Bytes(4);
        if (!r.Ok())
            return false;
        if (q[0] == 1 && q[1] == 1 && q[2] == 1) {
            if (x == 0 || shift > 8)  // more than two repeats in a row would exceed 65535 pixels
                return false;
            std::size_t n = std::size_t(q[3]) << shift;
            if (n > w - x)
                return false;
            for (; n; --n, ++x)
                std::memcpy(line + 4 * x, line + 4 * (x - 1), 4);
            shift += 8;
        } else {
            std::memcpy(line + 4 * x++, q.data(), 4);
            shift = 0;
        }
    }
    return true;
}

std::uint8_t Channel(std::uint8_t mantissa, std::uint8_t exponent)
{
    if (exponent == 0)
        return 0;
    return fmt::MapFloatTo8(std::ldexp(float(mantissa), int(exponent) - (128 + 8)));
}

}  // namespace

bool SniffHdr(std::span<const std::uint8_t> data)
{
    return StartsWith(data, "#?RADIANCE\n") || StartsWith(data, "#?RGBE\n");
}

bool DecodeHdr(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffHdr(data))
        return false;
    TSpanReader r(data);
    std::string line;
    ReadLine(r, line);
    bool ended = false;
    for (std::size_t n = 0; n < kMaxHeaderLines && !ended; ++n) {
        if (!ReadLine(r, line))
            return false;
        if (line.empty())
            ended = true;
        else if (line.rfind("FORMAT=", 0) == 0 && line != "FORMAT=32-bit_rle_rgbe")
            return false;  // XYZE and anything else
    }
    TLayout layout;
    if (!ended || !ReadLine(r, line) || !ParseResolution(line, layout))
        return false;
    const int width = layout.Width, height = layout.Height;
    // Refuse before allocating when the data cannot hold the image: every line takes four bytes at
    // least, and the most compact coding (two repeat quads after a pixel) gives 65535 pixels from 12.
    if (std::uint64_t(layout.Lines) * 4 > r.Remaining() ||
        std::uint64_t(width) * height > std::uint64_t(r.Remaining()) * 5462)
        return false;

    out.Width = width;
    out.Height = height;
    out.Palette.clear();
    out.Pixels.assign(std::size_t(width) * height, 0);
    std::vector<std::uint8_t> line4(std::size_t(layout.LineLength) * 4);
    for (int n = 0; n < layout.Lines; ++n) {
        if (!ReadScanline(r, layout.LineLength, line4.data()))
            return false;
        for (int i = 0; i < layout.LineLength; ++i) {
            const std::uint8_t* q = line4.data() + 4 * std::size_t(i);
            out.Pixels[layout.At(n, i)] = MakeColor32(Channel(q[0], q[3]), Channel(q[1], q[3]), Channel(q[2], q[3]));
        }
    }
    out.Format = TPixelFormat::FloatRgb;
    return true;
}

}  // namespace huebench
