/*
 * Splits color text into tokens on demand and turns function arguments into plain numbers. Next()
 * picks a branch from the character at the cursor, and Name() and Numeric() move that shared
 * cursor past what they read. Tokens and the trimmed results are views into the caller's text, so
 * that text must outlive them. The value helpers answer nullopt for a wrong kind or unit instead
 * of guessing.
 */
#include "color/css_tokens.h"

#include "imaging/ascii_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace huebench::css {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Bytes from 0x80 up count as letters, which keeps UTF-8 names in one piece; the cast is needed
// because char may be signed.
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

constexpr std::size_t kLongestNumber = 400;

}  // namespace

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '-';
}

// Tokens are taken one at a time, so a long text that fails early costs nothing more.
TToken TTokenizer::Next()
{
    // Reads without a bounds check, hence the demand that AtEnd() be false.
    const char c = s_[i_];
    // A whole run of blanks and comments becomes one Space token, and an unclosed comment runs to
    // the end of the text.
    if (IsSpace(c) || (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '*')) {
        while (i_ < s_.size()) {
            if (IsSpace(s_[i_])) {
                ++i_;
            } else if (s_.substr(i_, 2) == "/*") {
                const std::size_t end = s_.find("*/", i_ + 2);
                i_ = end == std::string_view::npos ? s_.size() : end + 2;
            } else {
                break;
            }
        }
        return {TKind::Space, {}};
    }
    if (StartsNumber(i_))
        return Numeric();
    if (StartsName(i_)) {
        const std::string_view name = Name();
        // The parenthesis must touch the name: "rgb(" is a Function, while "rgb (" gives Ident,
        // Space and Delim.
        if (i_ < s_.size() && s_[i_] == '(') {
            ++i_;
            return {TKind::Function, name};
        }
        return {TKind::Ident, name};
    }
    ++i_;
    switch (c) {
    case '#':
        // Name() also accepts leading digits, so "#1e3" keeps "1e3" as text instead of becoming a
        // number. The text is empty when no name character follows.
        return {TKind::Hash, Name()};
    case ',':
        return {TKind::Comma, {}};
    case '/':
        return {TKind::Slash, {}};
    case ')':
        return {TKind::Close, {}};
    default:
        return {TKind::Delim, s_.substr(i_ - 1, 1)};
    }
}

bool TTokenizer::StartsNumber(std::size_t at) const
{
    auto digitAt = [&](std::size_t k) { return k < s_.size() && IsDigit(s_[k]); };
    if (at < s_.size() && (s_[at] == '+' || s_[at] == '-'))
        ++at;
    return digitAt(at) || (at < s_.size() && s_[at] == '.' && digitAt(at + 1));
}

// A second hyphen is enough, which admits "--brand"; a lone "-" is no name and ends as a Delim.
bool TTokenizer::StartsName(std::size_t at) const
{
    if (at < s_.size() && s_[at] == '-')
        ++at;
    return at < s_.size() && (IsNameStart(s_[at]) || s_[at] == '-');
}

std::string_view TTokenizer::Name()
{
    const std::size_t b = i_;
    while (i_ < s_.size() && IsNameChar(s_[i_]))
        ++i_;
    return s_.substr(b, i_ - b);
}

TToken TTokenizer::Numeric()
{
    bool negative = false;
    if (s_[i_] == '+' || s_[i_] == '-')
        negative = s_[i_++] == '-';
    const std::size_t body = i_;
    while (i_ < s_.size() && IsDigit(s_[i_]))
        ++i_;
    // The point is taken only with a digit behind it, so "1." reads as 1 and leaves the point for
    // the next token.
    if (i_ + 1 < s_.size() && s_[i_] == '.' && IsDigit(s_[i_ + 1])) {
        ++i_;
        while (i_ < s_.size() && IsDigit(s_[i_]))
            ++i_;
    }
    // An "e" is an exponent only if digits follow, after an optional sign. "1e3" is 1000, but in
    // "1em" the cursor stays put and "em" becomes the unit.
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
        std::size_t k = i_ + 1;
        if (k < s_.size() && (s_[k] == '+' || s_[k] == '-'))
            ++k;
        if (k < s_.size() && IsDigit(s_[k])) {
            i_ = k;
            while (i_ < s_.size() && IsDigit(s_[i_]))
                ++i_;
        }
    }
    // from_chars takes no "+" and no leading "."; a copy with a "0" in front reads both. A number
    // written with hundreds of digits is refused like one out of range, without copying it.
    double v = HUGE_VAL;
    if (i_ - body <= kLongestNumber) {
        std::string digits = "0";
        digits.append(s_.substr(body, i_ - body));
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec == std::errc::result_out_of_range)
            v = HUGE_VAL;  // a tiny value also lands here; it is refused like a huge one
        (void)ptr;
    }
    if (negative)
        v = -v;
    // The value stays as written, 50 for "50%"; NumberOrPercent() does the scaling.
    if (i_ < s_.size() && s_[i_] == '%') {
        ++i_;
        return {TKind::Percentage, {}, v};
    }
    if (StartsName(i_))
        return {TKind::Dimension, Name(), v};
    return {TKind::Number, {}, v};
}

bool Is(std::string_view a, std::string_view b)
{
    return EqualsIgnoringAsciiCase(a, b);
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// A number or a percentage, the percentage scaled so that 100% gives `full`; none gives 0.
std::optional<double> NumberOrPercent(const TArg& a, double full, bool numberAllowed, bool percentAllowed)
{
    // Any Ident passes as none, so the word itself must be checked before the TArg is built.
    if (a.IsNone())
        return 0.0;
    if (a.Kind == TKind::Number && numberAllowed)
        return a.Value;
    if (a.Kind == TKind::Percentage && percentAllowed)
        return a.Value * full / 100;
    return std::nullopt;
}

// The angle is not wrapped: "100grad" gives 90 and "-1turn" gives -360. Percentages are refused.
std::optional<double> HueOf(const TArg& a)
{
    if (a.IsNone())
        return 0.0;
    if (a.Kind == TKind::Number)
        return a.Value;
    if (a.Kind != TKind::Dimension)
        return std::nullopt;
    if (Is(a.Unit, "deg"))
        return a.Value;
    if (Is(a.Unit, "grad"))
        return a.Value * 0.9;
    if (Is(a.Unit, "rad"))
        return a.Value * 180 / 3.14159265358979323846;
    if (Is(a.Unit, "turn"))
        return a.Value * 360;
    return std::nullopt;
}

std::optional<double> AlphaOf(const TArg& a)
{
    auto v = NumberOrPercent(a, 1);
    if (!v)
        return std::nullopt;
    // Infinity also lands on 0 or 1 here, so an overflowed number can only be noticed on the
    // argument's own value.
    return std::clamp(*v, 0.0, 1.0);
}

std::string_view Trim(std::string_view s)
{
    // Without the cast, a signed char would make bytes from 0x80 up negative and strip them too.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

std::string_view DeclarationValue(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (IsNameChar(s[i]) || s[i] == '-'))
        ++i;
    std::size_t j = i;
    while (j < s.size() && IsSpace(s[j]))
        ++j;
    // Needs text without leading blanks, since a name must start at index 0 for the colon to
    // count.
    if (i > 0 && j < s.size() && s[j] == ':')
        s = Trim(s.substr(j + 1));
    if (!s.empty() && s.back() == ';')
        s = Trim(s.substr(0, s.size() - 1));
    constexpr std::string_view kImportant = "important";
    // Runs after the semicolon is gone, so "red !important;" ends as "red". Without the "!" the
    // word stays in the value.
    if (s.size() > kImportant.size() && Is(s.substr(s.size() - kImportant.size()), kImportant)) {
        std::string_view head = Trim(s.substr(0, s.size() - kImportant.size()));
        if (!head.empty() && head.back() == '!')
            s = Trim(head.substr(0, head.size() - 1));
    }
    return s;
}

}  // namespace huebench::css
