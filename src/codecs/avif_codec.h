#pragma once
// AVIF through libavif (AV1 by the codecs Debian builds it with), with alpha; of a sequence the
// first frame. Rotation and mirroring the file declares are applied on load.
#include "codecs/image_record.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace huebench {

// An ISO media file whose "ftyp" names an AVIF brand (avif, avis).
bool SniffAvif(std::span<const std::uint8_t> data);
bool DecodeAvif(std::span<const std::uint8_t> data, TDecodedBitmap& out, TProgress* progress);
// Size (as it opens) and transparency from the header.
bool ReadAvifInfo(std::span<const std::uint8_t> data, TImageInfo& out);
// 8-bit 4:4:4 (screenshots keep sharp coloured edges); quality 1..100 maps onto the AV1 quantizer
// (100 is the finest). Without alpha the alpha bytes are ignored and no alpha plane is written.
std::vector<std::uint8_t> EncodeAvif(const TBitmap32& image, bool withAlpha, int quality);
std::vector<std::uint8_t> EncodeAvifDefault(const TBitmap32& image, bool withAlpha);

// The brands of an ISO media file's leading "ftyp" box (major brand first), empty if there is none.
std::vector<std::uint32_t> IsoBrands(std::span<const std::uint8_t> data);
constexpr std::uint32_t FourCC(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

}  // namespace huebench
