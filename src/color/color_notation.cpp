/*
 * Writes a color in thirteen text notations and converts alpha between text and byte.
 * FormatAllNotations takes its first six texts from FormatColorNotations, which inserts the alpha
 * text as held; the other seven use the byte AlphaTextToByte reads from that text. Both arrays are
 * indexed by notation id, so entries and ids must stay in step.
 */
#include "color/color_notation.h"

#include "color/color_spaces.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace huebench {

THslNumbers HslNumbersOf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const THsl hsl = RgbToHsl(MakeColor32(r, g, b, 255));
    THslNumbers n;
    // The channels of hsl are fractions, scaled here and rounded to nearest: a hue of 0.999 gives
    // 359.64 and is shown as 360.
    n.H = std::uint16_t(std::lrint(hsl.H * (long double)360.0f));
    n.S = std::uint8_t(std::lrint(hsl.S * (long double)100.0f));
    n.L = std::uint8_t(std::lrint(hsl.L * (long double)100.0f));
    return n;
}

std::array<std::string, kNotationCount> FormatColorNotations(BgrColor color, std::string_view alphaText,
                                                             bool upperCase)
{
    const unsigned r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const THslNumbers hsl = HslNumbersOf(r, g, b);
    const std::string alpha(alphaText);
    char buf[64];
    std::array<std::string, kNotationCount> out;

    std::snprintf(buf, sizeof buf, "#%.2X%.2X%.2X", r, g, b);
    out[HexNotation] = buf;
    if (!upperCase)
        for (char& c : out[HexNotation])
            if (c >= 'A' && c <= 'F')
                c = char(c - 'A' + 'a');

    std::snprintf(buf, sizeof buf, "rgb(%u, %u, %u)", r, g, b);
    out[RgbNotation] = buf;
    std::snprintf(buf, sizeof buf, "rgba(%u, %u, %u, ", r, g, b);
    // The alpha is appended rather than printed through buf, so its length is not bound by the 64
    // bytes.
    out[RgbaNotation] = buf + alpha + ")";
    std::snprintf(buf, sizeof buf, "hsl(%u, %u%%, %u%%)", unsigned(hsl.H), unsigned(hsl.S), unsigned(hsl.L));
    out[HslNotation] = buf;
    std::snprintf(buf, sizeof buf, "hsla(%u, %u%%, %u%%, ", unsigned(hsl.H), unsigned(hsl.S),
                  unsigned(hsl.L));
    out[HslaNotation] = buf + alpha + ")";
    // Blue comes first here: red 255, green 128, blue 0 gives $0080FF.
    std::snprintf(buf, sizeof buf, "$%.2X%.2X%.2X", b, g, r);
    out[BgrHexNotation] = buf;
    return out;
}

std::string FormatDecimal(double v, int places)
{
    const double scale = std::pow(10.0, places);
    // With two places, -0.004 becomes -0.4, rounds to negative zero and is replaced by plain 0
    // below; NaN and infinities end as 0 as well.
    double rounded = std::round(v * scale) / scale;
    if (rounded == 0 || !std::isfinite(rounded))
        rounded = 0;  // no "-0"
    char buf[64];
    // to_chars writes "." whatever the locale. A number too long for buf makes it fail, and the
    // result is "0".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, places);
    if (ec != std::errc())
        return "0";
    std::string s(buf, end);
    // Zeros are only dropped behind a decimal point, so "100" stays whole while "50.00" loses its
    // zeros and then the point.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::uint8_t AlphaTextToByte(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    // The percent sign is taken off before the minus, and blanks are not trimmed again, so "50 %"
    // fails the character check below and counts as opaque.
    const bool percent = !text.empty() && text.back() == '%';
    if (percent)
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text == "." || text.front() == '+' || text.front() == '-' ||
        text.find_first_not_of("0123456789.") != std::string_view::npos)
        return 255;
    // from_chars takes no leading "."; a "0" in front reads ".5" and changes no other number.
    std::string digits = "0";
    digits.append(text);
    double v = 0;
    // The whole text must be consumed: "1.2.3" stops at the second point and counts as opaque.
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc::result_out_of_range)
        v = 1e9;
    else if (ec != std::errc() || ptr != digits.data() + digits.size())
        return 255;
    if (percent)
        v /= 100;
    if (negative || v <= 0)
        return 0;
    if (v >= 1)
        return 255;
    // Rounds halves up: 0.5 gives 127.5 and so 128.
    return std::uint8_t(std::floor(v * 255 + 0.5));
}

std::string FormatAlpha(std::uint8_t alpha)
{
    if (alpha == 255)
        return "1";
    const double a = alpha / 255.0;
    const double twoPlaces = std::round(a * 100) / 100;
    // Byte 128 is 0.50196, and 0.5 reads back as 128, so "0.5" will do. Byte 127 is 0.49804, where
    // 0.5 would read back as 128, so it is written "0.498".
    if (std::uint8_t(std::floor(twoPlaces * 255 + 0.5)) == alpha)
        return FormatDecimal(twoPlaces, 2);
    return FormatDecimal(a, 3);
}

namespace {

// Browsers write the hue of a color without chroma as 0 (its angle is noise).
std::string PolarText(const char* name, const TTriple& c, int lightPlaces, int chromaPlaces, const std::string& alpha)
{
    // Chroma is tested after rounding, as text, so a tiny remainder left by the conversion also
    // counts as no chroma.
    const std::string chroma = FormatDecimal(c[1], chromaPlaces);
    // From 359.995 on, two decimals would print 360, so the hue is written as 0.
    const std::string hue = chroma == "0" ? "0" : FormatDecimal(c[2] >= 359.995 ? 0 : c[2], 2);
    return std::string(name) + "(" + FormatDecimal(c[0], lightPlaces) + " " + chroma + " " + hue + alpha + ")";
}

}  // namespace

std::array<std::string, kAllNotationCount> FormatAllNotations(BgrColor color, std::string_view alphaText,
                                                              bool upperCase)
{
    std::array<std::string, kAllNotationCount> out;
    const auto six = FormatColorNotations(color, alphaText, upperCase);
    std::copy(six.begin(), six.end(), out.begin());

    const unsigned r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const std::uint8_t alpha = AlphaTextToByte(alphaText);
    // An opaque color gets no alpha part; byte 128 gives " / 0.5". Of the seven newer texts, only
    // the hex one shows alpha even when it is opaque.
    const std::string slashAlpha = alpha == 255 ? std::string() : " / " + FormatAlpha(alpha);
    const TTriple srgb{r / 255.0, g / 255.0, b / 255.0};

    char buf[64];
    std::snprintf(buf, sizeof buf, upperCase ? "#%.2X%.2X%.2X%.2X" : "#%.2x%.2x%.2x%.2x", r, g, b, unsigned(alpha));
    out[HexAlphaNotation] = buf;

    const TTriple hwb = SrgbToHwb(srgb);
    out[HwbNotation] = "hwb(" + FormatDecimal(hwb[0] >= 359.995 ? 0 : hwb[0], 2) + " " + FormatDecimal(hwb[1], 2) +
                       "% " + FormatDecimal(hwb[2], 2) + "%" + slashAlpha + ")";

    const TTriple lab = ConvertColor(TColorSpace::Srgb, TColorSpace::Lab, srgb);
    out[LabNotation] = "lab(" + FormatDecimal(lab[0], 2) + " " + FormatDecimal(lab[1], 2) + " " +
                       FormatDecimal(lab[2], 2) + slashAlpha + ")";
    out[LchNotation] = PolarText("lch", ConvertColor(TColorSpace::Srgb, TColorSpace::Lch, srgb), 2, 2, slashAlpha);

    const TTriple oklab = ConvertColor(TColorSpace::Srgb, TColorSpace::Oklab, srgb);
    // Four decimals of a, b or chroma can miss a byte near 0, where sRGB's curve is steep; five
    // bring every color back.
    out[OklabNotation] = "oklab(" + FormatDecimal(oklab[0], 4) + " " + FormatDecimal(oklab[1], 5) + " " +
                         FormatDecimal(oklab[2], 5) + slashAlpha + ")";
    out[OklchNotation] =
        PolarText("oklch", ConvertColor(TColorSpace::Srgb, TColorSpace::Oklch, srgb), 4, 5, slashAlpha);

    const TTriple p3 = ConvertColor(TColorSpace::Srgb, TColorSpace::DisplayP3, srgb);
    out[DisplayP3Notation] = "color(display-p3 " + FormatDecimal(p3[0], 4) + " " + FormatDecimal(p3[1], 4) + " " +
                             FormatDecimal(p3[2], 4) + slashAlpha + ")";
    return out;
}

}  // namespace huebench
