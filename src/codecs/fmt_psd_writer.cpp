// Writing PSD: one RGB(A) document, PackBits-coded; with alpha, one layer with the straight colours
// and the merged image composed over white.
#include "codecs/fmt_psd.h"

#include <cstdint>
#include <vector>

namespace huebench {

namespace {

constexpr std::uint16_t kRgbMode = 3;

TColor32 MatteWhite(TColor32 c)
{
    const unsigned a = c >> 24;
    auto over = [a](unsigned v) { return std::uint8_t((v * a + 255 * (255 - a) + 127) / 255); };
    return MakeColor32(over((c >> 16) & 255), over((c >> 8) & 255), over(c & 255), std::uint8_t(a));
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

void Patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

void PackBits(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>& out)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 3) {
            out.push_back(std::uint8_t(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        std::size_t start = i;
        while (i < n && i - start < 128 && !(i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]))
            ++i;
        out.push_back(std::uint8_t(i - start - 1));
        out.insert(out.end(), in + start, in + i);
    }
}

// Channel c (0..2 = R, G, B, 3 = A) of every row, PackBits-coded: the row byte counts, then the
// rows; matted composes the colors over white.
void WritePackedChannel(const TBitmap32& b, int c, bool matted, std::vector<std::uint8_t>& counts,
                        std::vector<std::uint8_t>& data)
{
    const int shift = c == 3 ? 24 : 16 - 8 * c;
    std::vector<std::uint8_t> row(std::size_t(b.Width()));
    for (int y = 0; y < b.Height(); ++y) {
        const TColor32* src = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            row[x] = std::uint8_t((matted ? MatteWhite(src[x]) : src[x]) >> shift);
        std::size_t before = data.size();
        PackBits(row.data(), row.size(), data);
        Put16(counts, std::uint32_t(data.size() - before));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePsd(const TBitmap32& bitmap, bool withAlpha)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w <= 0 || h <= 0 || w > 30000 || h > 30000)  // the format's limits
        return {};
    const int channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0});
    Put16(out, channels);
    Put32(out, h);
    Put32(out, w);
    Put16(out, 8);
    Put16(out, kRgbMode);
    Put32(out, 0);  // no color mode data
    Put32(out, 0);  // no image resources

    // The layer keeps the straight colors; the merged image of a transparent document holds them
    // composed over white, as readers of the merged image expect (opaque pixels are unchanged).
    std::vector<std::uint8_t> counts[4], packed[4], mergedCounts[4], mergedPacked[4];
    for (int c = 0; c < channels; ++c) {
        WritePackedChannel(bitmap, c, false, counts[c], packed[c]);
        if (withAlpha && c < 3)
            WritePackedChannel(bitmap, c, true, mergedCounts[c], mergedPacked[c]);
        else
            mergedCounts[c] = counts[c], mergedPacked[c] = packed[c];
    }

    const std::size_t layerSectionAt = out.size();
    Put32(out, 0);
    if (withAlpha) {
        // One layer; the negative count says the merged image's fourth channel is its alpha.
        const std::size_t layerInfoAt = out.size();
        Put32(out, 0);
        Put16(out, 0xFFFF);                                          // -1 layers
        Put32(out, 0), Put32(out, 0), Put32(out, h), Put32(out, w);  // top, left, bottom, right
        Put16(out, 4);
        const int ids[4] = {0xFFFF, 0, 1, 2};  // alpha (-1), R, G, B
        const int order[4] = {3, 0, 1, 2};
        for (int i = 0; i < 4; ++i) {
            Put16(out, ids[i]);
            Put32(out, std::uint32_t(2 + counts[order[i]].size() + packed[order[i]].size()));
        }
        out.insert(out.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm'});
        out.insert(out.end(), {255, 0, 0, 0});  // opacity, clipping, flags, filler
        const char name[] = "Layer 1";
        const std::size_t nameField = (1 + sizeof name - 1 + 3) / 4 * 4;  // Pascal string padded to 4
        Put32(out, std::uint32_t(4 + 4 + nameField));
        Put32(out, 0);  // no layer mask
        Put32(out, 0);  // no blending ranges
        out.push_back(std::uint8_t(sizeof name - 1));
        out.insert(out.end(), name, name + sizeof name - 1);
        out.resize(out.size() + nameField - sizeof name, 0);
        for (int i = 0; i < 4; ++i) {
            Put16(out, 1);  // PackBits
            out.insert(out.end(), counts[order[i]].begin(), counts[order[i]].end());
            out.insert(out.end(), packed[order[i]].begin(), packed[order[i]].end());
        }
        if ((out.size() - layerInfoAt - 4) % 2)
            out.push_back(0);
        Patch32(out, layerInfoAt, std::uint32_t(out.size() - layerInfoAt - 4));
        Put32(out, 0);  // no global layer mask
    }
    Patch32(out, layerSectionAt, std::uint32_t(out.size() - layerSectionAt - 4));

    Put16(out, 1);  // merged image, PackBits
    for (int c = 0; c < channels; ++c)
        out.insert(out.end(), mergedCounts[c].begin(), mergedCounts[c].end());
    for (int c = 0; c < channels; ++c)
        out.insert(out.end(), mergedPacked[c].begin(), mergedPacked[c].end());
    return out;
}

}  // namespace huebench
