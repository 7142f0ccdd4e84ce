#include "codecs/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "codecs/gif_writer.h"
#include "codecs/qt_codecs.h"

namespace huebench {

namespace fs = std::filesystem;

namespace {

// Larger files cannot hold an image within the pixel budget in any format we read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(1) << 31;

bool ReadWholeFile(const std::string& fileName, std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    const fs::path path = fs::u8path(fileName);
    if (!fs::is_regular_file(path, ec))
        return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.resize(std::size_t(size));
    const std::size_t got = size ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
    std::fclose(f);
    return got == bytes.size();
}

// The image composed over an opaque background (alpha blending, rounded).
TBitmap32 Flatten(const TBitmap32& image, TColor32 background)
{
    TBitmap32 out(image.Width(), image.Height());
    const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = image.Bits()[i];
        const std::uint32_t a = c >> 24;
        TColor32 r = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const std::uint32_t fg = (c >> shift) & 0xFF, bg = (background >> shift) & 0xFF;
            r |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
        }
        out.Bits()[i] = r;
    }
    return out;
}

std::string ErrnoText(int e)
{
    return std::strerror(e);
}

// Writes bytes beside the target under a fresh name, then renames it over the target.
bool WriteFileAtomically(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                         std::string* error)
{
    const fs::path target = fs::u8path(fileName);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    std::random_device rd;
    std::mt19937 rng(rd());
    fs::path temp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rng()));
        temp = dir / ("." + target.filename().string() + suffix);
        f = std::fopen(temp.c_str(), "wbx");  // never reuses an existing file
        if (!f && errno != EEXIST)
            break;
    }
    if (!f) {
        if (error)
            *error = "cannot write in " + dir.string() + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    int savedErrno = errno;
#ifndef _WIN32
    if (ok && ::fsync(::fileno(f)) != 0)
        ok = false, savedErrno = errno;
#endif
    if (std::fclose(f) != 0 && ok)
        ok = false, savedErrno = errno;
    std::error_code ec;
    if (ok) {
        // An existing file keeps its permissions.
        const fs::file_status st = fs::status(target, ec);
        if (!ec && fs::is_regular_file(st))
            fs::permissions(temp, st.permissions(), ec);
        ec.clear();
        fs::rename(temp, target, ec);
        if (ec)
            ok = false, savedErrno = ec.value();
    }
    if (!ok) {
        fs::remove(temp, ec);
        if (error)
            *error = "cannot write " + fileName + ": " + ErrnoText(savedErrno);
    }
    return ok;
}

}  // namespace

bool LoadImageFromMemory(std::span<const std::uint8_t> data, TLoadedImage& out)
{
    TImageRecord record;
    const TFormatInfo* format = nullptr;
    if (!DecodeImage(data, record, &format))
        return false;
    out.HasAlpha = FormatHasAlpha(record);
    RecordToBitmap(record, out.Bitmap);
    out.Format = format;
    return true;
}

bool LoadImageFile(const std::string& fileName, TLoadedImage& out)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes))
        return false;
    return LoadImageFromMemory(bytes, out);
}

std::vector<std::uint8_t> EncodeImage(const TFormatInfo& format, const TBitmap32& image, bool hasAlpha,
                                      const TSaveOptions& options)
{
    if (!format.CanWrite() || image.Empty())
        return {};
    // JPEG and GIF hold no alpha: a transparent image is composed over the background first.
    if (format.Id == TFormatId::Jpeg || format.Id == TFormatId::Gif) {
        const TBitmap32 flat = hasAlpha ? Flatten(image, options.Background) : TBitmap32();
        const TBitmap32& source = hasAlpha ? flat : image;
        return format.Id == TFormatId::Jpeg ? EncodeJpeg(source, options.JpegQuality, options.JpegProgressive)
                                            : EncodeGif(source, options.GifDither);
    }
    return format.Encode(image, hasAlpha);
}

TSaveResult SaveImageAs(const std::string& fileName, const TBitmap32& image, bool hasAlpha,
                        const TSaveOptions& options, std::string* error)
{
    const TFormatInfo* format = FindWriteFormatByFileName(fileName);
    if (!format) {
        if (error)
            *error = "no image format is known for the extension of " + fileName;
        return TSaveResult::UnknownFormat;
    }
    const std::vector<std::uint8_t> bytes = EncodeImage(*format, image, hasAlpha, options);
    if (bytes.empty()) {
        if (error)
            *error = std::string("cannot encode the image as ") + format->Name;
        return TSaveResult::EncodeFailed;
    }
    return WriteFileAtomically(fileName, bytes, error) ? TSaveResult::Ok : TSaveResult::WriteFailed;
}

}  // namespace huebench
