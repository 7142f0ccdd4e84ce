/*
 * Walks a byte span with a cursor and builds wider numbers from single-byte reads, so the bounds
 * check in U8 covers them all. Failure is sticky: no method sets the flag back, so a caller can
 * read a whole header and ask Ok once at the end. StartsWith is independent of the cursor.
 */
#pragma once
// Bounds-checked little helpers for header parsing: every read outside the data gives 0 and marks
// the reader as failed instead of touching memory past the end.
#include <cstddef>
#include <cstdint>
#include <span>

namespace huebench {

class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool Ok() const { return ok_; }
    std::size_t Pos() const { return pos_; }
    std::size_t Left() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    void Seek(std::size_t pos)
    {
        // The end itself is a valid position. A position beyond it is stored all the same, which
        // is why Left compares before subtracting.
        if (pos > data_.size())
            ok_ = false;
        pos_ = pos;
    }
    void Skip(std::size_t n)
    {
        if (n > Left())
            ok_ = false, pos_ = data_.size();
        else
            pos_ += n;
    }
    std::uint8_t U8()
    {
        if (pos_ >= data_.size()) {
            ok_ = false;
            return 0;
        }
        return data_[pos_++];
    }
    std::uint16_t U16LE()
    {
        // Read in a statement of its own, because the operands of | have no fixed order of
        // evaluation.
        std::uint16_t a = U8();
        return std::uint16_t(a | (U8() << 8));
    }
    std::uint16_t U16BE()
    {
        std::uint16_t a = U8();
        return std::uint16_t((a << 8) | U8());
    }
    std::uint32_t U32LE()
    {
        std::uint32_t a = U16LE();
        return a | (std::uint32_t(U16LE()) << 16);
    }
    std::uint32_t U32BE()
    {
        std::uint32_t a = U16BE();
        return (a << 16) | U16BE();
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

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

}  // namespace huebench
