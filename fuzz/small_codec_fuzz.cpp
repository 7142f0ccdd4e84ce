// One decoder of the small codecs under the fuzzer; CODEC names it (Tga, Pcx, ...) and
// CODEC_HEADER is its header. Sniffing and decoding must never crash, hang or read out of
// bounds, and a decoded record must be whole.
#include <cstdint>
#include <cstdlib>
#include <span>

#include CODEC_HEADER

#define HUEBENCH_CAT2(a, b) a##b
#define HUEBENCH_CAT(a, b) HUEBENCH_CAT2(a, b)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    (void)huebench::HUEBENCH_CAT(Sniff, CODEC)(bytes);
    huebench::TImageRecord rec;
    if (huebench::HUEBENCH_CAT(Decode, CODEC)(bytes, rec)) {
        if (rec.Width <= 0 || rec.Height <= 0 ||
            rec.Pixels.size() != std::size_t(rec.Width) * std::size_t(rec.Height))
            std::abort();
    }
    return 0;
}
