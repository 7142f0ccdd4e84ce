// The PNG writer of its own on zlib: rows filtered for screen content and deflated in bands on
// several threads; chunk checksums by libdeflate.
#include "codecs/library_codecs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <new>
#include <thread>
#include <vector>
#include <zlib.h>

namespace huebench {

static_assert(std::endian::native == std::endian::little, "B, G, R, A bytes make $AARRGGBB");

namespace {

void PutU32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    const std::uint8_t b[4] = {std::uint8_t(x >> 24), std::uint8_t(x >> 16), std::uint8_t(x >> 8),
                               std::uint8_t(x)};
    v.insert(v.end(), b, b + 4);
}

// Appends a chunk whose body is already at body_pos..end of v (after its length and type).
void CloseChunk(std::vector<std::uint8_t>& v, std::size_t lengthPos)
{
    const std::size_t body = lengthPos + 8;
    const std::uint32_t len = std::uint32_t(v.size() - body);
    v[lengthPos] = std::uint8_t(len >> 24);
    v[lengthPos + 1] = std::uint8_t(len >> 16);
    v[lengthPos + 2] = std::uint8_t(len >> 8);
    v[lengthPos + 3] = std::uint8_t(len);
    PutU32(v, std::uint32_t(libdeflate_crc32(0, v.data() + lengthPos + 4, v.size() - lengthPos - 4)));
}

std::size_t OpenChunk(std::vector<std::uint8_t>& v, const char* type)
{
    const std::size_t pos = v.size();
    PutU32(v, 0);
    v.insert(v.end(), type, type + 4);
    return pos;
}

// A filtered byte's size as a signed value: |v| for v below 128, else 256 - v (as unsigned bytes,
// so that the loops below work on sixteen at once).
inline std::uint8_t Magnitude(std::uint8_t v)
{
    return std::min(v, std::uint8_t(0u - v));
}

// One row in PNG order (R, G, B[, A]) with its filter byte into out (n + 1 bytes): the filter
// whose bytes have the smallest sum of signed magnitudes, the usual guess of what deflates best.
// Screen content is mostly flat runs and repeats, where None, Sub and Up already give the zeros
// deflate wants; Paeth is tried only where they leave much behind, since photos gain from it.
void FilterRow(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t n, std::size_t bpp,
               std::uint8_t* out)
{
    std::uint32_t costNone = 0, costSub = 0, costUp = 0;
    for (std::size_t i = 0; i < bpp; ++i) {
        costNone += Magnitude(cur[i]);
        costSub += Magnitude(cur[i]);
        costUp += Magnitude(std::uint8_t(cur[i] - prev[i]));
    }
    for (std::size_t i = bpp; i < n; ++i) {
        costNone += Magnitude(cur[i]);
        costSub += Magnitude(std::uint8_t(cur[i] - cur[i - bpp]));
        costUp += Magnitude(std::uint8_t(cur[i] - prev[i]));
    }
    const std::uint32_t best = std::min({costNone, costSub, costUp});
    std::uint8_t* f = out + 1;
    if (best > n / 4) {
        std::uint32_t costPaeth = 0;
        for (std::size_t i = 0; i < bpp; ++i)
            f[i] = std::uint8_t(cur[i] - prev[i]);
        for (std::size_t i = bpp; i < n; ++i) {
            // The predictor without branches, so that the loop vectorises: with p = a + b - c,
            // |p - a| = |b - c|, |p - b| = |a - c| and |p - c| = |a + b - 2c|.
            // In 16 bits, eight lanes to a vector.
            const std::int16_t a = cur[i - bpp], b = prev[i], c = prev[i - bpp];
            const std::int16_t pa = std::int16_t(std::abs(std::int16_t(b - c)));
            const std::int16_t pb = std::int16_t(std::abs(std::int16_t(a - c)));
            const std::int16_t pc = std::int16_t(std::abs(std::int16_t(a + b - 2 * c)));
            const std::int16_t predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            f[i] = std::uint8_t(cur[i] - predictor);
        }
        for (std::size_t i = 0; i < n; ++i)
            costPaeth += Magnitude(f[i]);
        if (costPaeth < best) {
            out[0] = 4;
            return;
        }
    }
    if (best == costNone) {
        out[0] = 0;
        std::memcpy(f, cur, n);
    } else if (best == costSub) {
        out[0] = 1;
        std::memcpy(f, cur, bpp);
        for (std::size_t i = bpp; i < n; ++i)
            f[i] = std::uint8_t(cur[i] - cur[i - bpp]);
    } else {
        out[0] = 2;
        for (std::size_t i = 0; i < n; ++i)
            f[i] = std::uint8_t(cur[i] - prev[i]);
    }
}

// A row of the bitmap in PNG's byte order.
void ToPngOrder(const TColor32* src, std::size_t w, bool withAlpha, std::uint8_t* out)
{
    if (withAlpha) {
        for (std::size_t x = 0; x < w; ++x) {
            const TColor32 c = src[x];
            out[4 * x] = std::uint8_t(c >> 16);
            out[4 * x + 1] = std::uint8_t(c >> 8);
            out[4 * x + 2] = std::uint8_t(c);
            out[4 * x + 3] = std::uint8_t(c >> 24);
        }
    } else {
        // Four bytes stored a pixel (R, G, B and a zero the next pixel overwrites), which compiles
        // to a byte swap and one store; the row's last pixel stays within the row.
        for (std::size_t x = 0; x + 1 < w; ++x) {
            const std::uint32_t rgb = __builtin_bswap32(src[x]) >> 8;
            std::memcpy(out + 3 * x, &rgb, 4);
        }
        const TColor32 c = src[w - 1];
        out[3 * w - 3] = std::uint8_t(c >> 16);
        out[3 * w - 2] = std::uint8_t(c >> 8);
        out[3 * w - 1] = std::uint8_t(c);
    }
}

// The image data is filtered and deflated in bands of rows, by up to four threads. Each band is
// a deflate stream of its own that ends with a sync flush (an empty stored block, so it stops on a
// byte boundary without ending the stream), except the last, which ends the stream: the bands
// joined make the one zlib stream PNG asks for, its Adler-32 combined from the bands'. A band
// cannot refer back into the one before it, which costs about 0.1 % of the size.
class TBandWriter {
public:
    TBandWriter(const TBitmap32& image, bool withAlpha, int level)
        : image_(image), withAlpha_(withAlpha), level_(std::clamp(level, 1, 9)),
          w_(std::size_t(image.Width())), h_(std::size_t(image.Height())), bpp_(withAlpha ? 4 : 3),
          n_(w_ * bpp_), stride_(n_ + 1),
          bandRows_(std::max<std::size_t>(1, (std::size_t(1) << 20) / stride_)),
          bands_((h_ + bandRows_ - 1) / bandRows_), out_(bands_), adler_(bands_)
    {
    }

    // Deflates every band; false when stopped (progress said so) or out of memory.
    bool Run(TProgress* progress)
    {
        const std::size_t threads =
            std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 4, bands_});
        // libdeflate picks its checksum code on the first call: make that call here, before the
        // helpers, so that they do not race to pick it.
        static const std::uint8_t kNothing = 0;
        (void)libdeflate_adler32(1, &kNothing, 0);
        std::vector<std::thread> helpers;
        try {
            helpers.reserve(threads - 1);
            for (std::size_t t = 1; t < threads; ++t)
                helpers.emplace_back([this] { Work(nullptr); });
        } catch (const std::exception&) {  // no thread to be had: fewer helpers, same result
        }
        Work(progress);
        for (std::thread& t : helpers)
            t.join();
        return !failed_;
    }

    // The zlib stream: header, the bands, the Adler-32 of the filtered data.
    void AppendZlib(std::vector<std::uint8_t>& png) const
    {
        png.reserve(png.size() + DeflatedSize() + 24);
        png.push_back(0x78);  // deflate, 32 KiB window
        png.push_back(0x01);  // no dictionary; the check bits make 0x7801 a multiple of 31
        std::uint32_t adler = 1;
        for (std::size_t b = 0; b < bands_; ++b) {
            png.insert(png.end(), out_[b].begin(), out_[b].end());
            adler = std::uint32_t(adler32_combine(adler, adler_[b], z_off_t(BandRows(b) * stride_)));
        }
        PutU32(png, adler);
    }

    std::size_t DeflatedSize() const
    {
        std::size_t total = 6;
        for (const auto& b : out_)
            total += b.size();
        return total;
    }

private:
    std::size_t BandRows(std::size_t b) const { return std::min(bandRows_, h_ - b * bandRows_); }

    void Work(TProgress* progress)
    {
        try {
            std::vector<std::uint8_t> rows(2 * n_), filtered(bandRows_ * stride_), deflated;
            z_stream z{};
            // Memory level 7 (a 16K-entry hash): on screenshots about 9 % less work than the
            // default 8 for 0.02 % more bytes.
            if (deflateInit2(&z, level_, Z_DEFLATED, -15, 7, Z_DEFAULT_STRATEGY) != Z_OK) {
                failed_ = true;
                return;
            }
            deflated.resize(deflateBound(&z, uLong(bandRows_ * stride_)) + 16);
            for (std::size_t b = next_++; b < bands_ && !failed_; b = next_++)
                if (!Band(b, z, rows.data(), filtered.data(), deflated, progress))
                    failed_ = true;
            deflateEnd(&z);
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }

    bool Band(std::size_t b, z_stream& z, std::uint8_t* rows, std::uint8_t* filtered,
              std::vector<std::uint8_t>& deflated, TProgress* progress)
    {
        const std::size_t first = b * bandRows_, count = BandRows(b);
        std::uint8_t* prev = rows;
        std::uint8_t* cur = rows + n_;
        if (first == 0)
            std::fill(prev, prev + n_, std::uint8_t(0));
        else
            ToPngOrder(image_.ScanLine(int(first - 1)), w_, withAlpha_, prev);
        for (std::size_t y = 0; y < count; ++y) {
            ToPngOrder(image_.ScanLine(int(first + y)), w_, withAlpha_, cur);
            FilterRow(cur, prev, n_, bpp_, filtered + y * stride_);
            std::swap(prev, cur);
            if (progress && y % 64 == 63 && !progress->Report(0.9 * double(done_ + y + 1) / double(h_)))
                return false;
        }
        const std::size_t bytes = count * stride_;
        adler_[b] = std::uint32_t(libdeflate_adler32(1, filtered, bytes));
        if (deflateReset(&z) != Z_OK)
            return false;
        z.next_in = filtered;
        z.avail_in = uInt(bytes);
        z.next_out = deflated.data();
        z.avail_out = uInt(deflated.size());
        const bool last = b + 1 == bands_;
        if (deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH) != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0)
            return false;
        out_[b].assign(deflated.data(), deflated.data() + (deflated.size() - z.avail_out));
        done_ += count;
        return !progress || progress->Report(0.9 * double(done_) / double(h_));
    }

    const TBitmap32& image_;
    const bool withAlpha_;
    const int level_;
    const std::size_t w_, h_, bpp_, n_, stride_, bandRows_, bands_;
    std::vector<std::vector<std::uint8_t>> out_;
    std::vector<std::uint32_t> adler_;
    std::atomic<std::size_t> next_{0}, done_{0};
    std::atomic<bool> failed_{false};
};

std::vector<std::uint8_t> WritePng(const TBitmap32& image, bool withAlpha, int level, TProgress* progress)
{
    if (image.Empty() || !PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    TBandWriter bands(image, withAlpha, level);
    if (!bands.Run(progress))
        return {};
    // The data stays one IDAT chunk, so its length must fit the chunk's 31 bits.
    if (bands.DeflatedSize() > 0x7FFFFFFFu)
        return {};
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> png(kSignature, kSignature + 8);
    std::size_t chunk = OpenChunk(png, "IHDR");
    PutU32(png, std::uint32_t(image.Width()));
    PutU32(png, std::uint32_t(image.Height()));
    const std::uint8_t ihdr[] = {8, std::uint8_t(withAlpha ? 6 : 2), 0, 0, 0};
    png.insert(png.end(), ihdr, ihdr + 5);
    CloseChunk(png, chunk);
    chunk = OpenChunk(png, "IDAT");
    bands.AppendZlib(png);
    CloseChunk(png, chunk);
    CloseChunk(png, OpenChunk(png, "IEND"));
    if (progress && !progress->Report(1.0))
        return {};
    return png;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha, int level, TProgress* progress)
{
    try {
        return WritePng(image, withAlpha, level, progress);
    } catch (const std::bad_alloc&) {  // the clipboard's copy must not take the program down
        return {};
    }
}

std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha)
{
    return EncodePng(image, withAlpha, kPngDefaultLevel, nullptr);
}

}  // namespace huebench
