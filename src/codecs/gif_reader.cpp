// GIF's first frame through giflib, straight into the bitmap.
#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <new>
#include <vector>

namespace huebench {

namespace {

// What the file says up to the first frame's pixel data.
struct TGifHeader {
    std::uint32_t Width = 0;  // the canvas: the screen, grown to hold the first frame
    std::uint32_t Height = 0;
    int Transparent = -1;       // the transparent index of the first frame's control block
    std::size_t TableSize = 0;  // entries of the colour table that applies (0: none at all)
    std::uint64_t DataBytes = 0;
    std::uint32_t FrameWidth = 0;
    std::uint32_t FrameHeight = 0;
};

bool ReadGifHeader(std::span<const std::uint8_t> data, TGifHeader& out)
{
    if (!SniffGif(data))
        return false;
    fmt::TSpanReader r(data);
    r.Seek(6);
    std::uint32_t w = r.U16LE(), h = r.U16LE();
    const std::uint8_t flags = r.U8();
    r.Skip(2);
    std::size_t table = 0;
    if (flags & 0x80) {
        table = std::size_t(2) << (flags & 7);
        r.Skip(3 * table);
    }
    int transparent = -1;
    while (r.Ok()) {
        const std::uint8_t block = r.U8();
        if (block == 0x21) {
            const std::uint8_t label = r.U8();
            bool first = true;
            for (std::uint8_t len = r.U8(); len != 0 && r.Ok(); len = r.U8()) {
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
            w = std::min<std::uint32_t>(std::max(w, left + fw), 65535);
            h = std::min<std::uint32_t>(std::max(h, top + fh), 65535);
            const std::uint8_t f = r.U8();
            if (f & 0x80) {
                table = std::size_t(2) << (f & 7);
                r.Skip(3 * table);
            }
            r.U8();  // LZW code size
            std::uint64_t bytes = 0;
            for (std::uint8_t len = r.U8(); len != 0 && r.Ok(); len = r.U8()) {
                bytes += len;
                r.Skip(len);
            }
            if (!r.Ok())
                return false;
            out = {w, h, transparent, table, bytes, fw, fh};
            return true;
        } else {
            return false;
        }
    }
    return false;
}

// The first frame's transparent index counts when a colour table holds it, or when there is no
// table at all (the index then names the one colour that is not black).
// One LZW code stands for at most 4096 pixels, so a frame needs some data behind it; with less
// the file is cut short, and its canvas is not worth allocating.
bool EnoughData(const TGifHeader& h)
{
    return h.DataBytes * 4096 * 8 / 12 >= std::uint64_t(h.FrameWidth) * h.FrameHeight;
}

bool HeaderHasAlpha(const TGifHeader& h)
{
    return h.Transparent >= 0 && (h.TableSize == 0 || std::size_t(h.Transparent) < h.TableSize);
}

struct TSource {
    std::span<const std::uint8_t> Data;
    std::size_t Pos;
};

int OnRead(GifFileType* gif, GifByteType* out, int n)
{
    auto* s = static_cast<TSource*>(gif->UserData);
    const std::size_t take = std::min(std::size_t(std::max(n, 0)), s->Data.size() - s->Pos);
    std::memcpy(out, s->Data.data() + s->Pos, take);
    s->Pos += take;
    return int(take);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

}  // namespace

bool SniffGif(std::span<const std::uint8_t> data)
{
    return fmt::StartsWith(data, "GIF87a", 6) || fmt::StartsWith(data, "GIF89a", 6);
}

bool ReadGifInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    TGifHeader h;
    if (!ReadGifHeader(data, h) || !EnoughData(h) ||
        !PixelBudgetAllows(h.Width ? h.Width : 1, h.Height ? h.Height : 1))
        return false;
    out.Width = int(std::max<std::uint32_t>(h.Width, 1));
    out.Height = int(std::max<std::uint32_t>(h.Height, 1));
    out.HasAlpha = HeaderHasAlpha(h);
    return true;
}

bool DecodeGifBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    TGifHeader h;
    if (!ReadGifHeader(data, h) || !PixelBudgetAllows(h.Width ? h.Width : 1, h.Height ? h.Height : 1))
        return false;
    if (!EnoughData(h))
        return false;
    TSource source{data, 0};
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&source, OnRead, &error));
    if (!gif)
        return false;
    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (DGifGetRecordType(gif.get(), &type) == GIF_OK && type == EXTENSION_RECORD_TYPE) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
            return false;
        bool first = true;
        while (block) {
            if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] >= 4)
                transparent = (block[1] & 1) ? block[4] : -1;
            first = false;
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                return false;
        }
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return false;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // Palette entries as the colours they show; anything outside the table shows black.
    std::array<TColor32, 256> lut{};
    const int entries = map ? std::min(map->ColorCount, 256) : 0;
    for (int i = 0; i < entries; ++i)
        lut[std::size_t(i)] = MakeColor32(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    if (transparent >= 0 && transparent < 256)
        lut[std::size_t(transparent)] = 0;
    const bool hasAlpha = transparent >= 0 && (entries == 0 || transparent < entries);
    const TColor32 opaque = hasAlpha ? 0 : 0xFF000000u;
    if (!hasAlpha)
        for (TColor32& c : lut)
            c |= opaque;
    else if (entries == 0)
        for (std::size_t i = 0; i < lut.size(); ++i)
            lut[i] = int(i) == transparent ? 0 : 0xFF000000u;

    const int w = int(std::max<std::uint32_t>(h.Width, 1)), ht = int(std::max<std::uint32_t>(h.Height, 1));
    std::vector<GifPixelType> line;
    try {
        out.Bitmap.SetSizeUninitialized(w, ht);
        line.resize(std::size_t(std::max(frame.Width, 1)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Where the first frame does not reach: the screen's background colour.
    const bool background = gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount;
    std::fill(out.Bitmap.Bits(), out.Bitmap.Bits() + std::size_t(w) * std::size_t(ht),
              background ? lut[std::size_t(gif->SBackGroundColor) & 255] : opaque);
    out.HasAlpha = hasAlpha;
    // Interlaced frames store every 8th row from 0, every 8th from 4, every 4th from 2, then the odd rows.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    int done = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step, ++done) {
            // A frame whose data ends early shows what it holds, as browsers do.
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                return done > 0;
            const int y = frame.Top + row;
            if (y >= ht)
                continue;
            TColor32* dst = out.Bitmap.ScanLine(y);
            const int x1 = std::min(frame.Left + frame.Width, w);
            for (int x = frame.Left; x < x1; ++x)
                dst[x] = lut[line[std::size_t(x - frame.Left)]];
            if (progress && done % 64 == 63 && !progress->Report(double(done) / frame.Height))
                return false;
        }
    }
    return true;
}

bool DecodeGif(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TDecodedBitmap decoded;
    return DecodeGifBitmap(data, decoded, nullptr) && DecodedToRecord(std::move(decoded), out);
}

}  // namespace huebench
