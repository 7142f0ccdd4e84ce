/*
 * Reads one CSS color out of a text and turns it into sRGB coordinates and bytes. ReadCssColor
 * cuts the text down to the value and gives it to a TValueParser, whose first token decides
 * between hex digits, a keyword and a function. The parser answers with a TParsed in the color's
 * own space; conversion, gamut mapping and rounding to bytes come only after the whole text has
 * been accepted. A failure travels back as an empty optional, with the reason in a TCssError
 * passed by reference.
 */
#include "color/css_color.h"

#include "color/css_tokens.h"
#include "color/named_colors.h"
#include "imaging/ascii_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace huebench {

namespace {

using namespace css;

struct TSpaceName {
    std::string_view Name;
    TColorSpace Space;
};
// Plain xyz is the D65 variant, so two names lead to the same space.
constexpr TSpaceName kPredefinedSpaces[] = {
    {"srgb", TColorSpace::Srgb},
    {"srgb-linear", TColorSpace::SrgbLinear},
    {"display-p3", TColorSpace::DisplayP3},
    {"a98-rgb", TColorSpace::A98Rgb},
    {"prophoto-rgb", TColorSpace::ProPhotoRgb},
    {"rec2020", TColorSpace::Rec2020},
    {"xyz", TColorSpace::XyzD65},
    {"xyz-d50", TColorSpace::XyzD50},
    {"xyz-d65", TColorSpace::XyzD65},
};

// Keywords that are colors only where they are used.
constexpr std::string_view kContextColors[] = {
    "currentcolor", "canvas",     "canvastext",    "linktext",     "visitedtext",
    "activetext",   "buttonface", "buttontext",    "buttonborder", "field",
    "fieldtext",    "highlight",  "highlighttext", "selecteditem", "selecteditemtext",
    "mark",         "marktext",   "graytext",      "accentcolor",  "accentcolortext",
};

// Functions of the color syntax that compute their color; this reader takes fixed colors only.
constexpr std::string_view kComputedFunctions[] = {
    "calc", "var", "env", "attr", "color-mix", "light-dark", "device-cmyk", "contrast-color"};

// Ties a function name to the rules its arguments follow. Names that share a form are aliases, so
// rgb() takes an alpha and rgba() works without one.
struct TFunction {
    std::string_view Name;
    TCssForm Form;
    bool Legacy;  // takes the comma syntax too
};
constexpr TFunction kFunctions[] = {
    {"rgb", TCssForm::Rgb, true},      {"rgba", TCssForm::Rgb, true},
    {"hsl", TCssForm::Hsl, true},      {"hsla", TCssForm::Hsl, true},
    {"hwb", TCssForm::Hwb, false},     {"lab", TCssForm::Lab, false},
    {"lch", TCssForm::Lch, false},     {"oklab", TCssForm::Oklab, false},
    {"oklch", TCssForm::Oklch, false}, {"color", TCssForm::ColorFunction, false},
};

// A color as written, before gamut mapping. Coords are in the units of Space; hsl() and hwb() have
// no space of their own and arrive here already converted to sRGB.
struct TParsed {
    TColorSpace Space = TColorSpace::Srgb;
    TTriple Coords{};
    double Alpha = 1;
    TCssForm Form = TCssForm::Hex;
};

// A reader with one token of lookahead over a single text. Run consumes the tokens, so each text
// needs a parser of its own.
class TValueParser {
public:
    explicit TValueParser(std::string_view text) : tokens_(text) {}

    // The one color the tokens hold, or why not.
    std::optional<TParsed> Run(TCssError& error)
    {
        SkipSpace();
        if (AtEnd()) {
            error = TCssError::Empty;
            return std::nullopt;
        }
        std::optional<TParsed> color;
        const TToken first = Take();
        switch (first.Kind) {
        case TKind::Hash:
            color = Hex(first.Text, error);
            break;
        case TKind::Ident:
            color = Keyword(first.Text, error);
            break;
        case TKind::Function:
            color = Function(first.Text, error);
            break;
        default:
            error = TCssError::NotAColor;
            break;
        }
        // The branch that failed has already set the error.
        if (!color)
            return std::nullopt;
        // Spaces may follow the color, but any other token rejects the whole text: "red blue" is
        // an error and not red.
        SkipSpace();
        if (!AtEnd()) {
            error = TCssError::TrailingText;
            return std::nullopt;
        }
        return color;
    }

private:
    // A token that was peeked at but not taken still counts as unread. Without that test, the last
    // token would be lost after SkipSpace had looked at it.
    bool AtEnd() const { return !hasPeeked_ && tokens_.AtEnd(); }
    const TToken& Peek()
    {
        if (!hasPeeked_) {
            peeked_ = tokens_.Next();
            hasPeeked_ = true;
        }
        return peeked_;
    }
    TToken Take()
    {
        // Has to be a copy, since the next Peek overwrites peeked_.
        const TToken t = Peek();
        hasPeeked_ = false;
        return t;
    }
    void SkipSpace()
    {
        // AtEnd comes first so that Peek does not ask for a token past the end. The first token
        // that is not a space stays in peeked_ for the next Take.
        while (!AtEnd() && Peek().Kind == TKind::Space)
            Take();
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        // Setting this bit turns ASCII capitals into small letters. The digits are tested before
        // it because it would also turn the control characters 0x10 to 0x19 into digits.
        c = char(c | 0x20);
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    }

    // Expects the digits without the leading #, from a hash token or from the named color table.
    static std::optional<TParsed> Hex(std::string_view digits, TCssError& error)
    {
        const std::size_t n = digits.size();
        if ((n != 3 && n != 4 && n != 6 && n != 8) ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigit(c) >= 0; })) {
            error = TCssError::BadHex;
            return std::nullopt;
        }
        const bool shortForm = n <= 4;
        auto channel = [&](std::size_t i) {
            // A short digit stands for itself twice, which is a multiplication by 17: 8 becomes
            // 0x88 = 136. In the long form 8a is 8 * 16 + 10 = 138.
            return shortForm ? HexDigit(digits[i]) * 17
                             : HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
        };
        TParsed p;
        p.Form = n == 4 || n == 8 ? TCssForm::HexAlpha : TCssForm::Hex;
        p.Coords = {channel(0) / 255.0, channel(1) / 255.0, channel(2) / 255.0};
        if (n == 4 || n == 8)
            p.Alpha = channel(3) / 255.0;
        return p;
    }

    static std::optional<TParsed> Keyword(std::string_view name, TCssError& error)
    {
        TParsed p;
        p.Form = TCssForm::Named;
        // The coordinates keep their zeros, so this is black with an alpha of 0.
        if (Is(name, "transparent")) {
            p.Alpha = 0;
            return p;
        }
        std::optional<std::string_view> value = LookupNamedColor(name);
        // Steps in only when the table does not have this name.
        if (!value && Is(name, "rebeccapurple"))
            value = "#663399";
        if (value) {
            TCssError ignored;
            // The result is used without a test, so each table value has to be one character
            // followed by a valid number of hex digits. The form Hex sets is then replaced, so
            // that the color still counts as named.
            auto hex = Hex(value->substr(1), ignored);
            hex->Form = TCssForm::Named;
            return hex;
        }
        // Looked at only after the fixed names, to tell a color that depends on its context from a
        // word that is no color at all.
        for (std::string_view context : kContextColors)
            if (Is(name, context)) {
                error = TCssError::NotFixed;
                return std::nullopt;
            }
        error = TCssError::UnknownName;
        return std::nullopt;
    }

    // Works in two stages: the loop collects values and the separators between them for every
    // function alike, then the checks after it decide whether the separators and the count fit
    // this one. Coordinates gives the values their meaning last.
    std::optional<TParsed> Function(std::string_view name, TCssError& error)
    {
        const TFunction* fn = nullptr;
        for (const TFunction& f : kFunctions)
            if (Is(name, f.Name))
                fn = &f;
        if (!fn) {
            // The general answer, made more precise when the name is a known function that
            // computes its color.
            error = TCssError::UnknownFunction;
            for (std::string_view computed : kComputedFunctions)
                if (Is(name, computed))
                    error = TCssError::Unsupported;
            return std::nullopt;
        }

        // The arguments: values and separators up to the closing parenthesis.
        std::vector<TArg> values;
        // separators[i] stands between values[i] and values[i + 1], so there is one fewer than
        // there are values, and index 2 is the one in front of an alpha.
        std::vector<TKind> separators;  // between values: Space, Comma or Slash
        std::optional<TColorSpace> space;
        bool pendingSpace = false, closed = false;
        TKind pendingSeparator = TKind::Space;
        bool hasSeparator = false;
        while (!AtEnd()) {
            const TToken tok = Take();
            if (tok.Kind == TKind::Close) {
                closed = true;
                break;
            }
            // Cases that end in continue add no value. Those that break go on to the code below
            // the switch, which stores the token as a value.
            switch (tok.Kind) {
            case TKind::Space:
                // Kept apart from hasSeparator, so spaces around a comma or slash do not hide it:
                // "1 , 2" is recorded as a comma.
                pendingSpace = true;
                continue;
            case TKind::Comma:
            case TKind::Slash:
                if (hasSeparator && pendingSeparator != TKind::Space) {
                    error = TCssError::BadValue;  // two separators in a row
                    return std::nullopt;
                }
                pendingSeparator = tok.Kind;
                hasSeparator = true;
                continue;
            case TKind::Function:
                error = TCssError::Unsupported;  // calc(), var() and the like inside
                return std::nullopt;
            case TKind::Ident:
                // In color() the first identifier has to name the space. Once it is set, later
                // identifiers are treated as in the other functions.
                if (fn->Form == TCssForm::ColorFunction && !space && values.empty()) {
                    for (const TSpaceName& s : kPredefinedSpaces)
                        if (Is(tok.Text, s.Name))
                            space = s.Space;
                    if (!space) {
                        error = TCssError::UnknownColorSpace;
                        return std::nullopt;
                    }
                    // The name is not a value, so the first coordinate starts with clean flags.
                    pendingSpace = false;
                    hasSeparator = false;
                    continue;
                }
                if (Is(tok.Text, "from") && values.empty()) {
                    error = TCssError::Unsupported;  // a relative color
                    return std::nullopt;
                }
                // The one identifier that can stand as a value. It is stored like a number and
                // recognized later by IsNone.
                if (!Is(tok.Text, "none")) {
                    error = TCssError::BadValue;
                    return std::nullopt;
                }
                break;
            case TKind::Number:
            case TKind::Percentage:
            case TKind::Dimension:
                // Keeps infinite and huge numbers out of the conversions; abs applies the limit to
                // negative ones as well.
                if (!Finite(tok.Value) || std::abs(tok.Value) > kMagnitudeLimit) {
                    error = TCssError::BadValue;
                    return std::nullopt;
                }
                break;
            default:
                error = TCssError::BadValue;
                return std::nullopt;
            }
            if (!values.empty()) {
                if (!hasSeparator && !pendingSpace) {
                    error = TCssError::BadValue;  // "1 2-3": values must be apart
                    return std::nullopt;
                }
                separators.push_back(hasSeparator ? pendingSeparator : TKind::Space);
            } else if (hasSeparator) {
                error = TCssError::BadValue;  // a separator before the first value
                return std::nullopt;
            }
            // Tested before the value is added, so the vector stays at four entries however long
            // the text is.
            if (values.size() == 4) {
                error = TCssError::ValueCount;  // no need to read on
                return std::nullopt;
            }
            values.push_back({tok.Kind, tok.Value, tok.Text});
            pendingSpace = hasSeparator = false;
            pendingSeparator = TKind::Space;
        }
        // Comes before the count is checked, so "rgb(1 2" is reported as a missing parenthesis and
        // not as too few values.
        if (!closed) {
            error = TCssError::MissingParenthesis;
            return std::nullopt;
        }
        if (hasSeparator) {
            error = TCssError::BadValue;  // a separator after the last value
            return std::nullopt;
        }
        // Reached when color() is empty or starts with a number, as in "color(1 0 0)".
        if (fn->Form == TCssForm::ColorFunction && !space) {
            error = TCssError::UnknownColorSpace;
            return std::nullopt;
        }

        // A single comma is enough to put the function under the rules of the comma syntax.
        const bool commas = std::find(separators.begin(), separators.end(), TKind::Comma) != separators.end();
        bool hasAlpha = false;
        if (commas) {
            // All separators must then be commas: "rgb(1, 2 3)" and "rgb(1, 2, 3 / 0.5)" both fail
            // here.
            if (!fn->Legacy || std::any_of(separators.begin(), separators.end(),
                                           [](TKind k) { return k != TKind::Comma; })) {
                error = TCssError::Separators;
                return std::nullopt;
            }
            if (values.size() != 3 && values.size() != 4) {
                error = TCssError::ValueCount;
                return std::nullopt;
            }
            if (std::any_of(values.begin(), values.end(), [](const TArg& a) { return a.IsNone(); })) {
                error = TCssError::BadValue;  // none belongs to the space syntax
                return std::nullopt;
            }
            hasAlpha = values.size() == 4;
        } else {
            // A slash is valid only in front of the fourth value. "rgb(1 / 2 3)" has one elsewhere
            // and is a separator error, while "rgb(1 2 3 4)" has none and fails on the count
            // below.
            const bool slash = separators.size() == 3 && separators[2] == TKind::Slash;
            const bool slashElsewhere =
                std::count(separators.begin(), separators.end(), TKind::Slash) > (slash ? 1 : 0);
            if (slashElsewhere) {
                error = TCssError::Separators;
                return std::nullopt;
            }
            if (values.size() != 3 && !(values.size() == 4 && slash)) {
                error = TCssError::ValueCount;
                return std::nullopt;
            }
            hasAlpha = values.size() == 4;
        }

        TParsed p;
        p.Form = fn->Form;
        if (hasAlpha) {
            auto a = AlphaOf(values[3]);
            if (!a) {
                error = TCssError::BadValue;
                return std::nullopt;
            }
            p.Alpha = *a;
        }
        // The fallback to sRGB never decides a color: color() has been checked to have a space,
        // and the other forms ignore this argument.
        if (!Coordinates(*fn, space.value_or(TColorSpace::Srgb), commas, values, p)) {
            error = TCssError::BadValue;
            return std::nullopt;
        }
        return p;
    }

    // Reads the three coordinates into p (space and values); false when one has the wrong kind.
    static bool Coordinates(const TFunction& fn, TColorSpace colorSpace, bool legacy,
                            const std::vector<TArg>& v, TParsed& p)
    {
        // Function has checked the count, so v[0] to v[2] exist. An alpha in v[3] has already been
        // read there.
        std::optional<double> c0, c1, c2;
        switch (fn.Form) {
        case TCssForm::Rgb: {
            // The comma syntax takes three numbers or three percentages, not a mix.
            if (legacy && !(v[0].Kind == v[1].Kind && v[1].Kind == v[2].Kind))
                return false;
            c0 = NumberOrPercent(v[0], 255);
            c1 = NumberOrPercent(v[1], 255);
            c2 = NumberOrPercent(v[2], 255);
            if (!c0 || !c1 || !c2)
                return false;
            p.Space = TColorSpace::Srgb;
            // Limited to the byte range before scaling, so 300 becomes 1.0 and rgb() cannot leave
            // the sRGB gamut.
            p.Coords = {std::clamp(*c0, 0.0, 255.0) / 255, std::clamp(*c1, 0.0, 255.0) / 255,
                        std::clamp(*c2, 0.0, 255.0) / 255};
            return true;
        }
        case TCssForm::Hsl:
        case TCssForm::Hwb: {
            c0 = HueOf(v[0]);
            c1 = NumberOrPercent(v[1], 100, !legacy);
            c2 = NumberOrPercent(v[2], 100, !legacy);
            if (!c0 || !c1 || !c2)
                return false;
            p.Space = TColorSpace::Srgb;
            // HSL saturation is limited only from below. With 200 percent at hue 0 and lightness
            // 50 the result is (1.5, -0.5, -0.5), which is left for the gamut mapping in
            // ReadCssColor.
            p.Coords = fn.Form == TCssForm::Hsl
                           ? HslToSrgb(*c0, std::max(*c1, 0.0), std::clamp(*c2, 0.0, 100.0))
                           : HwbToSrgb(*c0, *c1, *c2);
            return true;
        }
        case TCssForm::Lab:
        case TCssForm::Oklab: {
            const bool ok = fn.Form == TCssForm::Oklab;
            c0 = NumberOrPercent(v[0], ok ? 1 : 100);
            c1 = NumberOrPercent(v[1], ok ? 0.4 : 125);
            c2 = NumberOrPercent(v[2], ok ? 0.4 : 125);
            if (!c0 || !c1 || !c2)
                return false;
            p.Space = ok ? TColorSpace::Oklab : TColorSpace::Lab;
            // Only the lightness has fixed ends. The other two may describe a color outside sRGB,
            // which is mapped later and not cut here.
            p.Coords = {std::clamp(*c0, 0.0, ok ? 1.0 : 100.0), *c1, *c2};
            return true;
        }
        case TCssForm::Lch:
        case TCssForm::Oklch: {
            const bool ok = fn.Form == TCssForm::Oklch;
            c0 = NumberOrPercent(v[0], ok ? 1 : 100);
            c1 = NumberOrPercent(v[1], ok ? 0.4 : 150);
            c2 = HueOf(v[2]);
            if (!c0 || !c1 || !c2)
                return false;
            p.Space = ok ? TColorSpace::Oklch : TColorSpace::Lch;
            // A negative chroma would point to the opposite hue, so it becomes 0, a gray.
            p.Coords = {std::clamp(*c0, 0.0, ok ? 1.0 : 100.0), std::max(*c1, 0.0), *c2};
            return true;
        }
        case TCssForm::ColorFunction: {
            c0 = NumberOrPercent(v[0], 1);
            c1 = NumberOrPercent(v[1], 1);
            c2 = NumberOrPercent(v[2], 1);
            if (!c0 || !c1 || !c2)
                return false;
            // Nothing is limited here: color(srgb 1.2 0 0) keeps its 1.2 and is later reported as
            // out of gamut.
            p.Space = colorSpace;
            p.Coords = {*c0, *c1, *c2};
            return true;
        }
        // The hex and named forms have no entry in kFunctions, so they do not come through here.
        default:
            return false;
        }
    }

    TTokenizer tokens_;
    TToken peeked_{TKind::Space, {}};
    // True while peeked_ holds a token that was read from tokens_ but not yet taken.
    bool hasPeeked_ = false;
};

}  // namespace

// Returns string literals, which stay valid for the whole run and must not be freed.
const char* CssErrorText(TCssError error)
{
    switch (error) {
    case TCssError::None:
        return "";
    case TCssError::Empty:
        return "The text is empty";
    case TCssError::NotAColor:
        return "No color starts the text";
    case TCssError::UnknownName:
        return "Unknown color name";
    case TCssError::BadHex:
        return "A hex color has 3, 4, 6 or 8 digits";
    case TCssError::UnknownFunction:
        return "Unknown color function";
    case TCssError::MissingParenthesis:
        return "The closing parenthesis is missing";
    case TCssError::ValueCount:
        return "Three values are needed, then an optional alpha after \"/\"";
    case TCssError::BadValue:
        return "A value has the wrong type or unit";
    case TCssError::Separators:
        return "Separate the values with spaces (commas only in rgb() and hsl())";
    case TCssError::UnknownColorSpace:
        return "Unknown color space in color()";
    case TCssError::NotFixed:
        return "This color depends on where it is used";
    case TCssError::Unsupported:
        return "calc(), var() and relative colors are not read";
    case TCssError::TrailingText:
        return "Text follows the color";
    }
    return "";
}

// Rounds to the nearest byte with halves going up: 0.5 gives 127.5 + 0.5 and so 128. The ends are
// handled first because converting a floating-point value that does not fit the byte is undefined.
// A byte divided by 255 comes back as the same byte.
std::uint8_t UnitToByte(double v)
{
    if (!(v > 0))  // NaN too
        return 0;
    if (v >= 1)
        return 255;
    return std::uint8_t(std::floor(v * 255 + 0.5));
}

TCssRead ReadCssColor(std::string_view text)
{
    TCssRead result;
    const std::string_view value = DeclarationValue(Trim(text));
    if (value.empty()) {
        result.Error = TCssError::Empty;
        return result;
    }
    TValueParser parser(value);
    // Run writes the error only when it fails, so after a success result.Error still has its
    // initial value.
    std::optional<TParsed> parsed = parser.Run(result.Error);
    if (!parsed)
        return result;

    TCssColor c;
    c.Form = parsed->Form;
    c.Space = parsed->Space;
    c.Value = value;
    c.Alpha = parsed->Alpha;
    // This unmapped conversion serves only the gamut test. The mapping below starts again from the
    // original coordinates, because it needs the color's full chroma.
    const TTriple srgb = ConvertColor(parsed->Space, TColorSpace::Srgb, parsed->Coords);
    // Within half a step of a byte the clipped color is the same color.
    c.OutOfGamut = !InSrgbGamut(srgb, 0.5 / 255);
    // Runs for every color, whether flagged or not. A coordinate of 1.001 lies within the
    // tolerance above, but the mapping has none and still brings it down to 1.
    c.Srgb = GamutMapToSrgb(parsed->Space, parsed->Coords);
    c.R = UnitToByte(c.Srgb[0]);
    c.G = UnitToByte(c.Srgb[1]);
    c.B = UnitToByte(c.Srgb[2]);
    c.A = UnitToByte(c.Alpha);
    result.Color = c;
    return result;
}

}  // namespace huebench
