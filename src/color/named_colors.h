#pragma once
#include "imaging/ascii_text.h"

#include <optional>
#include <span>
#include <string_view>

namespace huebench {

struct TNamedColor {
    std::string_view Name;   // mixed case, e.g. "LightGoldenrodYellow"
    std::string_view Value;  // "#" and six upper-case hex digits, e.g. "#FAFAD2"
};

// The 147 web color keywords, grouped by hue; the order is part of the behaviour (first match wins).
std::span<const TNamedColor> NamedColors();

// The first row whose name equals `name` ignoring the case of ASCII letters.
std::optional<std::string_view> LookupNamedColor(std::string_view name);

}  // namespace huebench
