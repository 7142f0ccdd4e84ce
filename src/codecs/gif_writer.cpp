/*
 * Turns a 32-bit bitmap into the bytes of a single-frame GIF held in memory. EncodeGif first tries
 * to give each distinct colour its own palette entry and falls back to quantization only when a
 * 257th colour turns up. Both routes leave the same pair, a palette and one index byte per pixel
 * in row order, which giflib then compresses line by line into a byte vector. Alpha bytes play no
 * part in either route.
 */
#include "codecs/gif_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gif_lib.h>
#include <unordered_map>

namespace huebench {

namespace {

inline int R(TColor32 c)
{
    return int((c >> 16) & 0xFF);
}
inline int G(TColor32 c)
{
    return int((c >> 8) & 0xFF);
}
inline int B(TColor32 c)
{
    return int(c & 0xFF);
}

// Median cut over a 5-bit-per-channel histogram: the box with the most pixels along its longest
// side is split at its median until there are enough boxes; each box gives its mean colour.
class TMedianCut {
public:
    // Counts pixels per cell, dropping the low three bits of each channel, so 200 to 207 share
    // cell 25.
    explicit TMedianCut(const TBitmap32& image) : hist_(kCells, 0)
    {
        const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
        for (std::size_t i = 0; i < n; ++i) {
            const TColor32 c = image.Bits()[i];
            ++hist_[Cell(R(c) >> 3, G(c) >> 3, B(c) >> 3)];
        }
    }

    // May return fewer than count colours, because it stops once each box is down to a single
    // cell. An image without pixels gives one opaque black entry, so the result is never empty.
    std::vector<TColor32> Palette(std::size_t count)
    {
        std::vector<TBox> boxes;
        TBox all{{0, 0, 0}, {31, 31, 31}, 0};
        Shrink(all);
        if (all.Count == 0)
            return {0xFF000000u};
        boxes.push_back(all);
        while (boxes.size() < count) {
            // The box with most pixels that can still be split.
            int best = -1;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const TBox& b = boxes[i];
                const bool splittable = b.Lo[0] < b.Hi[0] || b.Lo[1] < b.Hi[1] || b.Lo[2] < b.Hi[2];
                if (splittable && (best < 0 || b.Count > boxes[std::size_t(best)].Count))
                    best = int(i);
            }
            if (best < 0)
                break;
            TBox a = boxes[std::size_t(best)], b;
            if (!Split(a, b))
                break;
            boxes[std::size_t(best)] = a;
            boxes.push_back(b);
        }
        std::vector<TColor32> palette;
        for (const TBox& b : boxes)
            palette.push_back(Mean(b));
        return palette;
    }

private:
    static constexpr int kCells = 32 * 32 * 32;
    // Bounds are inclusive cell coordinates, 0 to 31 per channel, and Count is the number of
    // pixels, not of cells.
    struct TBox {
        std::array<int, 3> Lo, Hi;
        std::uint64_t Count;
    };
    static int Cell(int r, int g, int b) { return (r << 10) | (g << 5) | b; }

    template <class F> void ForEach(const TBox& box, F f) const
    {
        for (int r = box.Lo[0]; r <= box.Hi[0]; ++r)
            for (int g = box.Lo[1]; g <= box.Hi[1]; ++g)
                for (int b = box.Lo[2]; b <= box.Hi[2]; ++b)
                    if (const std::uint32_t n = hist_[std::size_t(Cell(r, g, b))])
                        f(r, g, b, n);
    }

    // Tightens the box around its populated cells and counts them.
    void Shrink(TBox& box) const
    {
        std::array<int, 3> lo{31, 31, 31}, hi{0, 0, 0};
        std::uint64_t count = 0;
        ForEach(box, [&](int r, int g, int b, std::uint32_t n) {
            const int v[3] = {r, g, b};
            for (int i = 0; i < 3; ++i)
                lo[std::size_t(i)] = std::min(lo[std::size_t(i)], v[i]),
                hi[std::size_t(i)] = std::max(hi[std::size_t(i)], v[i]);
            count += n;
        });
        // An empty box keeps its old bounds, since lo and hi would still be the inverted 31 and 0.
        if (count) {
            box.Lo = lo;
            box.Hi = hi;
        }
        box.Count = count;
    }

    // Cuts a along its longest side, ties going to the earlier channel, and leaves the lower part
    // in a and the upper in b. The box must be tight, as Shrink leaves it: then both end slices
    // hold pixels and neither half comes out empty.
    bool Split(TBox& a, TBox& b) const
    {
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (a.Hi[std::size_t(i)] - a.Lo[std::size_t(i)] >
                a.Hi[std::size_t(axis)] - a.Lo[std::size_t(axis)])
                axis = i;
        std::vector<std::uint64_t> slice(32, 0);
        ForEach(a, [&](int r, int g, int bb, std::uint32_t n) {
            const int v[3] = {r, g, bb};
            slice[std::size_t(v[axis])] += n;
        });
        // The median slice; the lower box keeps at least one slice and the upper one too.
        const std::size_t ax = std::size_t(axis);
        std::uint64_t acc = 0;
        int cut = a.Lo[ax];
        // The loop ends before Hi so that a slice remains for the upper box. With slices 0 to 3
        // holding 1, 1, 1 and 5 pixels, slices 0 to 2 stay below half of 8, so the cut is 2 and
        // the upper box is slice 3 alone.
        for (int s = a.Lo[ax]; s < a.Hi[ax]; ++s) {
            acc += slice[std::size_t(s)];
            cut = s;
            if (acc * 2 >= a.Count)
                break;
        }
        b = a;
        a.Hi[ax] = cut;
        b.Lo[ax] = cut + 1;
        Shrink(a);
        Shrink(b);
        return a.Count > 0 && b.Count > 0;
    }

    TColor32 Mean(const TBox& box) const
    {
        std::uint64_t sr = 0, sg = 0, sb = 0, n = 0;
        ForEach(box, [&](int r, int g, int b, std::uint32_t k) {
            // Cell centres in 8-bit terms.
            sr += std::uint64_t(r * 8 + 4) * k;
            sg += std::uint64_t(g * 8 + 4) * k;
            sb += std::uint64_t(b * 8 + 4) * k;
            n += k;
        });
        if (n == 0)
            return 0xFF000000u;
        return MakeColor32(std::uint8_t((sr + n / 2) / n), std::uint8_t((sg + n / 2) / n),
                           std::uint8_t((sb + n / 2) / n));
    }

    std::vector<std::uint32_t> hist_;
};

// Nearest palette entry, cached per 5-bit cell of the asked colour.
class TNearest {
public:
    // Keeps a reference, so the palette must outlive this object and stay unchanged while cached
    // answers are in use; -1 marks a cell not yet searched.
    explicit TNearest(const std::vector<TColor32>& palette) : palette_(palette), cache_(32 * 32 * 32, -1) {}
    std::uint8_t operator()(int r, int g, int b)
    {
        const std::size_t key = std::size_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        if (cache_[key] < 0) {
            int best = 0;
            long bestD = -1;
            // Distances are measured from the cell centre, not the asked colour, so the cached
            // answer does not depend on which colour of the cell came first: 200 to 207 are all
            // looked up as 204.
            const int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;
            for (std::size_t i = 0; i < palette_.size(); ++i) {
                const long dr = R(palette_[i]) - cr, dg = G(palette_[i]) - cg, db = B(palette_[i]) - cb;
                const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
                if (bestD < 0 || d < bestD)
                    bestD = d, best = int(i);
            }
            cache_[key] = best;
        }
        return std::uint8_t(cache_[key]);
    }

private:
    const std::vector<TColor32>& palette_;
    std::vector<int> cache_;
};

struct TMemWriter {
    std::vector<std::uint8_t> Bytes;
};

// giflib calls this for its output and takes a returned count other than n as a write error.
int WriteMem(GifFileType* gif, const GifByteType* data, int n)
{
    auto* w = static_cast<TMemWriter*>(gif->UserData);
    w->Bytes.insert(w->Bytes.end(), data, data + n);
    return n;
}

}  // namespace

bool ExactPalette(const TBitmap32& image, std::vector<TColor32>& palette, std::vector<std::uint8_t>& indexes)
{
    std::unordered_map<TColor32, std::uint8_t> seen;
    const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
    palette.clear();
    indexes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Alpha is forced to 255 so that pixels differing only in alpha share one entry.
        const TColor32 c = image.Bits()[i] | 0xFF000000u;
        auto it = seen.find(c);
        if (it == seen.end()) {
            // Checked before adding, so an index never exceeds 255 and fits its byte. On failure
            // palette and indexes are left partly filled; EncodeGif has QuantizeImage overwrite
            // both.
            if (palette.size() == 256)
                return false;
            it = seen.emplace(c, std::uint8_t(palette.size())).first;
            palette.push_back(c);
        }
        indexes[i] = it->second;
    }
    return true;
}

void QuantizeImage(const TBitmap32& image, bool dither, std::vector<TColor32>& palette,
                   std::vector<std::uint8_t>& indexes)
{
    palette = TMedianCut(image).Palette(256);
    TNearest nearest(palette);
    const int w = image.Width(), h = image.Height();
    indexes.assign(std::size_t(w) * std::size_t(h), 0);
    // Floyd-Steinberg error rows (current and next), in 1/16 units, with a spare column each side.
    std::vector<std::array<int, 3>> cur(std::size_t(w) + 2, {0, 0, 0}), next(std::size_t(w) + 2, {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const TColor32* src = image.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            int c[3] = {R(src[x]), G(src[x]), B(src[x])};
            // The stored error is in sixteenths, hence the division; clamping keeps each channel
            // in 0 to 255, which the cell key in TNearest relies on.
            if (dither)
                for (int k = 0; k < 3; ++k)
                    c[k] = std::clamp(c[k] + cur[std::size_t(x) + 1][std::size_t(k)] / 16, 0, 255);
            const std::uint8_t idx = nearest(c[0], c[1], c[2]);
            indexes[std::size_t(y) * std::size_t(w) + std::size_t(x)] = idx;
            if (dither) {
                const TColor32 p = palette[idx];
                const int err[3] = {c[0] - R(p), c[1] - G(p), c[2] - B(p)};
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::size_t xi = std::size_t(x) + 1;
                    // The weights 7, 3, 5 and 1 add up to 16: an error of 10 sends 70 right, 30
                    // below left, 50 below and 10 below right, 160 in all. Shares landing in the
                    // spare columns are never read back.
                    cur[xi + 1][k] += err[k] * 7;
                    next[xi - 1][k] += err[k] * 3;
                    next[xi][k] += err[k] * 5;
                    next[xi + 1][k] += err[k];
                }
            }
        }
        // The row below becomes the current one, and the used row is cleared so its old error is
        // not added again.
        std::swap(cur, next);
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
    }
}

std::vector<std::uint8_t> EncodeGif(const TBitmap32& image, bool dither)
{
    const int w = image.Width(), h = image.Height();
    // GIF stores its sides in 16 bits, hence 65535. Negative sides count as 0, since the cast to
    // unsigned would make them huge.
    if (!PixelBudgetAllows(std::uint64_t(std::max(w, 0)), std::uint64_t(std::max(h, 0))) || w > 65535 ||
        h > 65535)
        return {};
    std::vector<TColor32> palette;
    std::vector<std::uint8_t> indexes;
    if (!ExactPalette(image, palette, indexes))
        QuantizeImage(image, dither, palette, indexes);

    // A GIF colour table has a power-of-two size, from 2 to 256 entries: 5 colours give 3 bits and
    // 8 entries, the last three staying black.
    int bits = 1;
    while ((1u << bits) < palette.size())
        ++bits;
    std::vector<GifColorType> colors(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colors[i] =
            GifColorType{GifByteType(R(palette[i])), GifByteType(G(palette[i])), GifByteType(B(palette[i]))};

    TMemWriter sink;
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, WriteMem, &error);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(1 << bits, colors.data());
    bool ok = map != nullptr;
    if (ok)
        ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + std::size_t(y) * std::size_t(w), w) == GIF_OK;
    if (map)
        GifFreeMapObject(map);
    // Closing writes the trailer and frees gif, so it runs after a failed step too, and the bytes
    // are complete only afterwards.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        return {};
    return std::move(sink.Bytes);
}

// Fits the TEncodeFn signature, with dithering always on; the alpha flag has no effect.
std::vector<std::uint8_t> EncodeGifDefault(const TBitmap32& image, bool)
{
    return EncodeGif(image, true);
}

}  // namespace huebench
