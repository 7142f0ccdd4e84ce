#pragma once
// PNG, JPEG, GIF and the PBM/PGM/PPM family, decoded straight into the bitmap by their own
// libraries (libpng, libjpeg-turbo, giflib; PNM by hand), and the PNG and JPEG writers. The file's
// own headers tell what the format holds (alpha channel, palette transparency), since that is what
// counts for transparency and not the decoded pixels.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

bool SniffPng(std::span<const std::uint8_t> data);
bool DecodePngBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
bool ReadPngInfo(std::span<const std::uint8_t> data, TImageInfo& out);

bool SniffJpeg(std::span<const std::uint8_t> data);
bool DecodeJpegBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
bool ReadJpegInfo(std::span<const std::uint8_t> data, TImageInfo& out);
// A JPEG stream inside another file: it must be exactly width x height (checked from its header,
// before any pixel memory is taken); its pixels as stored, no EXIF orientation applied.
bool DecodeEmbeddedJpeg(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                        TBitmap32& out);

bool SniffGif(std::span<const std::uint8_t> data);
bool DecodeGifBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
bool ReadGifInfo(std::span<const std::uint8_t> data, TImageInfo& out);

bool SniffPbm(std::span<const std::uint8_t> data);
bool SniffPgm(std::span<const std::uint8_t> data);
bool SniffPpm(std::span<const std::uint8_t> data);
bool DecodePnmBitmap(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
bool ReadPnmInfo(std::span<const std::uint8_t> data, TImageInfo& out);

// The same decoders with the record interface (MNG's embedded images, the registry's Decode).
bool DecodePng(std::span<const std::uint8_t> data, TImageRecord& out);
bool DecodeJpeg(std::span<const std::uint8_t> data, TImageRecord& out);
bool DecodeGif(std::span<const std::uint8_t> data, TImageRecord& out);
bool DecodePnm(std::span<const std::uint8_t> data, TImageRecord& out);

// PNG: 8-bit RGB, or RGBA when withAlpha; filters picked per row for screen content, deflated by
// zlib at the given level (1 fastest .. 9 smallest; above 9 counts as 9) in bands of rows on up
// to four threads.
inline constexpr int kPngDefaultLevel = 1;
std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha);
std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha, int level, TProgress* progress);
// JPEG of the opaque image (alpha bytes ignored): quality 1..100, baseline or progressive.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& image, int quality, bool progressive,
                                     TProgress* progress = nullptr);
std::vector<std::uint8_t> EncodeJpegDefault(const TBitmap32& image, bool withAlpha);

}  // namespace huebench
