#include "codecs/mng_reader.h"

#include "codecs/fmt_jng.h"
#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"
#include "imaging/pixel_budget.h"

#include <utility>
#include <vector>

namespace huebench {

bool SniffMng(std::span<const std::uint8_t> data)
{
    static const std::uint8_t magic[] = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return fmt::StartsWith(data, magic, 8);
}

// The first frame of an MNG: its first embedded PNG or JNG image, read by the same readers as
// a PNG or JNG file, placed where its DEFI chunk puts it on the frame of the MHDR size. The MNG
// library is not used: it leaks its row buffers and zlib stream on every file it opens.
bool DecodeMng(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffMng(data))
        return false;
    fmt::TSpanReader r(data);
    r.Seek(8);
    r.U32BE();
    const bool mhdr = r.U32BE() == 0x4D484452;  // "MHDR"
    const std::uint32_t frameW = r.U32BE(), frameH = r.U32BE();
    if (!r.Ok() || !mhdr || !PixelBudgetAllows(frameW, frameH))
        return false;
    static const std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const std::uint8_t kJngSignature[] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::int32_t left = 0, top = 0;
    r.Seek(8);
    while (r.Ok() && r.Remaining() >= 12) {
        const std::size_t start = r.Pos();
        const std::uint32_t len = r.U32BE(), type = r.U32BE();
        const std::size_t body = r.Pos();
        if (len > r.Remaining() || r.Remaining() - len < 4)
            return false;
        if (type == 0x44454649 && len >= 12) {  // DEFI: object id, flags, then the position
            r.Skip(4);
            left = std::int32_t(r.U32BE());
            top = std::int32_t(r.U32BE());
        } else if (type == 0x49484452 || type == 0x4A484452) {  // IHDR, JHDR: the image
            const bool jng = type == 0x4A484452;
            // Its chunks up to and including IEND, behind the stand-alone file's signature.
            fmt::TSpanReader c(data);
            c.Seek(start);
            bool ended = false;
            while (!ended && c.Ok() && c.Remaining() >= 12) {
                const std::uint32_t clen = c.U32BE(), ctype = c.U32BE();
                if (clen > c.Remaining() || c.Remaining() - clen < 4)
                    return false;
                c.Skip(std::size_t(clen) + 4);
                ended = ctype == 0x49454E44;
            }
            if (!ended)
                return false;
            std::vector<std::uint8_t> image(jng ? kJngSignature : kPngSignature,
                                            (jng ? kJngSignature : kPngSignature) + 8);
            image.insert(image.end(), data.begin() + std::ptrdiff_t(start),
                         data.begin() + std::ptrdiff_t(c.Pos()));
            TImageRecord rec;
            if (!(jng ? DecodeJng(image, rec) : DecodePng(image, rec)))
                return false;
            if (left == 0 && top == 0 && std::uint32_t(rec.Width) == frameW &&
                std::uint32_t(rec.Height) == frameH) {
                out = std::move(rec);
                return true;
            }
            // Elsewhere on the frame: what the image does not cover stays transparent.
            out.Width = int(frameW);
            out.Height = int(frameH);
            out.Pixels.assign(std::size_t(frameW) * frameH, 0);
            out.Palette.clear();
            out.Format = TPixelFormat::Rgba;
            for (int y = 0; y < rec.Height; ++y) {
                const std::int64_t ty = std::int64_t(top) + y;
                if (ty < 0 || ty >= std::int64_t(frameH))
                    continue;
                for (int x = 0; x < rec.Width; ++x) {
                    const std::int64_t tx = std::int64_t(left) + x;
                    if (tx >= 0 && tx < std::int64_t(frameW))
                        out.Pixels[std::size_t(ty) * frameW + std::size_t(tx)] =
                            rec.Pixels[std::size_t(y) * std::size_t(rec.Width) + std::size_t(x)];
                }
            }
            return true;
        } else if (type == 0x4D454E44) {  // MEND before any image
            return false;
        }
        r.Seek(body + len + 4);
    }
    return false;
}

}  // namespace huebench
