/*
 * Decodes JNG data in two stages: the chunks are first sorted into byte streams, then the streams
 * are turned into pixels. DecodeJng has ReadChunks fill a TJngStreams with the checked header and
 * the joined payloads. The color stream goes to the JPEG decoder, while DecodeAlpha uses the
 * header to choose between a second JPEG and deflated, PNG-filtered rows. The two planes are
 * merged at the end, and the record is written only once both have decoded, so a failure leaves it
 * as it was.
 */
#include "codecs/fmt_jng.h"

#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace huebench {

namespace {

using fmt::TSpanReader;

constexpr std::uint8_t kSignature[8] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Bounds the chunk loop, since a chunk may be empty and a file could hold a great many of them.
constexpr std::size_t kMaxChunks = 1 << 20;

// Packs a four-letter name with its first letter in the top byte, as ReadChunks packs the type it
// reads: "IEND" gives 0x49454E44. Being constexpr, it can serve as a case label.
constexpr std::uint32_t ChunkType(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

struct TJngHeader {
    std::uint32_t Width = 0, Height = 0;
    std::uint8_t ColorType = 0, SampleDepth = 0, AlphaDepth = 0, AlphaCompression = 0;
    bool HasAlpha() const { return ColorType == 12 || ColorType == 14; }
};

// Accepts only the combinations the decoding steps below can handle, so they need not check the
// header again.
bool ParseHeader(std::span<const std::uint8_t> d, TJngHeader& h)
{
    // Two 32-bit fields and eight single bytes make 16, so none of the reads below can run short.
    if (d.size() != 16)
        return false;
    TSpanReader r(d);
    h.Width = r.U32BE();
    h.Height = r.U32BE();
    h.ColorType = r.U8();
    h.SampleDepth = r.U8();
    const std::uint8_t compression = r.U8(), interlace = r.U8();
    h.AlphaDepth = r.U8();
    h.AlphaCompression = r.U8();
    const std::uint8_t alphaFilter = r.U8(), alphaInterlace = r.U8();
    // The interlace value is checked but not kept, because nothing after this depends on it.
    if (!PixelBudgetAllows(h.Width, h.Height) || compression != 8 || (interlace != 0 && interlace != 8))
        return false;
    if (h.ColorType != 8 && h.ColorType != 10 && h.ColorType != 12 && h.ColorType != 14)
        return false;
    if (h.SampleDepth != 8 && h.SampleDepth != 20)  // 12-bit JPEG alone is beyond Qt's decoder
        return false;
    // Without an alpha channel the alpha fields are ignored, whatever they hold.
    if (!h.HasAlpha())
        return true;
    if (alphaFilter != 0 || alphaInterlace != 0)
        return false;
    if (h.AlphaCompression == 8)
        return h.AlphaDepth == 8;
    // Each depth below 8 divides 8, so a sample never straddles two bytes; the shift in
    // DecodePngAlpha relies on that.
    const std::uint8_t d0 = h.AlphaDepth;
    return h.AlphaCompression == 0 && (d0 == 1 || d0 == 2 || d0 == 4 || d0 == 8 || d0 == 16);
}

// PNG row filters over the inflated alpha rows (one gray channel of `depth` bits).
bool Unfilter(std::vector<std::uint8_t>& rows, std::size_t rowBytes, std::size_t height, std::size_t bpp)
{
    // The first row has none above it, and the filters then take zeros for the missing bytes.
    std::vector<std::uint8_t> prev(rowBytes, 0);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* line = rows.data() + y * (rowBytes + 1);
        const std::uint8_t filter = line[0];
        std::uint8_t* cur = line + 1;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Left, above and upper left, with zeros beyond the left edge. Going left to right
            // matters: cur[i - bpp] must already be restored when it is used.
            const int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            int add;
            switch (filter) {
            case 0:
                add = 0;
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                add = (a + b) / 2;
                break;
            case 4: {
                // The Paeth predictor takes the neighbor nearest to a + b - c, with ties going to
                // a, then b. For a = 10, b = 20, c = 15, p is 15 and the distances are 5, 5 and 0,
                // so c is chosen.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default:
                return false;
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44.
            cur[i] = std::uint8_t(cur[i] + add);
        }
        std::memcpy(prev.data(), cur, rowBytes);
    }
    return true;
}

// The PNG-style alpha: zlib data inflating to exactly height filtered rows.
bool DecodePngAlpha(const std::vector<std::uint8_t>& zdata, const TJngHeader& h,
                    std::vector<std::uint8_t>& alpha)
{
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. The total
    // adds one filter byte a row.
    const std::size_t rowBytes = (std::size_t(h.Width) * h.AlphaDepth + 7) / 8;
    const std::size_t total = (rowBytes + 1) * h.Height;
    // Deflate cannot compress better than about 1032:1; refuse before allocating for far too little data.
    if (zdata.empty() || total / 1032 > zdata.size())
        return false;
    std::vector<std::uint8_t> rows(total);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    std::size_t inPos = 0, outPos = 0;
    int rc = Z_OK;
    // Stops as soon as the rows are full, so anything the stream holds beyond them is not read.
    while (rc == Z_OK && outPos < total) {
        // zlib counts in 32 bits: feed and drain in slices.
        const std::size_t inChunk = std::min<std::size_t>(zdata.size() - inPos, 1u << 30);
        const std::size_t outChunk = std::min<std::size_t>(total - outPos, 1u << 30);
        zs.next_in = const_cast<Bytef*>(zdata.data() + inPos);
        zs.avail_in = uInt(inChunk);
        zs.next_out = rows.data() + outPos;
        zs.avail_out = uInt(outChunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        // zlib leaves the unused part of each slice in avail_in and avail_out; the difference is
        // what this call consumed and produced.
        inPos += inChunk - zs.avail_in;
        outPos += outChunk - zs.avail_out;
        if (rc == Z_BUF_ERROR && inPos < zdata.size())
            rc = Z_OK;  // output slice full; go on
    }
    inflateEnd(&zs);
    // Z_OK is as good as Z_STREAM_END here, because the loop may stop before zlib has seen the end
    // of the stream. A stream that ends early leaves outPos short and fails.
    if (outPos != total || (rc != Z_OK && rc != Z_STREAM_END))
        return false;
    const std::size_t bpp = h.AlphaDepth == 16 ? 2 : 1;
    if (!Unfilter(rows, rowBytes, h.Height, bpp))
        return false;
    alpha.resize(std::size_t(h.Width) * h.Height);
    // The largest sample value, 15 for 4 bits, which also serves as the mask for packed samples.
    const unsigned maxValue = (1u << h.AlphaDepth) - 1;
    for (std::size_t y = 0; y < h.Height; ++y) {
        const std::uint8_t* line = rows.data() + y * (rowBytes + 1) + 1;
        for (std::size_t x = 0; x < h.Width; ++x) {
            unsigned v;
            if (h.AlphaDepth == 16)
                v = (line[2 * x] << 8) | line[2 * x + 1];
            else if (h.AlphaDepth == 8)
                v = line[x];
            else {
                // Packed samples start at the high end of a byte. At depth 2, pixel 5 begins at
                // bit 10, so it is in byte 1 and is shifted down by 8 - 2 - 2 = 4.
                const std::size_t bit = x * h.AlphaDepth;
                v = (line[bit / 8] >> (8 - h.AlphaDepth - bit % 8)) & maxValue;
            }
            alpha[y * h.Width + x] = fmt::ScaleSampleTo8(v, maxValue);
        }
    }
    return true;
}

// The data of the chunks up to IEND: the color JPEG (its 8-bit part), and the alpha as JPEG or as
// PNG-style deflated rows.
struct TJngStreams {
    // Set from JHDR before a payload is stored; it tells which of the two alpha streams is used.
    TJngHeader Header;
    std::vector<std::uint8_t> Jpeg, JpegAlpha, ZAlpha;
};

// Walks length, type, data and checksum chunk by chunk, and succeeds only on reaching IEND. Chunks
// of the same kind are appended in file order, so a stream split over several of them comes out
// whole.
bool ReadChunks(std::span<const std::uint8_t> data, TJngStreams& s)
{
    TSpanReader r(data, sizeof kSignature);
    bool haveHeader = false, separated = false;
    for (std::size_t n = 0; n < kMaxChunks; ++n) {
        const std::uint32_t length = r.U32BE();
        // Type and data are taken as one span because the checksum covers both, but not the
        // length.
        auto typeAndData = r.Bytes(std::size_t(4) + length);
        const std::uint32_t crc = r.U32BE();
        // Checked after all three reads and before the span is indexed, so a truncated chunk ends
        // here.
        if (!r.Ok() || length > 0x7FFFFFFFu)
            return false;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION  // let the fuzzer past the checksums
        if (crc32(0, typeAndData.data(), uInt(typeAndData.size())) != crc)
            return false;
#else
        (void)crc;
#endif
        const std::uint32_t type = (std::uint32_t(typeAndData[0]) << 24) | (typeAndData[1] << 16) |
                                   (typeAndData[2] << 8) | typeAndData[3];
        auto body = typeAndData.subspan(4);
        // JHDR must come first. A second one reaches the default case below and fails, as its
        // capital J marks it as critical.
        if (!haveHeader) {
            if (type != ChunkType("JHDR") || !ParseHeader(body, s.Header))
                return false;
            haveHeader = true;
            continue;
        }
        switch (type) {
        case ChunkType("JDAT"):
            if (!separated)  // after JSEP comes the 12-bit part of a 20-bit image
                s.Jpeg.insert(s.Jpeg.end(), body.begin(), body.end());
            break;
        case ChunkType("JSEP"):
            separated = true;
            break;
        case ChunkType("IDAT"):
            s.ZAlpha.insert(s.ZAlpha.end(), body.begin(), body.end());
            break;
        case ChunkType("JDAA"):
            s.JpegAlpha.insert(s.JpegAlpha.end(), body.begin(), body.end());
            break;
        case ChunkType("IEND"):
            return true;
        default:
            // Bit 0x20 is the lower-case bit of the first letter: a type starting with 't' (0x74)
            // can be skipped, one starting with 'J' (0x4A) cannot.
            if (!(typeAndData[0] & 0x20))  // an unknown critical chunk
                return false;
            break;
        }
    }
    return false;  // no IEND
}

// The alpha plane, 8 bits a pixel (left empty for an image without alpha).
bool DecodeAlpha(const TJngStreams& s, std::vector<std::uint8_t>& alpha)
{
    const TJngHeader& h = s.Header;
    // Success with an empty plane, which DecodeJng takes as fully opaque.
    if (!h.HasAlpha())
        return true;
    if (h.AlphaCompression != 8)
        return DecodePngAlpha(s.ZAlpha, h, alpha);
    TBitmap32 a;
    if (!DecodeEmbeddedJpeg(s.JpegAlpha, h.Width, h.Height, a))
        return false;
    // A gray stream as it should be; the weights only matter for one stored in color.
    alpha.resize(std::size_t(h.Width) * h.Height);
    // Read as one unbroken run of Width * Height pixels, in the same order as the alpha plane.
    const TColor32* p = a.Bits();
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        const TColor32 c = p[i];
        // The weights add up to 32, so a gray pixel keeps its exact value: 200 * 32 / 32 = 200.
        alpha[i] = std::uint8_t((((c >> 16) & 0xFF) * 11 + ((c >> 8) & 0xFF) * 16 + (c & 0xFF) * 5) / 32);
    }
    return true;
}

TPixelFormat FormatOfColorType(std::uint8_t colorType)
{
    switch (colorType) {
    case 8:
        return TPixelFormat::Gray;
    case 10:
        return TPixelFormat::Rgb;
    case 12:
        return TPixelFormat::GrayAlpha;
    // Only 14 is left, since ParseHeader lets no other value through.
    default:
        return TPixelFormat::Rgba;
    }
}

}  // namespace

bool SniffJng(std::span<const std::uint8_t> data)
{
    return data.size() >= sizeof kSignature && std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

bool DecodeJng(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TJngStreams s;
    if (!SniffJng(data) || !ReadChunks(data, s))
        return false;
    const TJngHeader& h = s.Header;
    TBitmap32 color;
    std::vector<std::uint8_t> alpha;
    if (!DecodeEmbeddedJpeg(s.Jpeg, h.Width, h.Height, color) || !DecodeAlpha(s, alpha))
        return false;

    out.Width = int(h.Width);
    out.Height = int(h.Height);
    out.Palette.clear();
    out.Pixels.assign(std::size_t(h.Width) * h.Height, 0);
    for (std::uint32_t y = 0; y < h.Height; ++y) {
        const TColor32* line = color.ScanLine(int(y));
        TColor32* dst = out.Pixels.data() + std::size_t(y) * h.Width;
        for (std::uint32_t x = 0; x < h.Width; ++x) {
            const std::uint8_t a = alpha.empty() ? 255 : alpha[std::size_t(y) * h.Width + x];
            // Whatever the JPEG decoder left in the top byte is masked off and replaced by the
            // alpha.
            dst[x] = (TColor32(line[x]) & 0x00FFFFFFu) | (TColor32(a) << 24);
        }
    }
    out.Format = FormatOfColorType(h.ColorType);
    return true;
}

}  // namespace huebench
