#pragma once
// The 4 x 4 pixel blocks of block-compressed textures (BC1 to BC5 with their ATI names, BC6H and
// BC7), as DDS files carry them.
#include "imaging/bitmap32.h"

#include <cstdint>

namespace huebench {

// Bc4S and Bc5S: the signed (snorm) forms, -1..1 shown as 0..255.
// Bc6hU and Bc6hS: half floats without and with sign, shown linear with 0..1 as 0..255.
enum class TBlockFormat { Bc1, Bc2, Bc3, Bc4, Bc5, Bc4S, Bc5S, Bc6hU, Bc6hS, Bc7 };

// Decodes one block (8 bytes for BC1 and BC4, 16 for the others) into 16 pixels, row by row.
void DecodeTextureBlock(TBlockFormat format, const std::uint8_t* p, TColor32 px[16]);

// A BC6H block's 16 pixels as half-float bit patterns (R, G, B), exact to the bit.
void DecodeBc6hBlock(const std::uint8_t* p, bool isSigned, std::uint16_t half[16][3]);

float HalfToFloat(std::uint16_t half);

}  // namespace huebench
