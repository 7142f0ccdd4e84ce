/*
 * Recognises image files by their first bytes, decodes them into TImageRecord and encodes bitmaps
 * as JPEG and PNG. For JPEG, GIF, XPM and most PNM files the pixels come from DecodeWithQt; PNG
 * pixels come from ReadPngPixels, and plain PBM has its own parser. Since Qt hands over converted
 * pixels, the decoders also walk the file's own header to fill in the pixel format and palette.
 * Pixels come first, then format and palette, then the EXIF turn for JPEG and PNG. Decoders report
 * failure as false, encoders as an empty vector.
 */
#include "codecs/qt_codecs.h"

#include "codecs/exif_orientation.h"
#include "codecs/fmt_reader.h"
#include "codecs/png_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtGlobal>
#include <algorithm>
#include <cstring>

namespace huebench {

namespace {

// Qt refuses larger decodes on its own as well, so a size it cannot tell up front stays bounded.
constexpr int kQtAllocationLimitMb = int((kMaxImagePixels * 4) >> 20);

// Qt and the libraries under it report every broken file on stderr; a file that fails just fails.
class TQuietQt {
public:
    // The handler is global to the process, so the one it replaces is kept for the destructor to
    // put back.
    TQuietQt()
        : previous_(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}))
    {
    }
    ~TQuietQt() { qInstallMessageHandler(previous_); }
    // A copy would restore the earlier handler while the original is still in scope.
    TQuietQt(const TQuietQt&) = delete;
    TQuietQt& operator=(const TQuietQt&) = delete;

private:
    QtMessageHandler previous_;
};

// Decodes the first image with the given Qt format plugin into out.Width/Height/Pixels.
// Returns the decoded QImage too (some formats read their palette from it).
bool DecodeWithQt(std::span<const std::uint8_t> data, const char* qtFormat, TImageRecord& out,
                  QImage* decoded = nullptr)
{
    // An empty span has nothing to decode, and anything above INT32_MAX bytes is refused before Qt
    // sees it.
    if (data.empty() || data.size() > std::size_t(INT32_MAX))
        return false;
    const TQuietQt quiet;
    QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    // fromRawData does not copy, so the caller's bytes must stay alive and unchanged until the
    // reader below is done.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, qtFormat);
    // Callers that honour EXIF turn the finished record themselves; with Qt's transform on as well
    // the picture would be turned twice.
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(false);
    // The size is invalid when the plugin cannot tell it before decoding. That case passes here
    // and is held by the allocation limit, then by the second budget check after the read.
    const QSize announced = reader.size();
    if (announced.isValid() && !PixelBudgetAllows(std::uint64_t(std::max(0, announced.width())),
                                                  std::uint64_t(std::max(0, announced.height()))))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    if (!PixelBudgetAllows(std::uint64_t(image.width()), std::uint64_t(image.height())))
        return false;
    // Handed out before the conversion below, which would lose the colour table and the original
    // format the callers ask about.
    if (decoded)
        *decoded = image;
    // ARGB32 keeps each pixel as one 0xAARRGGBB word with plain, not premultiplied, alpha, the
    // layout TColor32 uses, so rows can be copied as they are.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return false;
    out.Width = argb.width();
    out.Height = argb.height();
    // The output is packed with no gap between rows, so row y starts at y * Width. Nothing in out
    // has been changed on the failing paths above.
    out.Pixels.resize(std::size_t(out.Width) * std::size_t(out.Height));
    for (int y = 0; y < out.Height; ++y)
        std::memcpy(out.Pixels.data() + std::size_t(y) * std::size_t(out.Width), argb.constScanLine(y),
                    std::size_t(out.Width) * 4);
    return true;
}

// What a PNG (or an image inside an MNG) declares: alpha by colour type or tRNS, palette with
// the tRNS alpha of each entry.
struct TPngHeader {
    bool Found = false;
    // -1 until an IHDR is read; ApplyPngHeader turns any value it does not know into Unknown.
    int ColorType = -1;
    std::vector<TColor32> Palette;
    bool HasTrns = false;
    // The tRNS bytes as they stand in the file. They are alphas only for colour type 3; for types
    // 0 and 2 the chunk holds a transparent colour, and just its presence counts.
    std::vector<std::uint8_t> TrnsAlpha;
};

// Walks the chunks from pos up to the first image's data.
TPngHeader ReadPngChunks(std::span<const std::uint8_t> data, std::size_t pos)
{
    TPngHeader h;
    fmt::TSpanReader r(data);
    r.Seek(pos);
    // A chunk is a 4-byte big-endian length, a 4-byte type, the body and a 4-byte CRC; the length
    // covers the body alone.
    while (r.Ok() && r.Remaining() >= 8) {
        const std::uint32_t len = r.U32BE();
        char type[4];
        for (char& c : type)
            c = char(r.U8());
        const std::size_t body = r.Pos();
        // A chunk cut short ends the walk, and what was gathered so far is still returned.
        if (len > r.Remaining())
            break;
        if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
            if (h.Found)
                break;  // the next image of an MNG
            // Width (4), height (4) and bit depth (1) come before the colour type.
            r.Skip(9);
            h.ColorType = r.U8();
            h.Found = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0 && h.Found) {
            h.Palette.clear();
            // An incomplete last entry is dropped: a length of 8 gives two colours. More than 256
            // entries are ignored, as an index has at most 8 bits.
            for (std::uint32_t i = 0; i + 3 <= len && h.Palette.size() < 256; i += 3) {
                const std::uint8_t cr = r.U8(), cg = r.U8(), cb = r.U8();
                h.Palette.push_back(MakeColor32(cr, cg, cb));
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0 && h.Found) {
            h.HasTrns = true;
            for (std::uint32_t i = 0; i < len && i < 256; ++i)
                h.TrnsAlpha.push_back(r.U8());
        } else if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 ||
                   std::memcmp(type, "MEND", 4) == 0) {
            // PLTE and tRNS come before the pixel data, so nothing of use follows. Before any IHDR
            // these chunks are just stepped over.
            if (h.Found)
                break;
        }
        // Counted from the start of the body, so it does not matter how much of it the branches
        // above have read.
        r.Seek(body + len + 4);  // body and CRC
    }
    return h;
}

// Sets the format, and for colour type 3 the palette; the pixels are left alone. A tRNS chunk is
// what adds alpha to types 0 and 2, while 4 and 6 have a channel of their own.
void ApplyPngHeader(const TPngHeader& h, TImageRecord& out)
{
    switch (h.ColorType) {
    case 0:
        out.Format = h.HasTrns ? TPixelFormat::GrayAlpha : TPixelFormat::Gray;
        break;
    case 2:
        out.Format = h.HasTrns ? TPixelFormat::Rgba : TPixelFormat::Rgb;
        break;
    case 4:
        out.Format = TPixelFormat::GrayAlpha;
        break;
    case 6:
        out.Format = TPixelFormat::Rgba;
        break;
    case 3:
        out.Format = TPixelFormat::Indexed;
        out.Palette = h.Palette;
        // tRNS may be shorter than the palette, and entries beyond it stay as they were read. An
        // alpha of 0x80 turns 0xFF102030 into 0x80102030.
        for (std::size_t i = 0; i < out.Palette.size() && i < h.TrnsAlpha.size(); ++i)
            out.Palette[i] = (out.Palette[i] & 0x00FFFFFFu) | (TColor32(h.TrnsAlpha[i]) << 24);
        break;
    default:
        out.Format = TPixelFormat::Unknown;
        break;
    }
}

// A palette from Qt's color table (XPM keeps its declared colors there).
void FormatFromQImage(const QImage& image, TImageRecord& out)
{
    // These formats store indexes into a colour table, the one-bit ones with two entries, so they
    // all count as Indexed.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        out.Format = TPixelFormat::Indexed;
        out.Palette.clear();
        for (QRgb c : image.colorTable())
            out.Palette.push_back(TColor32(c));
    } else if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) {
        out.Format = TPixelFormat::Gray;
    } else {
        out.Format = image.hasAlphaChannel() ? TPixelFormat::Rgba : TPixelFormat::Rgb;
    }
}

// '#' counts as a blank so that a number or the magic may be followed directly by a comment;
// whoever skips blanks must then skip the comment's text too.
bool IsPnmSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '#';
}

// The blank after the digit is required, which keeps other data that happens to start with "P1" or
// the like from matching.
bool SniffPnm(std::span<const std::uint8_t> data, char ascii, char binary)
{
    return data.size() >= 3 && data[0] == 'P' && (data[1] == ascii || data[1] == binary) &&
           IsPnmSpace(data[2]);
}

// Plain PBM: a bit is the character 0 or 1 (1 is black), and blanks between bits are optional,
// which Qt's reader does not allow.
bool DecodePlainPbm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    // Past the two magic characters, which the caller has checked.
    std::size_t p = 2;
    // A comment is skipped up to its line end, which the next round takes as an ordinary blank.
    auto skipBlanks = [&] {
        while (p < data.size() && IsPnmSpace(data[p])) {
            if (data[p] == '#')
                while (p < data.size() && data[p] != '\n' && data[p] != '\r')
                    ++p;
            else
                ++p;
        }
    };
    auto number = [&](std::uint32_t& v) {
        skipBlanks();
        const std::size_t start = p;
        // Nine digits at most, so the value (up to 999999999) fits 32 bits. With a tenth digit the
        // loop stops on a digit, and the check below refuses the number.
        while (p < data.size() && data[p] >= '0' && data[p] <= '9' && p - start < 9)
            ++p;
        if (p == start || (p < data.size() && !IsPnmSpace(data[p])))
            return false;
        v = 0;
        for (std::size_t i = start; i < p; ++i)
            v = v * 10 + std::uint32_t(data[i] - '0');
        return true;
    };
    std::uint32_t w = 0, h = 0;
    if (!number(w) || !number(h) || !PixelBudgetAllows(w, h))
        return false;
    std::vector<TColor32> pixels;
    // Cannot overflow, since the pixel budget has already passed these sides.
    const std::size_t n = std::size_t(w) * h;
    // Every pixel takes at least one byte, so a short file fails before its canvas is allocated.
    if (data.size() - std::min(p, data.size()) < n)
        return false;
    pixels.reserve(n);
    // Blanks are skipped before each bit but not required, so "0110" and "0 1 1 0" give the same
    // four pixels.
    while (pixels.size() < n) {
        skipBlanks();
        if (p >= data.size() || (data[p] != '0' && data[p] != '1'))
            return false;
        pixels.push_back(data[p++] == '1' ? 0xFF000000u : 0xFFFFFFFFu);
    }
    // The record is filled in only once every pixel has been read, so a failure leaves it
    // unchanged.
    out.Width = int(w);
    out.Height = int(h);
    out.Pixels = std::move(pixels);
    out.Palette.clear();
    out.Format = TPixelFormat::Gray;
    return true;
}

std::vector<std::uint8_t> ToVector(const QByteArray& a)
{
    return std::vector<std::uint8_t>(a.begin(), a.end());
}

// The bitmap as a QImage sharing nothing with it.
QImage ToQImage(const TBitmap32& image, bool withAlpha)
{
    // Null when Qt cannot make an image of this size; WriteWithQt turns that into an empty result.
    QImage q(image.Width(), image.Height(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (q.isNull())
        return q;
    for (int y = 0; y < image.Height(); ++y) {
        auto* line = reinterpret_cast<TColor32*>(q.scanLine(y));
        const TColor32* src = image.ScanLine(y);
        // RGB32 expects its top byte to be 0xFF, so without alpha the source's own value is
        // overwritten and transparent pixels keep their colour.
        for (int x = 0; x < image.Width(); ++x)
            line[x] = withAlpha ? src[x] : (src[x] | 0xFF000000u);
    }
    return q;
}

// Returns the encoded file, or an empty vector on any failure. A negative quality leaves the
// plugin's default in place.
std::vector<std::uint8_t> WriteWithQt(const QImage& image, const char* qtFormat, int quality = -1,
                                      bool progressive = false)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, qtFormat);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return {};
    return ToVector(bytes);
}

}  // namespace

// --- JPEG --------------------------------------------------------------------------------------

bool SniffJpeg(std::span<const std::uint8_t> data)
{
    static const std::uint8_t magic[] = {0xFF, 0xD8, 0xFF};
    return fmt::StartsWith(data, magic, 3);
}

bool DecodeJpeg(std::span<const std::uint8_t> data, TImageRecord& out)
{
    QImage decoded;
    if (!SniffJpeg(data) || !DecodeWithQt(data, "jpeg", out, &decoded))
        return false;
    out.Palette.clear();
    // Taken from Qt's image before conversion, as the pixels in out are 32-bit by now whatever the
    // file held.
    out.Format = decoded.format() == QImage::Format_Grayscale8 ? TPixelFormat::Gray : TPixelFormat::Rgb;
    // The frame header tells a CMYK file (Qt hands it over as RGB already).
    fmt::TSpanReader r(data);
    // Past the two-byte start marker; the segments follow.
    r.Seek(2);
    while (r.Ok() && r.Remaining() >= 4) {
        if (r.U8() != 0xFF)
            break;
        const std::uint8_t marker = r.U8();
        if (marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const std::uint16_t len = r.U16BE();
        // The frame headers lie in C0 to CF, but C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding) share the range and hold no component count.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Precision (1), height (2) and width (2) come before the component count; four
            // components mean CMYK here.
            r.Skip(5);
            if (r.U8() == 4 && r.Ok())
                out.Format = TPixelFormat::Cmyk;
            break;
        }
        // The length includes its own two bytes, so less than 2 is malformed and would make the
        // subtraction below wrap.
        if (len < 2)
            break;
        r.Skip(len - 2u);
    }
    // Comes last, since it works on the finished record; DecodeWithQt has left the pixels as
    // stored.
    ApplyExifOrientation(out, JpegExifOrientation(data));
    return true;
}

// Alpha is dropped, as JPEG has none. Quality is clamped to 1..100, so 0 or a negative value means
// 1 and not the plugin's default.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& image, int quality, bool progressive)
{
    if (!PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    return WriteWithQt(ToQImage(image, false), "jpeg", std::clamp(quality, 1, 100), progressive);
}

// The flag is ignored: the result is opaque either way.
std::vector<std::uint8_t> EncodeJpegDefault(const TBitmap32& image, bool)
{
    return EncodeJpeg(image, 90, false);
}

// --- PNG ----------------------------------------------------------------------------------

bool SniffPng(std::span<const std::uint8_t> data)
{
    static const std::uint8_t magic[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return fmt::StartsWith(data, magic, 8);
}

bool DecodePng(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffPng(data))
        return false;
    // The chunks start right after the 8-byte signature. They are read first so that a file
    // without an IHDR is refused before its pixels are decoded.
    const TPngHeader h = ReadPngChunks(data, 8);
    if (!h.Found || !ReadPngPixels(data, out))
        return false;
    ApplyPngHeader(h, out);
    ApplyExifOrientation(out, PngExifOrientation(data));
    return true;
}

std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha)
{
    if (!PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    QImage q = ToQImage(image, withAlpha);
    if (!withAlpha)
        q = q.convertToFormat(QImage::Format_RGB888);  // colour type 2, no alpha channel
    return WriteWithQt(q, "png");
}

// --- GIF ---------------------------------------------------------------------------------------

bool SniffGif(std::span<const std::uint8_t> data)
{
    return fmt::StartsWith(data, "GIF87a", 6) || fmt::StartsWith(data, "GIF89a", 6);
}

bool DecodeGif(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffGif(data))
        return false;
    fmt::TSpanReader r(data);
    // After the signature come the screen's width and height, the flags and two bytes not needed
    // here.
    r.Seek(6);
    std::uint32_t w = r.U16LE(), h = r.U16LE();
    const std::uint8_t flags = r.U8();
    r.Skip(2);
    std::vector<TColor32> palette;
    auto readTable = [&](std::uint8_t f) {
        palette.clear();
        // The low three bits give the table size, from 2 entries for 0 to 256 for 7.
        const int n = 2 << (f & 7);
        for (int i = 0; i < n && r.Ok(); ++i) {
            const std::uint8_t cr = r.U8(), cg = r.U8(), cb = r.U8();
            palette.push_back(MakeColor32(cr, cg, cb));
        }
    };
    if (flags & 0x80)
        readTable(flags);
    // Up to the first image: its graphic control extension and its own colour table.
    int transparent = -1;
    bool image = false;
    while (r.Ok() && !image) {
        const std::uint8_t block = r.U8();
        if (block == 0x21) {
            const std::uint8_t label = r.U8();
            bool first = true;
            // An extension's data is a chain of sub-blocks, each led by its length and ended by a
            // zero length.
            for (std::uint8_t len = r.U8(); len != 0 && r.Ok(); len = r.U8()) {
                // Only the first sub-block of a graphic control extension counts: flags, a 2-byte
                // delay and the transparent index, which is valid when bit 0 of the flags is set.
                if (label == 0xF9 && first && len >= 4) {
                    const std::uint8_t gce = r.U8();
                    r.Skip(2);
                    const std::uint8_t index = r.U8();
                    transparent = (gce & 1) ? index : -1;
                    r.Skip(len - 4u);
                } else {
                    r.Skip(len);
                }
                first = false;
            }
        } else if (block == 0x2C) {
            const std::uint32_t left = r.U16LE(), top = r.U16LE(), fw = r.U16LE(), fh = r.U16LE();
            // The first frame may reach past the screen; what is drawn is at least that large.
            w = std::max(w, left + fw);
            h = std::max(h, top + fh);
            const std::uint8_t f = r.U8();
            // The frame's own table replaces the global one, as the frame's indexes refer to it.
            if (f & 0x80)
                readTable(f);
            if (!r.Ok())
                return false;
            // One LZW code stands for at most 4096 pixels, so a frame needs some data behind it;
            // with less the file is cut short, and Qt would still paint the whole canvas.
            r.U8();  // code size
            std::uint64_t bytes = 0;
            for (std::uint8_t len = r.U8(); len != 0 && r.Ok(); len = r.U8()) {
                bytes += len;
                r.Skip(len);
            }
            // The data's bits divided by 12, the longest code, times 4096 pixels. Three bytes
            // cover at most 8192 pixels, so a 100 x 100 frame needs at least four.
            if (bytes * 4096 * 8 / 12 < std::uint64_t(fw) * fh)
                return false;
            // A fresh reader also clears the state left by running out of data above, so a frame
            // with enough data but no end mark still passes the check after the loop.
            r = fmt::TSpanReader(data);  // the pixels are Qt's business; only the header was wanted
            image = true;
        } else {
            // Any other block, the trailer included, ends the walk; with no image found the file
            // is refused below.
            break;
        }
    }
    if (!r.Ok() || !image || !PixelBudgetAllows(w ? w : 1, h ? h : 1))
        return false;
    // A first frame reaching past the logical screen grows the canvas to hold it (Qt would cut
    // it at the screen's edge), so Qt gets the screen size that holds the frame.
    std::vector<std::uint8_t> grown;
    if (w != std::uint32_t(data[6] | (data[7] << 8)) || h != std::uint32_t(data[8] | (data[9] << 8))) {
        grown.assign(data.begin(), data.end());
        // The header has 16 bits for each side, while offset plus frame size can reach 131070.
        w = std::min<std::uint32_t>(w, 65535);
        h = std::min<std::uint32_t>(h, 65535);
        // Low byte first: a width of 300 (0x012C) is stored as 2C 01.
        grown[6] = std::uint8_t(w);
        grown[7] = std::uint8_t(w >> 8);
        grown[8] = std::uint8_t(h);
        grown[9] = std::uint8_t(h >> 8);
        // data now points into grown, which therefore has to live until Qt has decoded it.
        data = grown;
    }
    if (!DecodeWithQt(data, "gif", out))
        return false;
    // Only the alpha is cleared, so the entry keeps its colour. An index outside the table is
    // ignored.
    if (transparent >= 0 && std::size_t(transparent) < palette.size())
        palette[std::size_t(transparent)] &= 0x00FFFFFFu;
    out.Format = TPixelFormat::Indexed;
    out.Palette = std::move(palette);
    return true;
}

// --- PBM / PGM / PPM ---------------------------------------------------------------------------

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

bool DecodePnm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffPbm(data) && !SniffPgm(data) && !SniffPpm(data))
        return false;
    // Handled before Qt is asked, because its reader needs blanks between the bits; of the PBM
    // files only the raw ones go on.
    if (data[1] == '1')
        return DecodePlainPbm(data, out);
    // Qt wants the exact variant name to pick its reader.
    const char* qtFormat = SniffPbm(data) ? "pbm" : SniffPgm(data) ? "pgm" : "ppm";
    if (!DecodeWithQt(data, qtFormat, out))
        return false;
    out.Palette.clear();
    out.Format = SniffPpm(data) ? TPixelFormat::Rgb : TPixelFormat::Gray;
    return true;
}

// --- XPM ---------------------------------------------------------------------------------------

bool SniffXpm(std::span<const std::uint8_t> data)
{
    std::size_t i = 0;
    // Up to 64 leading blanks are tolerated, which also bounds the work on data that is all
    // blanks.
    while (i < data.size() && i < 64 &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return fmt::StartsWith(data.subspan(std::min(i, data.size())), "/* XPM */", 9);
}

bool DecodeXpm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    QImage decoded;
    if (!SniffXpm(data) || !DecodeWithQt(data, "xpm", out, &decoded))
        return false;
    // Reads the image as Qt decoded it, since the 32-bit pixels in out no longer tell whether
    // there was a colour table.
    FormatFromQImage(decoded, out);
    return true;
}

}  // namespace huebench
