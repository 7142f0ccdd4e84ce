/*
 * Holds the fixed table of color names with their hexadecimal notations, and searches it without
 * regard to ASCII case. A lookup walks the rows from the top and compares each name through
 * EqualsIgnoringAsciiCase(), which folds both sides one character at a time. What comes back is
 * the notation as text, "#" included, so turning it into color components is left to the caller.
 * The table is constant and nothing here keeps other state, so calls may come in any order.
 */
#include "color/named_colors.h"

namespace huebench {

namespace {

// Each name occurs once, but values repeat: Aqua and Cyan share "#00FFFF", Fuchsia and Magenta
// share "#FF00FF", and the gray names appear in both spellings. Going from a value back to a name
// is therefore ambiguous. Every value is "#" with six digits, so none carries an alpha. The rows
// are grouped by kind of color and not sorted by name, which rules out a binary search. There are
// no rows for rebeccapurple and transparent, so a lookup of either finds nothing.
constexpr TNamedColor kNamedColors[] = {
    {"Pink", "#FFC0CB"},
    {"LightPink", "#FFB6C1"},
    {"HotPink", "#FF69B4"},
    {"DeepPink", "#FF1493"},
    {"PaleVioletRed", "#DB7093"},
    {"MediumVioletRed", "#C71585"},
    {"LightSalmon", "#FFA07A"},
    {"Salmon", "#FA8072"},
    {"DarkSalmon", "#E9967A"},
    {"LightCoral", "#F08080"},
    {"IndianRed", "#CD5C5C"},
    {"Crimson", "#DC143C"},
    {"FireBrick", "#B22222"},
    {"DarkRed", "#8B0000"},
    {"Red", "#FF0000"},
    {"OrangeRed", "#FF4500"},
    {"Tomato", "#FF6347"},
    {"Coral", "#FF7F50"},
    {"DarkOrange", "#FF8C00"},
    {"Orange", "#FFA500"},
    {"Gold", "#FFD700"},
    {"Yellow", "#FFFF00"},
    {"LightYellow", "#FFFFE0"},
    {"LemonChiffon", "#FFFACD"},
    {"LightGoldenrodYellow", "#FAFAD2"},
    {"PapayaWhip", "#FFEFD5"},
    {"Moccasin", "#FFE4B5"},
    {"PeachPuff", "#FFDAB9"},
    {"PaleGoldenrod", "#EEE8AA"},
    {"Khaki", "#F0E68C"},
    {"DarkKhaki", "#BDB76B"},
    {"Cornsilk", "#FFF8DC"},
    {"BlanchedAlmond", "#FFEBCD"},
    {"Bisque", "#FFE4C4"},
    {"NavajoWhite", "#FFDEAD"},
    {"Wheat", "#F5DEB3"},
    {"BurlyWood", "#DEB887"},
    {"Tan", "#D2B48C"},
    {"RosyBrown", "#BC8F8F"},
    {"SandyBrown", "#F4A460"},
    {"Goldenrod", "#DAA520"},
    {"DarkGoldenrod", "#B8860B"},
    {"Peru", "#CD853F"},
    {"Chocolate", "#D2691E"},
    {"SaddleBrown", "#8B4513"},
    {"Sienna", "#A0522D"},
    {"Brown", "#A52A2A"},
    {"Maroon", "#800000"},
    {"DarkOliveGreen", "#556B2F"},
    {"Olive", "#808000"},
    {"OliveDrab", "#6B8E23"},
    {"YellowGreen", "#9ACD32"},
    {"LimeGreen", "#32CD32"},
    {"Lime", "#00FF00"},
    {"LawnGreen", "#7CFC00"},
    {"Chartreuse", "#7FFF00"},
    {"GreenYellow", "#ADFF2F"},
    {"SpringGreen", "#00FF7F"},
    {"MediumSpringGreen", "#00FA9A"},
    {"LightGreen", "#90EE90"},
    {"PaleGreen", "#98FB98"},
    {"DarkSeaGreen", "#8FBC8F"},
    {"MediumSeaGreen", "#3CB371"},
    {"SeaGreen", "#2E8B57"},
    {"ForestGreen", "#228B22"},
    {"Green", "#008000"},
    {"DarkGreen", "#006400"},
    {"MediumAquamarine", "#66CDAA"},
    {"Aqua", "#00FFFF"},
    {"Cyan", "#00FFFF"},
    {"LightCyan", "#E0FFFF"},
    {"PaleTurquoise", "#AFEEEE"},
    {"Aquamarine", "#7FFFD4"},
    {"Turquoise", "#40E0D0"},
    {"MediumTurquoise", "#48D1CC"},
    {"DarkTurquoise", "#00CED1"},
    {"LightSeaGreen", "#20B2AA"},
    {"CadetBlue", "#5F9EA0"},
    {"DarkCyan", "#008B8B"},
    {"Teal", "#008080"},
    {"LightSteelBlue", "#B0C4DE"},
    {"PowderBlue", "#B0E0E6"},
    {"LightBlue", "#ADD8E6"},
    {"SkyBlue", "#87CEEB"},
    {"LightSkyBlue", "#87CEFA"},
    {"DeepSkyBlue", "#00BFFF"},
    {"DodgerBlue", "#1E90FF"},
    {"CornflowerBlue", "#6495ED"},
    {"SteelBlue", "#4682B4"},
    {"RoyalBlue", "#4169E1"},
    {"Blue", "#0000FF"},
    {"MediumBlue", "#0000CD"},
    {"DarkBlue", "#00008B"},
    {"Navy", "#000080"},
    {"MidnightBlue", "#191970"},
    {"Lavender", "#E6E6FA"},
    {"Thistle", "#D8BFD8"},
    {"Plum", "#DDA0DD"},
    {"Violet", "#EE82EE"},
    {"Orchid", "#DA70D6"},
    {"Fuchsia", "#FF00FF"},
    {"Magenta", "#FF00FF"},
    {"MediumOrchid", "#BA55D3"},
    {"MediumPurple", "#9370DB"},
    {"BlueViolet", "#8A2BE2"},
    {"DarkViolet", "#9400D3"},
    {"DarkOrchid", "#9932CC"},
    {"DarkMagenta", "#8B008B"},
    {"Purple", "#800080"},
    {"Indigo", "#4B0082"},
    {"DarkSlateBlue", "#483D8B"},
    {"SlateBlue", "#6A5ACD"},
    {"MediumSlateBlue", "#7B68EE"},
    {"White", "#FFFFFF"},
    {"Snow", "#FFFAFA"},
    {"Honeydew", "#F0FFF0"},
    {"MintCream", "#F5FFFA"},
    {"Azure", "#F0FFFF"},
    {"AliceBlue", "#F0F8FF"},
    {"GhostWhite", "#F8F8FF"},
    {"WhiteSmoke", "#F5F5F5"},
    {"Seashell", "#FFF5EE"},
    {"Beige", "#F5F5DC"},
    {"OldLace", "#FDF5E6"},
    {"FloralWhite", "#FFFAF0"},
    {"Ivory", "#FFFFF0"},
    {"AntiqueWhite", "#FAEBD7"},
    {"Linen", "#FAF0E6"},
    {"LavenderBlush", "#FFF0F5"},
    {"MistyRose", "#FFE4E1"},
    {"Gainsboro", "#DCDCDC"},
    {"LightGray", "#D3D3D3"},
    {"LightGrey", "#D3D3D3"},
    {"Silver", "#C0C0C0"},
    {"DarkGray", "#A9A9A9"},
    {"DarkGrey", "#A9A9A9"},
    {"Gray", "#808080"},
    {"Grey", "#808080"},
    {"DimGray", "#696969"},
    {"DimGrey", "#696969"},
    {"LightSlateGray", "#778899"},
    {"LightSlateGrey", "#778899"},
    {"SlateGray", "#708090"},
    {"SlateGrey", "#708090"},
    {"DarkSlateGray", "#2F4F4F"},
    {"DarkSlateGrey", "#2F4F4F"},
    {"Black", "#000000"},
};

// Independent of the locale, and defined for negative char values, which std::tolower is not.
// Bytes outside A to Z pass unchanged, so accented letters match only when their bytes are
// identical.
constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Besides being a quick way out, this makes b[i] valid in the loop, which is bounded by the
    // size of a alone. Two empty texts count as equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// The span covers the static table itself, so it stays valid for the whole run and shows the rows
// in table order.
std::span<const TNamedColor> NamedColors()
{
    return kNamedColors;
}

// The name must match in full, with no trimming: "DARKGREY" gives "#A9A9A9", while " red" and an
// empty name give nothing. The returned view refers to static data and does not depend on the
// lifetime of the argument.
std::optional<std::string_view> LookupNamedColor(std::string_view name)
{
    // The row is taken by reference, so the result refers to the table and not to a copy that ends
    // with the loop. As names are unique, the first match is the only one.
    for (const TNamedColor& row : kNamedColors)
        if (EqualsIgnoringAsciiCase(row.Name, name))
            return row.Value;
    return std::nullopt;
}

}  // namespace huebench
