#pragma once
// Pure renderers of the painted controls: each turns a control's state into the pixels of its back
// buffer, so the looks can be checked without a window. Captions are not part of the buffer: the
// widgets draw them over it with the platform font, at the positions these functions return.
#include <cstdint>
#include <optional>
#include <vector>

#include "color/color_value.h"
#include "imaging/bitmap32.h"
#include "imaging/draw.h"  // FillVGradient, the blends and the grey copy the looks are made of

namespace huebench {

// ---- tab strip ----

struct TMyTabsColors {
    BgrColor TabTextColor = 0x373737;
    BgrColor TabTextShadowColor = 0xEEEEEE;
    BgrColor ActiveTabTextColor = 0x373737;
    BgrColor ActiveTabTextShadowColor = 0xFFFFFF;
    BgrColor BackgroundColor1 = 0xDCDCDC;
    BgrColor BackgroundColor2 = 0xC4C4C4;
    BgrColor ActiveTabColor1 = 0xFAFAFA;
    BgrColor ActiveTabColor2 = 0xEFEFEF;
    BgrColor HoverTabColor1 = 0xE6E6E6;
    BgrColor HoverTabColor2 = 0xDADADA;
    BgrColor TabDividerColor1 = 0xBEBEBE;
    BgrColor TabDividerColor2 = 0xA0A0A0;
    BgrColor BottomLineColor = 0xA0A0A0;
    bool operator==(const TMyTabsColors&) const = default;
};

struct TTabStripState {
    int Width = 0;
    int Height = 0;
    std::vector<int> CaptionWidths;  // one per tab, in the caption font
    int ActiveTabIndex = 0;
    int TextIndent = 32;
    TMyTabsColors Colors;
    std::optional<std::pair<int, int>> Pointer;  // pointer in client coordinates, when known
};

// Renders the strip (nothing when width or height is 0) and returns the tab rectangles, which
// are also what hit testing uses. The buffer is resized to Width x Height.
std::vector<TRect> RenderTabStrip(TBitmap32& buffer, const TTabStripState& state);
// Index of the first rectangle holding (x, y), -1 for none.
int TabIndexAt(const std::vector<TRect>& tabRects, int x, int y);
// Top-left point of a caption of size w x h centred in its tab.
std::pair<int, int> TabCaptionOrigin(const TRect& tab, int w, int h);

// ---- push button ----

enum class TMyButtonState : std::uint8_t { bsDown = 1, bsGrouped = 2, bsFirst = 4, bsLast = 8 };
using TMyButtonStates = std::uint8_t;  // a set of TMyButtonState bits
constexpr TMyButtonStates operator|(TMyButtonState a, TMyButtonState b)
{
    return TMyButtonStates(std::uint8_t(a) | std::uint8_t(b));
}
constexpr TMyButtonStates operator|(TMyButtonStates a, TMyButtonState b) { return TMyButtonStates(a | std::uint8_t(b)); }
constexpr bool HasState(TMyButtonStates set, TMyButtonState s) { return (set & std::uint8_t(s)) != 0; }

enum class TMyAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TButtonLook { Normal, Hover, Pressed, Disabled };

struct TMyButtonColors {
    BgrColor Color_1 = 0xFFFFFF;
    BgrColor Color_2 = 0xE6E6E6;
    BgrColor Color_Shadow = 0xDDDDDD;
    BgrColor Color_Border = 0xA0A0A0;
    BgrColor Color_Disabled = 0xEFEFEF;
    BgrColor HoverColor_1 = 0xFFFFFF;
    BgrColor HoverColor_2 = 0xEDEDED;
    BgrColor HoverColor_Shadow = 0xDFDFDF;
    BgrColor HoverColor_Border = 0xA0A0A0;
    BgrColor PressedColor_1 = 0xDDDDDD;
    BgrColor PressedColor_2 = 0xDFDFDF;
    BgrColor PressedColor_Shadow = 0xD1D1D1;
    BgrColor PressedColor_Border = 0xA0A0A0;
    BgrColor TextShadowColor = 0xFFFFFF;
    bool operator==(const TMyButtonColors&) const = default;
};

// The icon and its grey twin, made on first need and dropped whenever the icon changes.
struct TButtonIcon {
    TBitmap32 Icon;
    std::optional<TBitmap32> DisabledIcon;
};

struct TButtonRenderState {
    int Width = 90;
    int Height = 26;
    bool Enabled = true;
    bool Hover = false;
    bool Pressed = false;
    TMyButtonStates State = 0;
    TMyAlignment Alignment = TMyAlignment::taCenter;
    int IconOffset = 6;
    int HorzOffset = 6;
    int CaptionWidth = 0;      // 0 for an empty caption
    BgrColor BackColor = 0xEFEFEF;  // what the open corners show
    TMyButtonColors Colors;
};

TButtonLook ChooseButtonLook(const TButtonRenderState& state);
// Renders the button into buffer (resized to Width x Height). Returns the caption's left x, or
// nothing when there is no content (the caller keeps its previous value then). icon may be null.
std::optional<int> RenderButton(TBitmap32& buffer, const TButtonRenderState& state, TButtonIcon* icon);

// ---- hint window ----

constexpr BgrColor HintTopColor = 0xFFFFFF;
constexpr BgrColor HintBottomColor = 0xF0E5E5;
constexpr BgrColor HintFrameColor = 0x575757;
constexpr int HintMargin = 4;

// White-to-lavender gradient with a one-pixel dark frame; the text goes inside a HintMargin inset.
void RenderHintBackground(TBitmap32& buffer, int width, int height);

}  // namespace huebench
