#pragma once
// The tokens of the color syntax, the values of a color function's arguments, and the value of a
// declaration.
#include <cstddef>
#include <optional>
#include <string_view>

namespace huebench::css {

enum class TKind { Ident, Function, Hash, Number, Percentage, Dimension, Comma, Slash, Close, Space, Delim };

struct TToken {
    TKind Kind;
    std::string_view Text;  // the name of an ident, function or hash, the unit of a dimension
    double Value = 0;
};

bool IsSpace(char c);
bool IsNameChar(char c);

class TTokenizer {
public:
    explicit TTokenizer(std::string_view s) : s_(s) {}

    bool AtEnd() const { return i_ >= s_.size(); }
    // The next token; only when not AtEnd().
    TToken Next();

private:
    bool StartsNumber(std::size_t at) const;
    bool StartsName(std::size_t at) const;
    std::string_view Name();
    TToken Numeric();

    std::string_view s_;
    std::size_t i_ = 0;
};

// Names and units compare without regard to ASCII case.
bool Is(std::string_view a, std::string_view b);

// One argument of a color function.
struct TArg {
    TKind Kind;  // Number, Percentage, Dimension, or Ident for none
    double Value = 0;
    std::string_view Unit;
    bool IsNone() const { return Kind == TKind::Ident; }
};

// Beyond this a coordinate means nothing more; the limit keeps the conversions finite.
constexpr double kMagnitudeLimit = 1e9;

bool Finite(double v);

// A number or a percentage, the percentage scaled so that 100% gives `full`; none gives 0.
std::optional<double> NumberOrPercent(const TArg& a, double full, bool numberAllowed = true,
                                      bool percentAllowed = true);
// A hue in degrees: a number, or an angle in deg, grad, rad or turn; none gives 0.
std::optional<double> HueOf(const TArg& a);
// An alpha, number or percentage, clamped to 0..1.
std::optional<double> AlphaOf(const TArg& a);

// The text without the characters of code 32 or less around it.
std::string_view Trim(std::string_view s);
// "color: red;", "--brand: #f00 !important" and "red;" give the value alone.
std::string_view DeclarationValue(std::string_view s);

}  // namespace huebench::css
