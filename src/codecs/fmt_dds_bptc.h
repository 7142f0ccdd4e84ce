#pragma once
// What the two block formats with partitions (BC6H and BC7) share: the two-subset partitions, their
// anchors, the interpolation weights and the block's bit reader.
#include <cstdint>

namespace huebench::bptc {

// Which subset each pixel of a block belongs to, by partition number: two subsets as one bit a
// pixel (pixel 0 in the lowest bit). BC6H uses the first 32.
inline constexpr std::uint16_t kBc7Partitions2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8,
    0xFF00, 0xFFF0, 0xF000, 0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE, 0x088C, 0x3110,
    0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C, 0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696,
    0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660, 0x0272, 0x04E4, 0x4E40, 0x2720,
    0xC936, 0x936C, 0x39C6, 0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};
// The anchor pixel of the second of two subsets: an anchor's index has one bit fewer. The first
// subset's anchor is always pixel 0.
inline constexpr std::uint8_t kBc7Anchor2[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8, 2,  2, 8,
    8,  15, 2,  8,  2,  2,  8,  8,  2,  2,  15, 15, 6,  8,  2,  8,  15, 15, 2, 8,  2, 2,
    2,  15, 15, 6,  6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2, 15,
};
// Interpolation weights (of 64) by index, for 2-, 3- and 4-bit indices.
inline constexpr std::uint8_t kWeights2[4] = {0, 21, 43, 64};
inline constexpr std::uint8_t kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
inline constexpr std::uint8_t kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

// The block's bits from the lowest of its first byte up.
class TBlockBits {
public:
    explicit TBlockBits(const std::uint8_t* p) : p_(p) {}
    unsigned Get(unsigned n)
    {
        unsigned v = 0;
        for (unsigned i = 0; i < n && pos_ < 128; ++i, ++pos_)
            v |= unsigned((p_[pos_ >> 3] >> (pos_ & 7)) & 1) << i;
        return v;
    }

private:
    const std::uint8_t* p_;
    unsigned pos_ = 0;
};

}  // namespace huebench::bptc
