#pragma once
// One decoder per fuzz target. Whatever the input, a decoder returns true with a consistent record
// or false; sanitizers catch the rest.
#include "codecs/image_record.h"

#include <cstdint>
#include <cstdlib>
#include <span>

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
