/*
 * Keeps one table of formats, each row holding its functions for recognizing, reading and writing,
 * and routes requests through it. Data is matched to a row by sniffing, a file name by its
 * extension, and the dialog filters are built from the same rows. Decoding ends in an image record
 * or in a bitmap, and each of the two entry points converts when a format offers just the other
 * way. Decoded results are built in locals and handed over on success, so a failed decode leaves
 * the caller's output as it was.
 */
#include "codecs/formats.h"

#include "codecs/fmt_bmp.h"
#include "codecs/fmt_dds.h"
#include "codecs/fmt_hdr.h"
#include "codecs/fmt_jng.h"
#include "codecs/fmt_pam.h"
#include "codecs/fmt_pcx.h"
#include "codecs/fmt_pfm.h"
#include "codecs/fmt_psd.h"
#include "codecs/fmt_tga.h"
#include "codecs/avif_codec.h"
#include "codecs/heif_reader.h"
#include "codecs/tiff_reader.h"
#include "codecs/webp_codec.h"
#include "codecs/gif_writer.h"
#include "codecs/jpeg2000.h"
#include "codecs/library_codecs.h"
#include "codecs/mng_reader.h"
#include "codecs/xpm.h"
#include "imaging/ascii_text.h"

#include <algorithm>

namespace huebench {

namespace {

std::vector<TFormatInfo> MakeFormats()
{
    using F = TFormatId;
    // The rows must stay in the order of TFormatId, because FormatInfo uses the id as an index.
    // The same order decides which sniffer is asked first, TGA apart, and how the save filter
    // entries are numbered. Function members left out at the end of a row stay null, which means
    // not supported.
    return {
        {F::Bmp, "Windows Bitmap Image", {"*.bmp", "*.dib"}, SniffBmp, DecodeBmp, EncodeBmp},
        {F::Jpeg,
         "Joint Photographic Experts Group Image",
         {"*.jpg", "*.jpeg", "*.jfif", "*.jpe", "*.jif"},
         SniffJpeg,
         DecodeJpeg,
         EncodeJpegDefault},
        {F::Png, "Portable Network Graphics", {"*.png"}, SniffPng, DecodePng, EncodePng},
        {F::Mng, "Multiple Network Graphics", {"*.mng"}, SniffMng, DecodeMng, nullptr},
        {F::Jng, "JPEG Network Graphics", {"*.jng"}, SniffJng, DecodeJng, nullptr},
        {F::Gif, "Graphics Interchange Format", {"*.gif"}, SniffGif, DecodeGif, EncodeGifDefault},
        {F::Dds, "DirectDraw Surface", {"*.dds"}, SniffDds, DecodeDds, nullptr},
        {F::Tga, "Truevision Targa Image", {"*.tga"}, SniffTga, DecodeTga, EncodeTga},
        {F::Pbm, "Portable Bit Map", {"*.pbm"}, SniffPbm, DecodePnm, nullptr},
        {F::Pgm, "Portable Gray Map", {"*.pgm"}, SniffPgm, DecodePnm, nullptr},
        {F::Ppm, "Portable Pixel Map", {"*.ppm"}, SniffPpm, DecodePnm, nullptr},
        {F::Pam, "Portable Arbitrary Map", {"*.pam"}, SniffPam, DecodePam, nullptr},
        {F::Pfm, "Portable Float Map", {"*.pfm"}, SniffPfm, DecodePfm, nullptr},
        {F::Hdr, "Radiance HDR/RGBE", {"*.hdr"}, SniffHdr, DecodeHdr, nullptr},
        {F::Jpeg2000,
         "JPEG 2000 Image",
         {"*.jp2", "*.j2k", "*.j2c", "*.jpx", "*.jpc"},
         SniffJpeg2000,
         DecodeJpeg2000,
         nullptr},
        {F::Psd, "Photoshop Image", {"*.psd", "*.pdd"}, SniffPsd, DecodePsd, EncodePsd},
        {F::Pcx, "ZSoft Paintbrush Image", {"*.pcx"}, SniffPcx, DecodePcx, nullptr},
        {F::Xpm, "X Window Pixmap", {"*.xpm"}, SniffXpm, DecodeXpm, nullptr},
        // Read only straight into the bitmap (no record decoder).
        {F::Webp, "WebP Image", {"*.webp"}, SniffWebp, nullptr, EncodeWebpDefault, DecodeWebp, ReadWebpInfo},
        {F::Avif, "AV1 Image File Format", {"*.avif"}, SniffAvif, nullptr, EncodeAvifDefault, DecodeAvif,
         ReadAvifInfo},
        {F::Tiff, "Tagged Image File Format", {"*.tif", "*.tiff"}, SniffTiff, nullptr, nullptr, DecodeTiff,
         ReadTiffInfo},
        {F::Heif, "High Efficiency Image File Format", {"*.heic", "*.heif"}, SniffHeif, nullptr, nullptr,
         DecodeHeif, ReadHeifInfo},
    };
}

// The formats read straight into the bitmap and whose header tells size and transparency.
void AddDirectPaths(std::vector<TFormatInfo>& formats)
{
    // Decode stays set beside the new functions: DecodeImage goes on using it, while
    // DecodeImageBitmap and ReadImageInfo take the direct ones.
    for (TFormatInfo& f : formats) {
        switch (f.Id) {
        case TFormatId::Png:
            f.DecodeBitmap = DecodePngBitmap;
            f.ReadInfo = ReadPngInfo;
            break;
        case TFormatId::Jpeg:
            f.DecodeBitmap = DecodeJpegBitmap;
            f.ReadInfo = ReadJpegInfo;
            break;
        case TFormatId::Gif:
            f.DecodeBitmap = DecodeGifBitmap;
            f.ReadInfo = ReadGifInfo;
            break;
        case TFormatId::Pbm:
        case TFormatId::Pgm:
        case TFormatId::Ppm:
            f.DecodeBitmap = DecodePnmBitmap;
            f.ReadInfo = ReadPnmInfo;
            break;
        default:
            break;
        }
    }
}

std::string JoinMasks(const TFormatInfo& f)
{
    std::string s;
    for (const char* m : f.Masks) {
        if (!s.empty())
            s += ';';
        s += m;
    }
    return s;
}

}  // namespace

const std::vector<TFormatInfo>& ImageFormats()
{
    // Built on the first call and not changed afterwards, so the pointers and references that the
    // lookups hand out stay valid while the program runs.
    static const std::vector<TFormatInfo> formats = [] {
        std::vector<TFormatInfo> f = MakeFormats();
        AddDirectPaths(f);
        return f;
    }();
    return formats;
}

const TFormatInfo& FormatInfo(TFormatId id)
{
    // id must be one of the enumerators, as it serves directly as the index.
    return ImageFormats()[std::size_t(id)];
}

// The first row whose sniffer accepts the data wins, so a sniffer that accepts too much hides the
// rows after it.
const TFormatInfo* FindFormatByContent(std::span<const std::uint8_t> data)
{
    // TGA has no signature, so it only gets what no other format claims.
    for (const TFormatInfo& f : ImageFormats())
        if (f.Id != TFormatId::Tga && f.Sniff && f.Sniff(data))
            return &f;
    const TFormatInfo& tga = FormatInfo(TFormatId::Tga);
    if (tga.Sniff && tga.Sniff(data))
        return &tga;
    return nullptr;
}

const TFormatInfo* FindWriteFormatByFileName(std::string_view fileName)
{
    // The folder part is cut off first, so that a dot in it is not taken for an extension:
    // "pics.old/photo" has none and gives null. A name that ends in a dot gives null too.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == base.size())
        return nullptr;
    // The masks are compared as they stand, so they must be lower case in the table: "A.PNG"
    // becomes "*.png" here.
    const std::string mask = "*" + AsciiLower(base.substr(dot));
    for (const TFormatInfo& f : ImageFormats())
        if (f.CanWrite() && std::find_if(f.Masks.begin(), f.Masks.end(),
                                         [&](const char* m) { return mask == m; }) != f.Masks.end())
            return &f;
    return nullptr;
}

std::string OpenDialogFilter(std::string_view allImages)
{
    // A filter is a row of pairs, text|masks. The first pair needs the masks of every readable
    // format, so both strings grow in one pass and are joined at the end.
    std::string all, entries;
    for (const TFormatInfo& f : ImageFormats()) {
        if (!f.CanRead())
            continue;
        const std::string masks = JoinMasks(f);
        all += (all.empty() ? "" : ";") + masks;
        entries += "|" + std::string(f.Name) + " (" + masks + ")|" + masks;
    }
    return std::string(allImages) + " (" + all + ")|" + all + entries;
}

const std::string& SaveDialogFilter()
{
    // There is no bar before the first entry, so each entry puts exactly two bars in front of the
    // next one. FindSaveFilterIndex counts on that.
    static const std::string filter = [] {
        std::string s;
        for (const TFormatInfo& f : ImageFormats()) {
            if (!f.CanWrite())
                continue;
            const std::string masks = JoinMasks(f);
            s += (s.empty() ? "" : "|") + std::string(f.Name) + " (" + masks + ")|" + masks;
        }
        return s;
    }();
    return filter;
}

int FindSaveFilterIndex(std::string_view ext)
{
    if (ext.empty())
        return 0;
    const std::string filter = AsciiLower(SaveDialogFilter());
    const std::string needle = "*" + AsciiLower(ext);
    for (std::size_t p = filter.find(needle); p != std::string::npos; p = filter.find(needle, p + 1)) {
        const std::size_t end = p + needle.size();
        // Asking for ';' or ')' keeps "*.jpe" from matching inside "*.jpeg", and finds the mask in
        // the text part of its entry, before that entry's own bar. For ".png" the BMP and JPEG
        // entries put 4 bars in front, so the result is 4 / 2 + 1 = 3.
        if (end < filter.size() && (filter[end] == ';' || filter[end] == ')'))
            return int(std::count(filter.begin(), filter.begin() + std::ptrdiff_t(p), '|')) / 2 + 1;
    }
    return 0;
}

bool FormatHasAlpha(const TImageRecord& record)
{
    switch (record.Format) {
    case TPixelFormat::GrayAlpha:
    case TPixelFormat::Rgba:
    case TPixelFormat::FloatRgba:
        return true;
    case TPixelFormat::Indexed:
        // One such entry is enough, even if no pixel uses it; an empty palette counts as opaque.
        return std::any_of(record.Palette.begin(), record.Palette.end(),
                           [](TColor32 c) { return (c >> 24) < 255; });
    default:
        return false;
    }
}

bool DecodeImage(std::span<const std::uint8_t> data, TImageRecord& record, const TFormatInfo** format)
{
    const TFormatInfo* f = FindFormatByContent(data);
    if (!f || !f->CanRead())
        return false;
    TImageRecord r;
    // CanRead promises at least one of the two functions, so a null Decode means that DecodeBitmap
    // is there. After Decode the record itself is checked: sides below zero count as 0 for the
    // budget, and the pixel vector must hold exactly Width * Height entries.
    if (!f->Decode) {
        TDecodedBitmap decoded;
        if (!f->DecodeBitmap(data, decoded, nullptr) || !DecodedToRecord(std::move(decoded), r))
            return false;
    } else if (!f->Decode(data, r) ||
        !PixelBudgetAllows(std::uint64_t(std::max(r.Width, 0)), std::uint64_t(std::max(r.Height, 0))) ||
        r.Pixels.size() != std::size_t(r.Width) * std::size_t(r.Height)) {
        return false;
    }
    record = std::move(r);
    if (format)
        *format = f;
    return true;
}

bool DecodeImageBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, const TFormatInfo** format,
                       TProgress* progress)
{
    const TFormatInfo* f = FindFormatByContent(data);
    if (!f || !f->CanRead())
        return false;
    if (f->DecodeBitmap) {
        TDecodedBitmap d;
        if (!f->DecodeBitmap(data, d, progress) ||
            !PixelBudgetAllows(std::uint64_t(d.Bitmap.Width()), std::uint64_t(d.Bitmap.Height())))
            return false;
        out = std::move(d);
    } else {
        // DecodeBitmap is null here, so DecodeImage takes its Decode branch, which has already
        // checked the budget and the pixel count. progress gets no reports on this way.
        TImageRecord record;
        if (!DecodeImage(data, record))
            return false;
        TDecodedBitmap d;
        RecordToBitmap(record, d.Bitmap);
        d.HasAlpha = FormatHasAlpha(record);
        out = std::move(d);
    }
    if (format)
        *format = f;
    return true;
}

bool ReadImageInfo(std::span<const std::uint8_t> data, TImageInfo& out, const TFormatInfo** format,
                   bool* headerOnly)
{
    const TFormatInfo* f = FindFormatByContent(data);
    if (!f || !f->CanRead())
        return false;
    if (f->ReadInfo) {
        if (!f->ReadInfo(data, out))
            return false;
    } else {
        // Without a header reader the answer costs a full decode; headerOnly then becomes false,
        // so a caller can tell the slow case.
        TDecodedBitmap d;
        if (!DecodeImageBitmap(data, d))
            return false;
        out = {d.Bitmap.Width(), d.Bitmap.Height(), d.HasAlpha};
    }
    if (format)
        *format = f;
    if (headerOnly)
        *headerOnly = f->ReadInfo != nullptr;
    return true;
}

void RecordToBitmap(const TImageRecord& record, TBitmap32& bitmap)
{
    // Written once below (no zeroing first): a fresh big image is touched only once.
    bitmap.SetSizeUninitialized(record.Width, record.Height);
    // An image without transparency is opaque, whatever a decoder left in the alpha bytes.
    const TColor32 opaque = FormatHasAlpha(record) ? 0 : 0xFF000000u;
    const std::size_t total = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    // The smaller count keeps the copy inside both buffers. If the record has fewer pixels than
    // the bitmap, the rest is filled below, since its memory was not cleared.
    const std::size_t n = std::min(record.Pixels.size(), total);
    TColor32* dst = bitmap.Bits();
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = record.Pixels[i] | opaque;
    std::fill(dst + n, dst + total, TColor32(0));
}

std::vector<std::uint8_t> BitmapToBgr24(const TBitmap32& bitmap)
{
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    std::vector<std::uint8_t> v(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        // The alpha byte is dropped without blending: 0x80102030 gives the bytes 30, 20, 10 in
        // hex.
        const TColor32 c = bitmap.Bits()[i];
        v[i * 3] = std::uint8_t(c);
        v[i * 3 + 1] = std::uint8_t(c >> 8);
        v[i * 3 + 2] = std::uint8_t(c >> 16);
    }
    return v;
}

}  // namespace huebench
