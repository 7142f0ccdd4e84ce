// JPEG through libjpeg-turbo's own API, straight into the bitmap and straight out of it. The
// library's messages go nowhere: a broken file just fails, a damaged one shows what decodes.
#include "codecs/exif_orientation.h"
#include "codecs/fmt_reader.h"
#include "codecs/library_codecs.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>
// jpeglib.h wants size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace huebench {

namespace {

static_assert(std::endian::native == std::endian::little, "B, G, R, A bytes make $AARRGGBB");

// A progressive file may hold any number of scans, each a pass over every coefficient; past this
// many (the library's own tools stop there too) it is a file built to keep a decoder busy.
constexpr int kMaxScans = 500;

struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
    bool Stopped = false;
};

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1);
}

// Warnings (corrupt data the decoder works around) are counted, not printed.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void OnOutput(j_common_ptr) {}

struct TMonitor {
    jpeg_progress_mgr Mgr;
    TProgress* Progress;
    double Done;  // a progressive file adds passes as its scans turn up: never report a step back
};

[[noreturn]] void Stop(j_common_ptr cinfo)
{
    reinterpret_cast<TJpegError*>(cinfo->err)->Stopped = true;
    std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1);
}

void OnProgress(j_common_ptr cinfo)
{
    auto* m = reinterpret_cast<TMonitor*>(cinfo->progress);
    if (cinfo->is_decompressor) {
        const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->progressive_mode && d->input_scan_number > kMaxScans)
            std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1);
    }
    if (!m->Progress || m->Mgr.pass_counter % 16 != 0)
        return;
    const double pass = double(m->Mgr.pass_counter) / double(std::max(1L, m->Mgr.pass_limit));
    m->Done =
        std::max(m->Done, std::min(1.0, (m->Mgr.completed_passes + pass) / std::max(1, m->Mgr.total_passes)));
    if (!m->Progress->Report(m->Done))
        Stop(cinfo);
}

void InitError(TJpegError& err)
{
    jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = OnError;
    err.Mgr.emit_message = OnMessage;
    err.Mgr.output_message = OnOutput;
}

// Header to pixels. Only plain C data lives in this frame, so the long jump of an error skips no
// destructor; the bitmap is allocated by the caller's callback between the header and the rows.
struct TDecodeJob {
    std::span<const std::uint8_t> Data;
    TDecodedBitmap* Out;
    TMonitor Monitor;
    bool Cmyk = false;
    bool Inverted = false;  // Adobe's CMYK: stored as 255 - ink
    std::uint8_t* CmykRow = nullptr;
    JDIMENSION WantWidth = 0, WantHeight = 0;  // non-zero: the size the stream must have
};

bool AllocateBitmap(TDecodedBitmap& out, JDIMENSION w, JDIMENSION h, std::uint8_t*& cmykRow,
                    std::vector<std::uint8_t>& cmykBuffer, bool cmyk)
{
    try {
        out.Bitmap.SetSizeUninitialized(int(w), int(h));
        if (cmyk) {
            cmykBuffer.resize(std::size_t(w) * 4);
            cmykRow = cmykBuffer.data();
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CmykToBgra(const std::uint8_t* in, TColor32* out, JDIMENSION w, bool inverted)
{
    for (JDIMENSION x = 0; x < w; ++x, in += 4) {
        const unsigned c = inverted ? in[0] : 255u - in[0], m = inverted ? in[1] : 255u - in[1],
                       y = inverted ? in[2] : 255u - in[2], k = inverted ? in[3] : 255u - in[3];
        out[x] = 0xFF000000u | ((k * c / 255) << 16) | ((k * m / 255) << 8) | (k * y / 255);
    }
}

bool RunDecode(jpeg_decompress_struct& cinfo, TJpegError& err, TDecodeJob& job,
               std::vector<std::uint8_t>& cmykBuffer)
{
    if (setjmp(err.Jump))
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job.Data.data(), static_cast<unsigned long>(job.Data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!PixelBudgetAllows(cinfo.image_width, cinfo.image_height))
        return false;
    if (job.WantWidth != 0 && (cinfo.image_width != job.WantWidth || cinfo.image_height != job.WantHeight))
        return false;
    job.Cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    job.Inverted = cinfo.saw_Adobe_marker;
    cinfo.out_color_space = job.Cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo.progress = &job.Monitor.Mgr;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        !AllocateBitmap(*job.Out, cinfo.output_width, cinfo.output_height, job.CmykRow, cmykBuffer, job.Cmyk))
        return false;
    TBitmap32& b = job.Out->Bitmap;
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        JSAMPROW row = job.Cmyk ? job.CmykRow : reinterpret_cast<JSAMPROW>(b.ScanLine(int(y)));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
        if (job.Cmyk)
            CmykToBgra(job.CmykRow, b.ScanLine(int(y)), cinfo.output_width, job.Inverted);
    }
    // A file cut short or damaged has been decoded as far as it goes (the rest grey); what
    // follows the last scan does not matter.
    return true;
}

}  // namespace

bool SniffJpeg(std::span<const std::uint8_t> data)
{
    static const std::uint8_t magic[] = {0xFF, 0xD8, 0xFF};
    return fmt::StartsWith(data, magic, 3);
}

namespace {

bool Decode(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress,
            JDIMENSION wantWidth, JDIMENSION wantHeight)
{
    if (!SniffJpeg(data) || data.size() > 0x7FFFFFFFu)
        return false;
    jpeg_decompress_struct cinfo{};
    TJpegError err{};
    InitError(err);
    cinfo.err = &err.Mgr;
    TDecodeJob job{data, &out, {}, false, false, nullptr, wantWidth, wantHeight};
    job.Monitor.Mgr.progress_monitor = OnProgress;
    job.Monitor.Progress = progress;
    std::vector<std::uint8_t> cmykBuffer;
    const bool ok = RunDecode(cinfo, err, job, cmykBuffer);
    jpeg_destroy_decompress(&cinfo);
    out.HasAlpha = false;
    return ok;
}

}  // namespace

bool DecodeJpegBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress)
{
    if (!Decode(data, out, progress, 0, 0))
        return false;
    ApplyExifOrientation(out.Bitmap, JpegExifOrientation(data));
    return true;
}

bool DecodeEmbeddedJpeg(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                        TBitmap32& out)
{
    if (width == 0 || height == 0)
        return false;
    TDecodedBitmap decoded;
    if (!Decode(data, decoded, nullptr, width, height))
        return false;
    out = std::move(decoded.Bitmap);
    return true;
}

bool ReadJpegInfo(std::span<const std::uint8_t> data, TImageInfo& out)
{
    // The frame header (the first SOFn, not DHT, JPG or DAC), then the first scan's header, so a
    // file cut off before its pixel data is refused as decoding would refuse it.
    if (!SniffJpeg(data))
        return false;
    fmt::TSpanReader r(data);
    r.Seek(2);
    bool frame = false;
    while (r.Ok() && r.Remaining() >= 4) {
        if (r.U8() != 0xFF)
            return false;
        const std::uint8_t marker = r.U8();
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9)
            return false;
        const std::uint16_t len = r.U16BE();
        if (len < 2 || !r.Has(len - 2u))
            return false;
        if (marker == 0xDA)
            return frame;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC &&
            !frame) {
            fmt::TSpanReader f(r.Bytes(len - 2u));
            f.U8();  // precision
            const std::uint32_t h = f.U16BE(), w = f.U16BE();
            const std::uint8_t components = f.U8();
            if (!f.Ok() || components == 0 || !PixelBudgetAllows(w, h))
                return false;
            const bool swap = JpegExifOrientation(data) >= 5;
            out.Width = int(swap ? h : w);
            out.Height = int(swap ? w : h);
            out.HasAlpha = false;
            frame = true;
            continue;
        }
        r.Skip(len - 2u);
    }
    return false;
}

bool DecodeJpeg(std::span<const std::uint8_t> data, TImageRecord& out)
{
    TDecodedBitmap decoded;
    return DecodeJpegBitmap(data, decoded, nullptr) && DecodedToRecord(std::move(decoded), out);
}

// --- writing ------------------------------------------------------------------------------------

namespace {

// The compressed bytes go straight into the vector that is returned, sized up front for a typical
// file so that it seldom moves: no second copy, and no run of ever larger buffers whose fresh
// pages all have to be touched.
struct TVectorDest {
    jpeg_destination_mgr Mgr;
    std::vector<std::uint8_t>* Out;
    std::size_t Initial;
};

void PointAtFreeSpace(TVectorDest& d, std::size_t used)
{
    d.Mgr.next_output_byte = d.Out->data() + used;
    d.Mgr.free_in_buffer = d.Out->size() - used;
}

// Out of memory ends the encode through the library's error exit (our long jump); nothing of
// ours with a destructor is left in these frames by then.
void Grow(j_compress_ptr cinfo, TVectorDest& d, std::size_t size)
{
    bool grown = true;
    try {
        d.Out->resize(size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) {  // outside the handler: the jump must not leave a caught exception behind
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    }
}

void InitDest(j_compress_ptr cinfo)
{
    auto& d = *reinterpret_cast<TVectorDest*>(cinfo->dest);
    Grow(cinfo, d, d.Initial);
    PointAtFreeSpace(d, 0);
}

boolean EmptyDest(j_compress_ptr cinfo)
{
    auto& d = *reinterpret_cast<TVectorDest*>(cinfo->dest);
    const std::size_t used = d.Out->size();  // the library hands over a full buffer
    Grow(cinfo, d, used + used / 2);
    PointAtFreeSpace(d, used);
    return TRUE;
}

void TermDest(j_compress_ptr cinfo)
{
    auto& d = *reinterpret_cast<TVectorDest*>(cinfo->dest);
    d.Out->resize(d.Out->size() - d.Mgr.free_in_buffer);
}

bool RunEncode(jpeg_compress_struct& cinfo, TJpegError& err, const TBitmap32& image, int quality,
               bool progressive, TMonitor* monitor, TVectorDest* dest)
{
    if (setjmp(err.Jump))
        return false;
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest->Mgr;
    cinfo.image_width = JDIMENSION(image.Width());
    cinfo.image_height = JDIMENSION(image.Height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;  // the alpha byte is skipped
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.density_unit = 1;  // 72 dots per inch, like the screens pictures come from
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    cinfo.progress = &monitor->Mgr;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library only reads the row.
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(image.ScanLine(int(cinfo.next_scanline))));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& image, int quality, bool progressive,
                                     TProgress* progress)
{
    if (image.Empty() || image.Width() > JPEG_MAX_DIMENSION || image.Height() > JPEG_MAX_DIMENSION ||
        !PixelBudgetAllows(std::uint64_t(image.Width()), std::uint64_t(image.Height())))
        return {};
    jpeg_compress_struct cinfo{};
    TJpegError err{};
    InitError(err);
    cinfo.err = &err.Mgr;
    TMonitor monitor{};
    monitor.Mgr.progress_monitor = OnProgress;
    monitor.Progress = progress;
    std::vector<std::uint8_t> bytes;
    // About 3 bits a pixel: a photo at quality 90 takes a little less.
    const std::size_t pixels = std::size_t(image.Width()) * std::size_t(image.Height());
    TVectorDest dest{{}, &bytes, std::max<std::size_t>(std::size_t(1) << 16, pixels * 3 / 8)};
    dest.Mgr.init_destination = InitDest;
    dest.Mgr.empty_output_buffer = EmptyDest;
    dest.Mgr.term_destination = TermDest;
    const bool ok = RunEncode(cinfo, err, image, std::clamp(quality, 1, 100), progressive, &monitor, &dest);
    jpeg_destroy_compress(&cinfo);
    if (!ok)
        return {};
    return bytes;
}

std::vector<std::uint8_t> EncodeJpegDefault(const TBitmap32& image, bool)
{
    return EncodeJpeg(image, 90, false);
}

}  // namespace huebench
