/*
 * Reads a color from typed text and stores the outcome in the page. ParseColorText trims the text,
 * swaps a color name or bare hex digits for a prefixed form and lets DecideRow find the first row
 * that accepts it. ParseAnyColorText tries that route first and turns to ReadCssColor only when it
 * fails, so a text both could read gets the classic reading. The page is changed only after a
 * reading has succeeded. The TColorPageModel methods at the end keep its list of notation texts in
 * step with the color.
 */
#include "color/color_parser.h"

#include "color/integer_text.h"
#include "color/named_colors.h"
#include "color/text_regex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace huebench {

namespace {

// The patterns are anchored at the start only, so a tail may follow: "#abc;" reads as #abc, while
// the closing \b keeps "#abcd" out of HexShort. The percentage, hue and alpha groups can also
// match nothing or a lone point; ReadNumber and AlphaGroupOk turn those down afterwards.
struct TPatterns {
    TTextRegex LeadingToBoundary{R"(^(.+)\b)"};
    TTextRegex BareHex{R"(^([0-9a-f]{3,})\b)"};
    TTextRegex HexShort{R"(^#([0-9a-f])([0-9a-f])([0-9a-f])\b)"};
    TTextRegex HexLong{R"(^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})\b)"};
    TTextRegex Rgb{R"(^rgb\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*\))"};
    TTextRegex RgbPercent{R"(^rgb\(\s*(\d{0,3}\.?\d*)%\s*,\s*(\d{0,3}\.?\d*)%\s*,\s*(\d{0,3}\.?\d*)%\s*\))"};
    TTextRegex Rgba{R"(^rgba\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d*\.?\d*)\s*\))"};
    TTextRegex RgbaPercent{
        R"(^rgba\(\s*(\d{0,3}\.?\d*)%\s*,\s*(\d{0,3}\.?\d*)%\s*,\s*(\d{0,3}\.?\d*)%\s*,\s*(\d*\.?\d*)\s*\))"};
    TTextRegex Hsl{R"(^hsl\(\s*(-?\d*\.?\d*)\s*,\s*(\d{0,3}\.?\d*)%\s*,\s*(\d{0,3}\.?\d*)%\s*\))"};
    TTextRegex Hsla{
        R"(^hsla\(\s*(-?\d*\.?\d*)\s*,\s*(\d{0,3}\.?\d*)%\s*,\s*(\d{0,3}\.?\d*)%\s*,\s*(\d*\.?\d*)\s*\))"};
};

const TPatterns& Patterns()
{
    // Built on the first call and shared from then on, so the expressions are not set up again for
    // each text.
    static const TPatterns patterns;
    return patterns;
}

bool IsWordChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Group 1 of "^(.+)\b": the text up to its last word boundary. That boundary can only sit right
// after the last word character, so the tail behind it is cut before matching; this cannot change
// the group and keeps the engine from walking back over a long tail.
std::optional<std::string_view> LeadingToLastBoundary(std::string_view t)
{
    std::size_t end = t.size();
    while (end > 0 && !IsWordChar(t[end - 1]))
        --end;
    auto m = Patterns().LeadingToBoundary.Match(t.substr(0, end));
    // A text without word characters has been cut down to nothing, which .+ cannot match, so the
    // result is empty.
    if (!m)
        return std::nullopt;
    return (*m)[1];
}

unsigned HexValue(std::string_view digits)
{
    unsigned v = 0;
    // Digits are not checked here; the calling patterns admit hex digits only. Setting bit 0x20
    // folds capitals, so "F" and "f" both give 15.
    for (char c : digits)
        v = v * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    return v;
}

// Callers pass groups of one to three digits, so the result is at most 999 and cannot overflow;
// they test the limit of 255 themselves.
unsigned SmallInteger(std::string_view digits)
{
    unsigned v = 0;
    for (char c : digits)
        v = v * 10 + unsigned(c - '0');
    return v;
}

// A decimal number with "." as separator whatever the locale: an optional "-", at least one digit,
// at most one ".". Read in extended precision; beyond its range it saturates to infinity or zero.
std::optional<long double> ReadNumber(std::string_view s)
{
    const bool negative = !s.empty() && s[0] == '-';
    std::string_view body = s.substr(negative ? 1 : 0);
    std::size_t dot = std::string_view::npos, digits = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // Only the first point is accepted; a second one falls through to the last branch and
        // refuses the text.
        if (body[i] == '.' && dot == std::string_view::npos)
            dot = i;
        else if (body[i] >= '0' && body[i] <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // Leading zeros cannot change the value; dropping them spares the reader a long run.
    std::size_t lead = 0;
    // A zero is dropped only when another digit follows, so "007.5" becomes "7.5" while "0.5" and
    // "0" stay as they are.
    while (lead + 1 < body.size() && body[lead] == '0' && body[lead + 1] >= '0' && body[lead + 1] <= '9')
        ++lead;
    body.remove_prefix(lead);
    // dot was found before the zeros were removed, hence the subtraction: in "007.5" it is 3, lead
    // is 2, and one integer digit remains.
    const std::size_t intDigits = dot == std::string_view::npos ? body.size() : dot - lead;
    // An integer part with more digits than this, its leading zeros gone, exceeds the largest long
    // double, so v keeps infinity and the digits are never read.
    constexpr std::size_t kBeyondRange = std::numeric_limits<long double>::max_exponent10 + 1;
    long double v = std::numeric_limits<long double>::infinity();
    if (intDigits <= kBeyondRange) {
        auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
        // from_chars reports too large and too small alike. The integer part tells them apart: if
        // it is not zero the number was too large, otherwise it was too close to zero.
        if (ec == std::errc::result_out_of_range)
            v = intDigits > 1 || (intDigits == 1 && body[0] != '0')
                    ? std::numeric_limits<long double>::infinity()
                    : 0.0L;
        else if (ec != std::errc() || ptr != body.data() + body.size())
            return std::nullopt;
    }
    return negative ? -v : v;
}

std::uint8_t PercentToChannel(long double p)
{
    // In the default rounding mode ties go to the even byte: 50% is 127.5 and gives 128, 30% is
    // 76.5 and gives 76. Callers have already refused values above 100.
    return std::uint8_t(std::lrint(255.0L * p / 100.0L));
}

BgrColor HslToBgr(long double hue, long double sat, long double light)
{
    // The hue goes on as a fraction of a turn and is not wrapped here, so 480 is passed as 1.333
    // and -90 as -0.25. Saturation and lightness are limited instead: 150% counts as 100%.
    const float h = float(hue / 360);
    const float s = float(std::clamp(sat, 0.0L, 100.0L) / 100);
    const float l = float(std::clamp(light, 0.0L, 100.0L) / 100);
    return ToBgrColor(HslToRgb(h, s, l));
}

std::string JoinParts(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view p : parts)
        out += p;
    return out;
}

// What the deciding row hands back.
struct TParsed {
    BgrColor Color = 0;
    // The alpha stays text as typed, so ".5" is handed to the page as ".5" and not as a number.
    std::string Alpha = "1";
    std::uint8_t Notation = 0;
    std::string Box;
    bool SetBox = true;
};

bool AlphaGroupOk(std::string_view g)
{
    // The alpha pattern allows digits around an optional point, so these two are the only matches
    // without a digit.
    return !g.empty() && g != ".";
}

// The rows, tried in order on the working text.
std::optional<TParsed> DecideRow(std::string_view t, bool namedColor, std::uint8_t selectedNotation,
                                 bool wantBox)
{
    const TPatterns& p = Patterns();
    // The box text repeats the groups, which may be huge; it is only built when it is shown.
    auto Join = [wantBox](std::initializer_list<std::string_view> parts) {
        // The groups are joined with fixed spacing, so "rgb( 1,2 , 3 )" is shown as "rgb(1, 2,
        // 3)".
        return wantBox ? JoinParts(parts) : std::string();
    };
    if (auto m = p.HexShort.Match(t)) {
        const auto& g = *m;
        // Multiplying by 17 doubles a hex digit: "a" is 10 and gives 170, which is AA.
        return TParsed{MakeBgrColor(std::uint8_t(HexValue(g[1]) * 17), std::uint8_t(HexValue(g[2]) * 17),
                                    std::uint8_t(HexValue(g[3]) * 17)),
                       "1", HexNotation, Join({"#", g[1], g[2], g[3]})};
    }
    if (auto m = p.HexLong.Match(t)) {
        const auto& g = *m;
        TParsed r{MakeBgrColor(std::uint8_t(HexValue(g[1])), std::uint8_t(HexValue(g[2])),
                               std::uint8_t(HexValue(g[3]))),
                  "1", HexNotation, Join({"#", g[1], g[2], g[3]})};
        if (namedColor) {
            // A name keeps the remembered notation unless that was the blue-first one, and the box
            // keeps the name as typed.
            r.Notation = selectedNotation == BgrHexNotation ? std::uint8_t(HexNotation) : selectedNotation;
            r.SetBox = false;
        }
        return r;
    }
    if (auto m = p.Rgb.Match(t)) {
        const auto& g = *m;
        const unsigned r = SmallInteger(g[1]), gr = SmallInteger(g[2]), b = SmallInteger(g[3]);
        // A channel above 255 does not end the search; the text goes on to the rows below. The
        // other rows treat a failed check the same way.
        if (r <= 255 && gr <= 255 && b <= 255)
            return TParsed{MakeBgrColor(std::uint8_t(r), std::uint8_t(gr), std::uint8_t(b)), "1", RgbNotation,
                           Join({"rgb(", g[1], ", ", g[2], ", ", g[3], ")"})};
    }
    if (auto m = p.RgbPercent.Match(t)) {
        const auto& g = *m;
        auto r = ReadNumber(g[1]), gr = ReadNumber(g[2]), b = ReadNumber(g[3]);
        if (r && gr && b && *r <= 100 && *gr <= 100 && *b <= 100)
            return TParsed{MakeBgrColor(PercentToChannel(*r), PercentToChannel(*gr), PercentToChannel(*b)),
                           "1", RgbNotation, Join({"rgb(", g[1], "%, ", g[2], "%, ", g[3], "%)"})};
    }
    if (auto m = p.Rgba.Match(t)) {
        const auto& g = *m;
        const unsigned r = SmallInteger(g[1]), gr = SmallInteger(g[2]), b = SmallInteger(g[3]);
        // Only the form of the alpha is checked. An alpha of "7" is kept as text, and
        // AlphaTextToByte limits it when a byte is needed.
        if (AlphaGroupOk(g[4]) && r <= 255 && gr <= 255 && b <= 255)
            return TParsed{MakeBgrColor(std::uint8_t(r), std::uint8_t(gr), std::uint8_t(b)),
                           std::string(g[4]), RgbaNotation,
                           Join({"rgba(", g[1], ", ", g[2], ", ", g[3], ", ", g[4], ")"})};
    }
    if (auto m = p.RgbaPercent.Match(t)) {
        const auto& g = *m;
        auto r = ReadNumber(g[1]), gr = ReadNumber(g[2]), b = ReadNumber(g[3]);
        if (AlphaGroupOk(g[4]) && r && gr && b && *r <= 100 && *gr <= 100 && *b <= 100)
            return TParsed{MakeBgrColor(PercentToChannel(*r), PercentToChannel(*gr), PercentToChannel(*b)),
                           std::string(g[4]), RgbaNotation,
                           Join({"rgba(", g[1], "%, ", g[2], "%, ", g[3], "%, ", g[4], ")"})};
    }
    if (auto m = p.Hsl.Match(t)) {
        const auto& g = *m;
        auto h = ReadNumber(g[1]), s = ReadNumber(g[2]), l = ReadNumber(g[3]);
        // No range test is needed here, unlike in the rgb rows, because HslToBgr limits saturation
        // and lightness itself.
        if (h && s && l)
            return TParsed{HslToBgr(*h, *s, *l), "1", HslNotation,
                           Join({"hsl(", g[1], ", ", g[2], "%, ", g[3], "%)"})};
    }
    if (auto m = p.Hsla.Match(t)) {
        const auto& g = *m;
        auto h = ReadNumber(g[1]), s = ReadNumber(g[2]), l = ReadNumber(g[3]);
        if (AlphaGroupOk(g[4]) && h && s && l)
            return TParsed{HslToBgr(*h, *s, *l), std::string(g[4]), HslaNotation,
                           Join({"hsla(", g[1], ", ", g[2], "%, ", g[3], "%, ", g[4], ")"})};
    }
    // The last row takes identifiers and integer texts, including digits that ParseColorText gave
    // a "$". Cutting at the last word boundary lets "clRed;" pass as clRed.
    if (auto group = LeadingToLastBoundary(t)) {
        const BgrColor c = TextToColorDef(*group, kClNone);
        // kClNone doubles as the mark for an unreadable text, so typing "clNone" is refused too.
        if (c != kClNone)
            return TParsed{c, "1", BgrHexNotation, wantBox ? std::string(*group) : std::string()};
    }
    return std::nullopt;
}

struct TIdentifier {
    std::string_view Name;
    BgrColor Value;
};

// System color references are $80000000 plus the desktop's system color index.
constexpr TIdentifier kIdentifiers[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", kClNone},
    {"clDefault", kClDefault},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkspace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
    {"clHotLight", 0x8000001A},
    {"clGradientActiveCaption", 0x8000001B},
    {"clGradientInactiveCaption", 0x8000001C},
    {"clMenuHighlight", 0x8000001D},
    {"clMenuBar", 0x8000001E},
};

}  // namespace

BgrColor TextToColorDef(std::string_view text, BgrColor defaultColor)
{
    // Only the first 255 bytes count, both for the identifiers and for the integer reader.
    text = text.substr(0, 255);
    for (const TIdentifier& id : kIdentifiers)
        if (EqualsIgnoringAsciiCase(id.Name, text))
            return id.Value;
    // Identifiers are tried before integers. The cast keeps the low 32 bits, so the high byte of a
    // system color reference survives.
    if (auto v = ParseIntegerText(text))
        return BgrColor(std::uint32_t(*v));
    return defaultColor;
}

bool ParseColorText(TColorPageState& page, std::string_view text, bool updateComboText)
{
    // Characters with codes up to 32 are trimmed; in UTF-8 these are single bytes.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);

    std::string_view t = text;
    // t may point into this string, and DecideRow works on views of t, so it has to live until the
    // row is decided.
    std::string rewritten;
    std::optional<std::string_view> typedName;
    // The name is looked up without its tail, so "red;" counts as red. From here t holds the
    // color's own text, while typedName keeps the name for the box.
    if (auto group = LeadingToLastBoundary(t))
        if (auto value = LookupNamedColor(*group)) {
            typedName = group;
            t = *value;
        }

    if (!typedName) {
        // Bare hexadecimal digits. Only runs of 3, 6 or 8 count, so a longer leading run is
        // skipped without asking the engine to walk it.
        std::size_t run = 0;
        // Counting stops at nine digits, which is enough to know that the run is too long.
        while (run < t.size() && run < 9 && IsHexDigit(t[run]))
            ++run;
        if (run >= 3 && run <= 8)
            if (auto m = Patterns().BareHex.Match(t)) {
                const std::string_view digits = (*m)[1];
                const char* prefix = nullptr;
                // Six digits depend on the remembered notation: FF0000 is red as #RRGGBB but blue
                // as $BBGGRR. Runs of 4, 5 or 7 digits get no prefix, and t stays as typed.
                if (digits.size() == 3)
                    prefix = "#";
                else if (digits.size() == 6)
                    prefix = page.SelectedNotation() == BgrHexNotation ? "$" : "#";
                else if (digits.size() == 8)
                    prefix = "$";
                if (prefix) {
                    rewritten = JoinParts({prefix, digits});
                    t = rewritten;
                }
            }
    }

    std::optional<TParsed> parsed =
        DecideRow(t, typedName.has_value(), page.SelectedNotation(), updateComboText);
    if (!parsed)
        return false;
    // For a name the hex row clears SetBox, so the name put in the box here is not replaced by the
    // hex text further down.
    if (updateComboText && typedName)
        page.SetComboText(std::string(*typedName));
    // In TColorPageModel this rebuilds the list with the alpha held at that moment, which is still
    // the previous one, as the new alpha is set on the next line.
    page.ApplyParsedColor(parsed->Color);
    page.SetAlphaText(std::move(parsed->Alpha));
    page.SetSelectedNotation(parsed->Notation);
    if (updateComboText && parsed->SetBox)
        page.SetComboText(std::move(parsed->Box));
    return true;
}

// Picks the list entry that goes with the form the color was typed in. For rgb and hsl the alpha
// decides: an opaque color gets the text without alpha, any other the one with it.
std::uint8_t NotationOfCssColor(const TCssColor& c, std::uint8_t selectedNotation)
{
    const bool opaque = c.A == 255;
    switch (c.Form) {
    case TCssForm::Hex:
        return HexNotation;
    case TCssForm::HexAlpha:
        return HexAlphaNotation;
    case TCssForm::Named:
        // A name says nothing about notation, so the remembered one stays unless it is the
        // blue-first one, the same rule as in DecideRow.
        return selectedNotation == BgrHexNotation ? std::uint8_t(HexNotation) : selectedNotation;
    case TCssForm::Rgb:
        return opaque ? RgbNotation : RgbaNotation;
    case TCssForm::Hsl:
        return opaque ? HslNotation : HslaNotation;
    case TCssForm::Hwb:
        return HwbNotation;
    case TCssForm::Lab:
        return LabNotation;
    case TCssForm::Lch:
        return LchNotation;
    case TCssForm::Oklab:
        return OklabNotation;
    case TCssForm::Oklch:
        return OklchNotation;
    case TCssForm::ColorFunction:
        // An sRGB color() is listed as rgb; every other space is listed as display-p3, the only
        // color() text in the list.
        if (c.Space == TColorSpace::Srgb)
            return opaque ? RgbNotation : RgbaNotation;
        return DisplayP3Notation;
    }
    return selectedNotation;
}

namespace {

// The box shows a read CSS color as typed, with each run of white space made one blank.
std::string CollapseSpaces(std::string_view s)
{
    std::string out;
    bool space = false;
    for (char c : s) {
        // A blank is only noted here and written before the next visible character, so blanks at
        // either end vanish: "  a   b " gives "a b". The cast keeps UTF-8 bytes above 127 from
        // counting as negative and thus as blanks.
        if (static_cast<unsigned char>(c) <= 32) {
            space = true;
            continue;
        }
        if (space && !out.empty())
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

bool ParseAnyColorText(TColorPageState& page, std::string_view text, bool updateComboText, TColorTextInfo* info)
{
    TColorTextInfo local;
    TColorTextInfo& result = info ? *info : local;
    result = {};
    if (ParseColorText(page, text, updateComboText))
        return true;

    const TCssRead read = ReadCssColor(text);
    if (!read.Color) {
        result.Error = read.Error;
        return false;
    }
    const TCssColor& c = *read.Color;
    result.Css = true;
    result.OutOfGamut = c.OutOfGamut;
    // Unlike the classic notations, the alpha is set first, so the rebuilt list already shows it.
    std::string alpha = FormatAlpha(c.A);
    // Both comparisons must come before the setters, which overwrite the values they compare with.
    const bool alphaChanged = alpha != page.AlphaText();
    const BgrColor color = MakeBgrColor(c.R, c.G, c.B);
    const bool colorChanged = color != page.CurrentColor();
    const std::uint8_t notation = NotationOfCssColor(c, page.SelectedNotation());
    page.SetAlphaText(std::move(alpha));
    page.ApplyParsedColor(color);
    // ApplyParsedColor in TColorPageModel returns early for an unchanged color, so when only the
    // alpha differs the list has to be rebuilt here. If the color changed, that call has already
    // rebuilt it.
    if (!colorChanged && alphaChanged)
        page.RefreshColorList();
    page.SetSelectedNotation(notation);
    if (updateComboText)
        page.SetComboText(CollapseSpaces(c.Value));
    return true;
}

void TColorPageModel::FillColorList(bool selectRemembered)
{
    ListItems = FormatAllNotations(Color, Alpha, UpperCase);
    ++ListRebuilds;
    // A Notation beyond the list leaves Combo alone instead of reading outside the array.
    if (selectRemembered && Notation < kAllNotationCount)
        Combo = ListItems[Notation];
}

bool TColorPageModel::SelectTypedItem(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    // The position in the list is the notation id. A match sets Notation only, and without one
    // nothing changes; color and alpha are not touched either way.
    for (std::size_t id = 0; id < ListItems.size(); ++id) {
        if (EqualsIgnoringAsciiCase(ListItems[id], text)) {
            Notation = std::uint8_t(id);
            return true;
        }
    }
    return false;
}

void TColorPageModel::ApplyParsedColor(BgrColor c)
{
    // An equal color skips the rebuild, so a change of alpha or letter case alone does not reach
    // the list through this method.
    if (c == Color)
        return;
    Color = c;
    // Passing false leaves Combo as it is; ParseColorText and ParseAnyColorText set the box text
    // themselves afterwards.
    FillColorList(false);
}

}  // namespace huebench
