/*
 * Turns a PFM float image into 8-bit pixels. The magic is checked first, then width, height and
 * scale are pulled out as text tokens through one shared position, which ends at the first sample
 * byte. The samples are taken as one bounds-checked block and converted in file order. A rejected
 * file leaves the output record unchanged, since it is written only after the last check.
 */
#include "codecs/fmt_pfm.h"

#include "codecs/fmt_reader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace huebench {

namespace {

// The next whitespace-separated token of the text header, at most 64 characters.
bool NextToken(std::span<const std::uint8_t> data, std::size_t& pos, std::string& token)
{
    while (pos < data.size() && fmt::IsHeaderSpace(data[pos]))
        ++pos;
    token.clear();
    while (pos < data.size() && !fmt::IsHeaderSpace(data[pos])) {
        if (token.size() >= 64)
            return false;
        token.push_back(char(data[pos++]));
    }
    // pos stays on that byte; the next call skips it as leading space.
    return !token.empty() && pos < data.size();  // a whitespace byte must follow
}

}  // namespace

bool SniffPfm(std::span<const std::uint8_t> data)
{
    return data.size() >= 3 && data[0] == 'P' && (data[1] == 'F' || data[1] == 'f') &&
           fmt::IsHeaderSpace(data[2]);
}

bool DecodePfm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffPfm(data))
        return false;
    const std::size_t channels = data[1] == 'F' ? 3 : 1;
    std::size_t pos = 2;
    std::string token;
    std::uint32_t width = 0, height = 0;
    if (!NextToken(data, pos, token) || !fmt::ParseDecimal(token, width) || !NextToken(data, pos, token) ||
        !fmt::ParseDecimal(token, height) || !NextToken(data, pos, token))
        return false;
    double scale = 0;  // from_chars: the user's locale must not change the decimal point
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), scale);
    // The whole token must parse, so "1.0x" fails. Only the sign is used later; the magnitude does
    // not scale the samples.
    if (ec != std::errc() || end != token.data() + token.size() || scale == 0.0 || !std::isfinite(scale))
        return false;
    // Exactly one, because a sample's first byte may itself equal a whitespace code.
    ++pos;  // the single whitespace byte before the data
    if (!PixelBudgetAllows(width, height))
        return false;
    const bool littleEndian = scale < 0;

    const std::size_t count = std::size_t(width) * height;
    fmt::TSpanReader r(data, pos);
    // A 2x3 color image needs 6 * 3 * 4 = 72 bytes; a shorter file fails before pixels are
    // allocated.
    auto raw = r.Bytes(count * channels * 4);
    if (!r.Ok())
        return false;

    out.Width = int(width);
    out.Height = int(height);
    out.Palette.clear();
    out.Pixels.assign(count, 0);
    const std::uint8_t* p = raw.data();
    // Each call advances p by one float, so the calls must follow file order.
    auto sample = [&]() {
        std::uint32_t bits =
            littleEndian ? std::uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24))
                         : std::uint32_t((std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
        p += 4;
        return fmt::MapFloatTo8(std::bit_cast<float>(bits));
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        // With height 3, the first stored row goes to row 2.
        TColor32* row = out.Pixels.data() + std::size_t(height - 1 - y) * width;  // bottom-up
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t r8 = sample();
            std::uint8_t g8 = channels == 3 ? sample() : r8;
            std::uint8_t b8 = channels == 3 ? sample() : r8;
            row[x] = MakeColor32(r8, g8, b8);
        }
    }
    out.Format = TPixelFormat::FloatRgb;
    return true;
}

}  // namespace huebench
