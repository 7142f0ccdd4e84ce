#pragma once
// Bounds-checked reading of untrusted file bytes for every decoder. A read past the end
// sets a sticky failure and yields zeros, so a decoder can read a whole header and check Ok() once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace huebench::fmt {

class TSpanReader {
public:
    explicit TSpanReader(std::span<const std::uint8_t> data, std::size_t pos = 0)
        : data_(data), pos_(pos <= data.size() ? pos : data.size()), ok_(pos <= data.size())
    {
    }

    bool Ok() const { return ok_; }
    std::size_t Pos() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool Has(std::size_t n) const { return n <= Remaining(); }

    bool Seek(std::size_t pos)
    {
        if (pos > data_.size())
            return Fail();
        pos_ = pos;
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (!Has(n))
            return Fail();
        pos_ += n;
        return true;
    }
    // The next n bytes, or an empty span (and failure) when fewer remain.
    std::span<const std::uint8_t> Bytes(std::size_t n)
    {
        if (!Has(n)) {
            Fail();
            return {};
        }
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

    std::uint8_t U8()
    {
        if (!Has(1))
            return Fail(), 0;
        return data_[pos_++];
    }
    std::uint16_t U16LE()
    {
        std::uint16_t lo = U8();
        return std::uint16_t(lo | (U8() << 8));
    }
    std::uint16_t U16BE()
    {
        std::uint16_t hi = U8();
        return std::uint16_t((hi << 8) | U8());
    }
    std::uint32_t U32LE()
    {
        std::uint32_t lo = U16LE();
        return lo | (std::uint32_t(U16LE()) << 16);
    }
    std::uint32_t U32BE()
    {
        std::uint32_t hi = U16BE();
        return (hi << 16) | U16BE();
    }

private:
    bool Fail()
    {
        ok_ = false;
        pos_ = data_.size();
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_;
    bool ok_;
};

// True when data begins with the n bytes at magic.
inline bool StartsWith(std::span<const std::uint8_t> data, const void* magic, std::size_t n)
{
    if (data.size() < n)
        return false;
    const auto* m = static_cast<const std::uint8_t*>(magic);
    for (std::size_t i = 0; i < n; ++i)
        if (data[i] != m[i])
            return false;
    return true;
}

// Scales a sample 0..max (max > 0, v <= max) to 0..255, rounding to nearest with halves to even.
inline std::uint8_t ScaleSampleTo8(std::uint32_t v, std::uint32_t max)
{
    if (max == 255)
        return std::uint8_t(v);
    std::uint64_t num = std::uint64_t(v) * 255;
    std::uint64_t q = num / max, r = num % max;
    if (2 * r > max || (2 * r == max && (q & 1)))
        ++q;
    return std::uint8_t(q);
}

// The text headers' whitespace (PAM, PFM).
inline bool IsHeaderSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A header's decimal size or sample value: 1 to 9 digits, nothing else.
template <typename TText> bool ParseDecimal(const TText& text, std::uint32_t& out)
{
    if (text.empty() || text.size() > 9)
        return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + std::uint32_t(c - '0');
    }
    return true;
}

// Float sample (PFM, HDR) to 8 bits: clamped to 0..1, times 255, rounded half to even; NaN gives 0.
// Linear on purpose: 8-bit data stored as v/255 (what converters write) comes back exactly, and
// no tone curve is invented for data whose transfer the file does not state.
inline std::uint8_t MapFloatTo8(float v)
{
    if (!(v > 0.0f))  // also NaN
        return 0;
    if (v >= 1.0f)
        return 255;
    return std::uint8_t(std::nearbyint(v * 255.0f));
}

}  // namespace huebench::fmt
