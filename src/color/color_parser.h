#pragma once
#include "color/color_notation.h"
#include "color/color_value.h"
#include "color/css_color.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace huebench {

// What color text parsing reads and writes of the Select Color page. The page implements it over its
// controls; TColorPageModel below implements it with plain fields.
class TColorPageState {
public:
    virtual ~TColorPageState() = default;

    virtual BgrColor CurrentColor() const = 0;
    virtual std::uint8_t SelectedNotation() const = 0;
    virtual void SetSelectedNotation(std::uint8_t id) = 0;
    virtual const std::string& AlphaText() const = 0;
    virtual void SetAlphaText(std::string text) = 0;
    virtual std::string ComboText() const = 0;
    // Replaces the color box's text. Not user input: it must not parse the text again.
    virtual void SetComboText(std::string text) = 0;
    // Nothing when `c` equals CurrentColor(); otherwise makes it current and rebuilds the color list
    // without selecting an item (the box keeps its text).
    virtual void ApplyParsedColor(BgrColor c) = 0;
    // Rebuilds the list for a new alpha text of an unchanged color (the box keeps its text).
    virtual void RefreshColorList() {}
};

// Reads color text and, when it holds a color, applies it to `page` (color, alpha text, notation
// and, with `updateComboText`, the box text in a normalized form). False leaves the page untouched.
// Safe on any text, of any size and encoding.
bool ParseColorText(TColorPageState& page, std::string_view text, bool updateComboText);

// What ParseAnyColorText found besides the color.
struct TColorTextInfo {
    bool Css = false;         // read as a CSS color, not by the classic notations
    bool OutOfGamut = false;  // a CSS color outside sRGB, mapped into it
    TCssError Error = TCssError::None;  // why the text is not a color
};

// The color box's and the double copy's reading: ParseColorText decides every text it accepts,
// exactly as it does alone; only a text it rejects is read in full as a CSS color, which sets the
// color, its alpha as the alpha text and the notation of its kind (a named color keeps the notation
// unless it was the blue-first one), and with `updateComboText` the box text to the color's text.
bool ParseAnyColorText(TColorPageState& page, std::string_view text, bool updateComboText,
                       TColorTextInfo* info = nullptr);

// The notation a CSS color selects, given the remembered one.
std::uint8_t NotationOfCssColor(const TCssColor& c, std::uint8_t selectedNotation);

// The last fallback's conversion: a color identifier ("clRed", "clBtnFace") or an integer in the
// platform syntax of the first 255 bytes of `text`, or `defaultColor`. The result is a BgrColor
// that may carry a system color reference.
BgrColor TextToColorDef(std::string_view text, BgrColor defaultColor);
inline constexpr BgrColor kClNone = 0x1FFFFFFF;
inline constexpr BgrColor kClDefault = 0x20000000;

// The page state with plain fields, as the CLI and tests use it. The list is the color box's item
// texts as last rebuilt, in id order.
class TColorPageModel : public TColorPageState {
public:
    BgrColor Color = 0;
    std::uint8_t Notation = 0;
    std::string Alpha = "1";
    std::string Combo;
    bool UpperCase = true;
    std::array<std::string, kAllNotationCount> ListItems;
    int ListRebuilds = 0;

    // Rebuilds the list from Color and Alpha; with `selectRemembered` the box shows the item of the
    // remembered notation, if there is one.
    void FillColorList(bool selectRemembered);
    // Typed box text that is one of the list's texts (ignoring characters of code 32 or less around
    // it and the case of ASCII letters) selects that item's notation, and nothing else happens; true
    // when it did. Other text is for ParseColorText.
    bool SelectTypedItem(std::string_view text);

    BgrColor CurrentColor() const override { return Color; }
    std::uint8_t SelectedNotation() const override { return Notation; }
    void SetSelectedNotation(std::uint8_t id) override { Notation = id; }
    const std::string& AlphaText() const override { return Alpha; }
    void SetAlphaText(std::string text) override { Alpha = std::move(text); }
    std::string ComboText() const override { return Combo; }
    void SetComboText(std::string text) override { Combo = std::move(text); }
    void ApplyParsedColor(BgrColor c) override;
    void RefreshColorList() override { FillColorList(false); }
};

}  // namespace huebench
