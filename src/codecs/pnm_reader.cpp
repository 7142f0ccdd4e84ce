// PBM, PGM and PPM, plain and raw, read straight into the bitmap as netpbm reads them.
#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace huebench {

namespace {

bool IsPnmSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '#';
}

bool SniffPnm(std::span<const std::uint8_t> data, char ascii, char binary)
{
    return data.size() >= 3 && data[0] == 'P' && (data[1] == ascii || data[1] == binary) &&
           IsPnmSpace(data[2]);
}

// Blanks and comments between the header's numbers and, in plain files, between the samples.
// A comment may start anywhere a blank may, even right after the magic number.
class TPnmScanner {
public:
    explicit TPnmScanner(std::span<const std::uint8_t> data) : data_(data), pos_(2) {}

    void SkipBlanks()
    {
        while (pos_ < data_.size() && IsPnmSpace(data_[pos_])) {
            if (data_[pos_] == '#')
                SkipComment();
            else
                ++pos_;
        }
    }
    // A decimal number of up to 9 digits, ended by a blank, a comment or the end of the data.
    bool Number(std::uint32_t& v)
    {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9' && pos_ - start < 9)
            ++pos_;
        if (pos_ == start || (pos_ < data_.size() && !IsPnmSpace(data_[pos_])))
            return false;
        v = 0;
        for (std::size_t i = start; i < pos_; ++i)
            v = v * 10 + std::uint32_t(data_[i] - '0');
        return true;
    }
    // A plain PBM bit: the character 0 or 1, blanks between bits optional.
    int Bit()
    {
        SkipBlanks();
        if (pos_ >= data_.size() || (data_[pos_] != '0' && data_[pos_] != '1'))
            return -1;
        return data_[pos_++] - '0';
    }
    // The raster of a raw file starts after the one blank (or comment line) that ends the header.
    void EndHeader()
    {
        if (pos_ < data_.size() && data_[pos_] == '#')
            SkipComment();
        if (pos_ < data_.size())
            ++pos_;
    }
    std::size_t Pos() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - std::min(pos_, data_.size()); }

private:
    void SkipComment()
    {
        while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r')
            ++pos_;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_;
};

struct TPnmHeader {
    char Kind = 0;  // '1'..'6'
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t MaxVal = 1;
    std::size_t RowBytes = 0;  // raw files
};

bool ReadPnmHeader(std::span<const std::uint8_t> data, TPnmScanner& s, TPnmHeader& h)
{
    if (!SniffPbm(data) && !SniffPgm(data) && !SniffPpm(data))
        return false;
    h.Kind = char(data[1]);
    if (!s.Number(h.Width) || !s.Number(h.Height) || !PixelBudgetAllows(h.Width, h.Height))
        return false;
    if (h.Kind != '1' && h.Kind != '4' && (!s.Number(h.MaxVal) || h.MaxVal == 0 || h.MaxVal > 65535))
        return false;
    if (h.Kind >= '4')
        s.EndHeader();
    // Raw rows must all be there; a plain sample takes at least one byte. Either way a short file
    // is refused before its canvas is allocated.
    const std::size_t w = h.Width, channels = h.Kind == '3' || h.Kind == '6' ? 3 : 1;
    h.RowBytes = h.Kind == '4' ? (w + 7) / 8 : w * channels * (h.MaxVal > 255 ? 2 : 1);
    const std::size_t need = h.Kind <= '3' ? w * h.Height * channels : h.RowBytes * h.Height;
    return s.Remaining() >= need;
}

// A sample of 0..maxVal as 8 bits. Colour: scaled to 16 bits, then rounded to 8; grey: scaled
// down directly (what files opened here have always shown).
struct TScale {
    explicit TScale(std::uint32_t maxVal) : max_(maxVal) {}
    std::uint8_t operator()(std::uint32_t v) const
    {
        if (max_ == 255)
            return std::uint8_t(std::min<std::uint32_t>(v, 255));
        const std::uint32_t t = std::min<std::uint32_t>(v, max_) * 65535u / max_;
        return std::uint8_t((t - (t >> 8) + 0x80) >> 8);
    }
    std::uint8_t Gray(std::uint32_t v) const
    {
        return std::uint8_t(std::min<std::uint32_t>(v, max_) * 255u / max_);
    }
    std::uint32_t max_;
};

TColor32 Gray(std::uint8_t g)
{
    return 0xFF000000u | (TColor32(g) << 16) | (TColor32(g) << 8) | g;
}

bool Report(TProgress* progress, std::uint32_t y, std::uint32_t h)
{
    return !progress || y % 64 != 63 || progress->Report(double(y + 1) / h);
}

}  // namespace

bool SniffPbm(std::span<const std::uint8_t> data)
{
    return SniffPnm(data, '1', '4');
}
bool SniffPgm(std::span<const std::uint8_t> data)
{
    return SniffPnm(data, '2', '5');
}
bool SniffPpm(std::span<const std::uint8_t> data)
{
    return SniffPnm(data, '3', '6');
}

bool ReadPnmInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    TPnmScanner s(data);
    TPnmHeader h;
    if (!ReadPnmHeader(data, s, h))
        return false;
    out.Width = int(h.Width);
    out.Height = int(h.Height);
    out.HasAlpha = false;
    return true;
}

bool DecodePnmBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    TPnmScanner s(data);
    TPnmHeader h;
    if (!ReadPnmHeader(data, s, h))
        return false;
    const std::size_t w = h.Width;
    const bool plain = h.Kind <= '3';
    const std::size_t channels = h.Kind == '3' || h.Kind == '6' ? 3 : 1;
    const std::size_t sampleBytes = h.MaxVal > 255 ? 2 : 1;
    const std::size_t rowBytes = h.RowBytes;
    try {
        out.Bitmap.SetSizeUninitialized(int(h.Width), int(h.Height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.HasAlpha = false;
    const TScale scale(h.MaxVal);
    const std::uint8_t* raw = data.data() + s.Pos();
    for (std::uint32_t y = 0; y < h.Height; ++y) {
        TColor32* dst = out.Bitmap.ScanLine(int(y));
        if (h.Kind == '1') {
            for (std::size_t x = 0; x < w; ++x) {
                const int bit = s.Bit();
                if (bit < 0)
                    return false;
                dst[x] = bit ? 0xFF000000u : 0xFFFFFFFFu;
            }
        } else if (plain) {
            for (std::size_t x = 0; x < w; ++x) {
                std::uint32_t v[3] = {0, 0, 0};
                for (std::size_t c = 0; c < channels; ++c)
                    if (!s.Number(v[c]))
                        return false;
                dst[x] = channels == 1 ? Gray(scale.Gray(v[0]))
                                       : 0xFF000000u | (TColor32(scale(v[0])) << 16) |
                                             (TColor32(scale(v[1])) << 8) | scale(v[2]);
            }
        } else {
            const std::uint8_t* row = raw + std::size_t(y) * rowBytes;
            if (h.Kind == '4') {
                for (std::size_t x = 0; x < w; ++x)
                    dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF000000u : 0xFFFFFFFFu;
            } else if (sampleBytes == 1 && h.MaxVal == 255) {
                if (channels == 3) {
                    // Four bytes read a pixel (its R, G, B and the next pixel's R) and byte-swapped;
                    // the row's last pixel is read alone, so nothing past the data is touched.
                    for (std::size_t x = 0; x + 1 < w; ++x, row += 3) {
                        std::uint32_t v;
                        std::memcpy(&v, row, 4);
                        dst[x] = 0xFF000000u | (__builtin_bswap32(v) >> 8);
                    }
                    dst[w - 1] = 0xFF000000u | (TColor32(row[0]) << 16) | (TColor32(row[1]) << 8) | row[2];
                } else
                    for (std::size_t x = 0; x < w; ++x)
                        dst[x] = Gray(row[x]);
            } else {
                auto sample = [&](std::size_t i) -> std::uint32_t {
                    return sampleBytes == 2 ? std::uint32_t(row[2 * i] << 8 | row[2 * i + 1]) : row[i];
                };
                for (std::size_t x = 0; x < w; ++x)
                    dst[x] = channels == 1
                                 ? Gray(scale.Gray(sample(x)))
                                 : 0xFF000000u | (TColor32(scale(sample(3 * x))) << 16) |
                                       (TColor32(scale(sample(3 * x + 1))) << 8) | scale(sample(3 * x + 2));
            }
        }
        if (!Report(progress, y, h.Height))
            return false;
    }
    return true;
}

bool DecodePnm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TDecodedBitmap decoded;
    return DecodePnmBitmap(data, decoded, nullptr) && DecodedToRecord(std::move(decoded), out);
}

}  // namespace huebench
