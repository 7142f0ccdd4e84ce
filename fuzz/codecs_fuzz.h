/*
 * Supplies the whole libFuzzer entry point as a macro, so a target only has to name its decoder.
 * The input is viewed through a span and decoded into a fresh local, so the harness carries
 * nothing from one run to the next. A refusal ends the run normally, while a success with
 * inconsistent results aborts, which the fuzzer reports as a crash. One form checks a pixel
 * record, the other a bitmap against its header reader.
 */
#pragma once
// One decoder per fuzz target. Whatever the input, a decoder returns true with a consistent record
// or false; sanitizers catch the rest.
#include "codecs/image_record.h"

#include <cstdint>
#include <cstdlib>
#include <span>

// For decoders that fill a record. The record is looked at only after the decoder returns true, so
// whatever a refusal leaves in it does not matter. The sign tests must stay ahead of the product:
// a negative size cast to std::size_t would turn into a huge number. A 3 x 2 picture passes with
// exactly 6 pixels and aborts with 5 or 7. Each use defines LLVMFuzzerTestOneInput, so a binary
// can hold one use only, and the decoder's name must be fully qualified.
#define HUEBENCH_DECODER_FUZZ_TARGET(decode)                                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                        \
    {                                                                                                        \
        huebench::TImageRecord record;                                                                       \
        if (decode(std::span<const std::uint8_t>(data, size), record) &&                                     \
            (record.Width <= 0 || record.Height <= 0 ||                                                      \
             record.Pixels.size() != std::size_t(record.Width) * std::size_t(record.Height)))                \
            std::abort();                                                                                    \
        return 0;                                                                                            \
    }

// A decoder straight into the bitmap, beside its header reader: a decoded picture has a size
// within the budget, and where both succeed the header told that size and transparency.
#define HUEBENCH_BITMAP_FUZZ_TARGET(decode, readInfo)                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                        \
    {                                                                                                        \
        const std::span<const std::uint8_t> bytes(data, size);                                               \
        huebench::TDecodedBitmap decoded;                                                                    \
        huebench::TImageInfo info;                                                                           \
        const bool haveInfo = readInfo(bytes, info);                                                         \
        if (!decode(bytes, decoded, nullptr))                                                                \
            return 0;                                                                                        \
        if (!huebench::PixelBudgetAllows(std::uint64_t(decoded.Bitmap.Width()),                               \
                                         std::uint64_t(decoded.Bitmap.Height())) ||                           \
            (haveInfo && (info.Width != decoded.Bitmap.Width() || info.Height != decoded.Bitmap.Height() ||   \
                          info.HasAlpha != decoded.HasAlpha)))                                               \
            std::abort();                                                                                    \
        return 0;                                                                                            \
    }
