#pragma once
// Formats read (and partly written) through Qt's image I/O. Qt decodes the pixels; the file's own
// headers tell what the format holds (alpha channel, palette), since that is what counts for
// transparency and not the decoded pixels.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

bool SniffJpeg(std::span<const std::uint8_t> data);
bool DecodeJpeg(std::span<const std::uint8_t> data, TImageRecord& out);
bool SniffPng(std::span<const std::uint8_t> data);
bool DecodePng(std::span<const std::uint8_t> data, TImageRecord& out);
bool SniffGif(std::span<const std::uint8_t> data);
bool DecodeGif(std::span<const std::uint8_t> data, TImageRecord& out);
bool SniffPbm(std::span<const std::uint8_t> data);
bool SniffPgm(std::span<const std::uint8_t> data);
bool SniffPpm(std::span<const std::uint8_t> data);
bool DecodePnm(std::span<const std::uint8_t> data, TImageRecord& out);
bool SniffXpm(std::span<const std::uint8_t> data);
bool DecodeXpm(std::span<const std::uint8_t> data, TImageRecord& out);

// PNG: 8-bit RGB, or RGBA when withAlpha.
std::vector<std::uint8_t> EncodePng(const TBitmap32& image, bool withAlpha);
// JPEG of the opaque image (alpha bytes ignored): quality 1..100, baseline or progressive.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& image, int quality, bool progressive);
std::vector<std::uint8_t> EncodeJpegDefault(const TBitmap32& image, bool withAlpha);

}  // namespace huebench
