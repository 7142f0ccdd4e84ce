/*
 * Decodes a text header of key and value lines followed by raw samples, and scales the samples to
 * 8 bits. DecodePam moves a single position through the data: ReadLine advances it line by line,
 * SplitLine takes each line apart, and the samples start where the ENDHDR line ends. The tuple
 * type, given or derived from the depth, then selects a table row that settles how many channels
 * there are and what they mean.
 */
#include "codecs/fmt_pam.h"

#include "codecs/fmt_reader.h"

#include <string>
#include <string_view>

namespace huebench {

namespace {

constexpr std::size_t kMaxHeaderLines = 256;
constexpr std::size_t kMaxLineLength = 1024;

// Reads one header line (without its '\n') starting at pos; false when none ends within limits.
bool ReadLine(std::span<const std::uint8_t> data, std::size_t& pos, std::string& line)
{
    line.clear();
    // On success pos is left just past the '\n'. Text that runs to the end of the data without one
    // is a failure, not a last line.
    while (pos < data.size() && data[pos] != '\n') {
        if (line.size() >= kMaxLineLength)
            return false;
        line.push_back(char(data[pos++]));
    }
    if (pos >= data.size())
        return false;
    ++pos;
    return true;
}

// Splits "KEY value" into key and trimmed value.
void SplitLine(const std::string& line, std::string_view& key, std::string_view& value)
{
    // Key and value are views into line, so they hold only until the next line is read into it. A
    // line of nothing but white space gives an empty key.
    std::string_view s(line);
    auto trim = [](std::string_view v) {
        while (!v.empty() && fmt::IsHeaderSpace(std::uint8_t(v.front())))
            v.remove_prefix(1);
        while (!v.empty() && fmt::IsHeaderSpace(std::uint8_t(v.back())))
            v.remove_suffix(1);
        return v;
    };
    s = trim(s);
    std::size_t sp = 0;
    // The key ends at the first white space: " WIDTH  640 " gives "WIDTH" and "640".
    while (sp < s.size() && !fmt::IsHeaderSpace(std::uint8_t(s[sp])))
        ++sp;
    key = s.substr(0, sp);
    value = trim(s.substr(sp));
}

}  // namespace

bool SniffPam(std::span<const std::uint8_t> data)
{
    return data.size() >= 3 && data[0] == 'P' && data[1] == '7' && fmt::IsHeaderSpace(data[2]);
}

bool DecodePam(std::span<const std::uint8_t> data, TImageRecord& out)
{
    if (!SniffPam(data))
        return false;
    // Just past "P7" and its one white-space byte. If that byte is the '\n', the first header line
    // starts here.
    std::size_t pos = 3;
    if (data[2] != '\n') {  // "P7 " followed by the rest of the line
        std::string rest;
        if (!ReadLine(data, pos, rest))
            return false;
    }
    // Zero stands for a value not given, and the checks after the loop rely on it.
    std::uint32_t width = 0, height = 0, depth = 0, maxval = 0;
    std::string tupleType, line;
    bool ended = false;
    for (std::size_t n = 0; n < kMaxHeaderLines && !ended; ++n) {
        if (!ReadLine(data, pos, line))
            return false;
        std::string_view key, value;
        SplitLine(line, key, value);
        // Blank and comment lines are skipped, but still count toward kMaxHeaderLines.
        if (key.empty() || key.front() == '#')
            continue;
        // An unknown key fails the file just as a malformed number does.
        bool ok = true;
        if (key == "WIDTH")
            ok = fmt::ParseDecimal(value, width);
        else if (key == "HEIGHT")
            ok = fmt::ParseDecimal(value, height);
        else if (key == "DEPTH")
            ok = fmt::ParseDecimal(value, depth);
        else if (key == "MAXVAL")
            ok = fmt::ParseDecimal(value, maxval);
        else if (key == "TUPLTYPE")
            tupleType = value;
        else if (key == "ENDHDR")
            ended = true;
        else
            ok = false;
        if (!ok)
            return false;
    }
    // Reaching the line limit without ENDHDR ends up here too.
    if (!ended || maxval == 0 || maxval > 65535 || !PixelBudgetAllows(width, height))
        return false;

    // The tuple type names the channels; without one the depth decides.
    if (tupleType.empty())
        tupleType = depth == 1   ? "GRAYSCALE"
                    : depth == 2 ? "GRAYSCALE_ALPHA"
                    : depth == 3 ? "RGB"
                                 : "RGB_ALPHA";
    struct TType {
        const char* Name;
        std::uint32_t Depth;
        bool Gray, Alpha, BlackWhite;
    };
    static const TType kTypes[] = {
        {"BLACKANDWHITE", 1, true, false, true}, {"BLACKANDWHITE_ALPHA", 2, true, true, true},
        {"GRAYSCALE", 1, true, false, false},    {"GRAYSCALE_ALPHA", 2, true, true, false},
        {"RGB", 3, false, false, false},         {"RGB_ALPHA", 4, false, true, false},
    };
    const TType* type = nullptr;
    for (const auto& t : kTypes)
        if (tupleType == t.Name)
            type = &t;
    // This also bounds the depth to 1 to 4, which the four-element arrays below depend on. With no
    // tuple type, a depth of 0 or 5 was named RGB_ALPHA above and fails here, because that row has
    // 4 channels.
    if (!type || type->Depth != depth || (type->BlackWhite && maxval != 1))
        return false;

    // A maxval of 255 still fits one byte a sample; 256 needs two.
    const std::size_t sampleBytes = maxval < 256 ? 1 : 2;
    const std::size_t count = std::size_t(width) * height;
    fmt::TSpanReader r(data, pos);
    // Takes all the samples at once, so short data is refused before the pixels are allocated and
    // the unchecked pointer below stays within the span.
    auto raw = r.Bytes(count * depth * sampleBytes);
    if (!r.Ok())
        return false;

    out.Width = int(width);
    out.Height = int(height);
    out.Palette.clear();
    out.Pixels.assign(count, 0);
    const std::uint8_t* p = raw.data();
    // Each call moves p on, so samples must be fetched in file order. Two-byte samples have the
    // high byte first: 0x01 0x2C is 300.
    auto sample = [&]() -> std::uint32_t {
        std::uint32_t v = sampleBytes == 1 ? p[0] : std::uint32_t((p[0] << 8) | p[1]);
        p += sampleBytes;
        return v;
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t s[4] = {};
        for (std::uint32_t c = 0; c < depth; ++c) {
            s[c] = sample();
            // By now out already has its size and some of its pixels, so it is only complete when
            // the function returns true.
            if (s[c] > maxval)
                return false;
        }
        // Only the first depth entries are set. The branches below read no others, since the table
        // ties the alpha position to the depth: v[1] for gray, v[3] for color.
        std::uint8_t v[4];
        for (std::uint32_t c = 0; c < depth; ++c)
            v[c] = fmt::ScaleSampleTo8(s[c], maxval);
        if (type->Gray)
            out.Pixels[i] = MakeColor32(v[0], v[0], v[0], type->Alpha ? v[1] : 255);
        else
            out.Pixels[i] = MakeColor32(v[0], v[1], v[2], type->Alpha ? v[3] : 255);
    }
    out.Format = type->Gray ? (type->Alpha ? TPixelFormat::GrayAlpha : TPixelFormat::Gray)
                            : (type->Alpha ? TPixelFormat::Rgba : TPixelFormat::Rgb);
    return true;
}

}  // namespace huebench
