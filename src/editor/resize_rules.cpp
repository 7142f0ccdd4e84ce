/*
 * Turns what is typed into the size boxes into numbers, and those into a size that is either
 * accepted or refused with a reason. EvaluateResizeRequest parses both texts by the unit, converts
 * percentages to pixels, then lets CheckNewSize judge the result. The parsers return an empty
 * optional for bad text instead of a partial value. The remaining functions compute what a box
 * shows next. All of them work on their arguments alone and share no state.
 */
#include "editor/resize_rules.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace huebench {

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Builds a copy with '.' as the separator, since from_chars knows no other. With ',' as separator,
// " +12,5 " becomes "+12.5" and gives 12.5, while "1,2,3" fails at its second comma.
std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator)
{
    text = TrimBlanks(text);
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    bool digit = false, separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            plain += c;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or separator has no digit and is refused. Passing this check also means plain is
    // not empty, which plain[0] below relies on.
    if (!digit || plain.size() > 64)
        return std::nullopt;
    // from_chars, unlike scanf, ignores the C locale that the GUI library sets from the desktop.
    double v = 0;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, plain.data() + plain.size(), v);
    // The end check refuses text that was read only in part.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> ParseWholeNumber(std::string_view text)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v cannot overflow however long the text is. The bound is
        // one above the 32-bit maximum because -2147483648 is valid; the check after the sign is
        // applied refuses the positive 2147483648.
        if (v > (long long)std::numeric_limits<std::int32_t>::max() + 1)
            return std::nullopt;
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return v;
}

std::string FormatPercent(double value, char decimalSeparator)
{
    // Fixed notation of the largest double takes 309 digits, plus sign, point and two decimals, so
    // 400 characters are enough.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    if (ec != std::errc())
        return "0";
    std::string s(buf, end);
    const std::size_t dot = s.find('.');
    if (dot != std::string::npos) {
        // The loop stops at the point at the latest, so zeros of the whole part survive: 12.50
        // becomes 12.5, and 100.00 becomes 100.
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        else
            s[dot] = decimalSeparator;
    }
    return s;
}

std::optional<long long> ProportionalSide(int side, int otherSide, long long typed)
{
    if (side <= 0)
        return std::nullopt;
    // An 800 x 600 image with 400 typed for the width gives 600 * 400 / 800 = 300. The product is
    // formed in double, so it cannot overflow an integer.
    const double v = std::nearbyint(double(otherSide) * double(typed) / double(side));
    if (!(v < 1e15))
        return (long long)1e15;
    return (long long)v;
}

long long StepNumber(double v, bool up)
{
    // The cap keeps the conversion to long long in range; fmax also turns a NaN into the lower
    // bound.
    const double capped = std::fmin(std::fmax(v, -1e15), 1e15);
    long long n = (long long)std::nearbyint(capped);
    // Rounding may already have moved n in the wanted direction. Up from 2.7 rounds to 3 and stays
    // there, up from 2.3 rounds to 2 and goes on to 3, and up from a whole 3 gives 4.
    if (up && capped >= double(n))
        ++n;
    else if (!up && capped <= double(n))
        --n;
    return n;
}

TResizeRequest EvaluateResizeRequest(std::string_view widthText, std::string_view heightText,
                                     TResizeUnit unit, int imageWidth, int imageHeight, char decimalSeparator)
{
    using F = TResizeRequest::TField;
    TResizeRequest r;
    long long w = 0, h = 0;
    if (unit == TResizeUnit::Percent) {
        const auto pw = ParseDecimalNumber(widthText, decimalSeparator);
        if (!pw) {
            r.BadField = F::Width;
            r.Reason = TResizeRequest::TReason::NotANumber;
            return r;
        }
        const auto ph = ParseDecimalNumber(heightText, decimalSeparator);
        if (!ph) {
            r.BadField = F::Height;
            r.Reason = TResizeRequest::TReason::NotANumber;
            return r;
        }
        w = PercentOfSide(imageWidth, *pw);
        h = PercentOfSide(imageHeight, *ph);
    } else {
        const auto pw = ParseWholeNumber(widthText);
        if (!pw) {
            r.BadField = F::Width;
            r.Reason = TResizeRequest::TReason::NotANumber;
            return r;
        }
        const auto ph = ParseWholeNumber(heightText);
        if (!ph) {
            r.BadField = F::Height;
            r.Reason = TResizeRequest::TReason::NotANumber;
            return r;
        }
        w = *pw;
        h = *ph;
    }
    // A size below one pixel or beyond what can be held never reaches the resize: the box that
    // causes it is refused like a text that is not a number.
    r.AskedWidth = w;
    r.AskedHeight = h;
    const auto reason = [](TSizeCheck c) {
        return c == TSizeCheck::BelowOnePixel ? TResizeRequest::TReason::BelowOnePixel
                                              : TResizeRequest::TReason::TooLarge;
    };
    // Passing 1 for the other side tests each side alone, so the refusal names the box that causes
    // it. When both pass alone but not together, the height is blamed. Width and Height stay 0
    // unless all three checks pass.
    if (const TSizeCheck c = CheckNewSize(w, 1); c != TSizeCheck::Ok) {
        r.BadField = F::Width;
        r.Reason = reason(c);
    } else if (const TSizeCheck c1 = CheckNewSize(1, h); c1 != TSizeCheck::Ok) {
        r.BadField = F::Height;
        r.Reason = reason(c1);
    } else if (const TSizeCheck c2 = CheckNewSize(w, h); c2 != TSizeCheck::Ok) {
        r.BadField = F::Height;
        r.Reason = reason(c2);
    } else {
        r.Width = int(w);
        r.Height = int(h);
    }
    return r;
}

}  // namespace huebench
