/*
 * Paints tab strips, push buttons and hint backgrounds into a caller's bitmap from plain state,
 * with no widget involved. Each renderer first resizes the buffer, stops if a side is not
 * positive, then paints from back to front, so later lines cover the edges of earlier fills.
 * Layout leaves through the return value: the strip gives tab rectangles, which TabIndexAt and
 * TabCaptionOrigin take as input, and the button gives the x where its caption starts.
 */
#include "controls/paint_render.h"

namespace huebench {

// ---- tab strip ----

std::vector<TRect> RenderTabStrip(TBitmap32& buffer, const TTabStripState& s)
{
    std::vector<TRect> rects;
    buffer.SetSize(s.Width, s.Height);
    if (s.Width <= 0 || s.Height <= 0)
        return rects;
    const TMyTabsColors& c = s.Colors;
    const int w = s.Width, h = s.Height;
    // The gradient stops short of the last row, which the bottom line fills.
    FillVGradient(buffer, 0, 0, w, h - 1, ToColor32(c.BackgroundColor1), ToColor32(c.BackgroundColor2));
    HorzLine(buffer, 0, h - 1, w - 1, ToColor32(c.BottomLineColor));

    rects.resize(s.CaptionWidths.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        TRect& r = rects[i];
        r.Top = 0;
        r.Bottom = h;
        r.Left = i == 0 ? 0 : rects[i - 1].Right;
        // Text, an indent on both sides and one divider column: a 50-pixel caption with indent 32
        // gives 50 + 64 + 1 = 115, so the first tab spans 0 to 115 and the next starts at 115.
        // Right is exclusive.
        r.Right = r.Left + s.CaptionWidths[i] + 2 * s.TextIndent + 1;
        if (int(i) == s.ActiveTabIndex) {
            // Reaches the bottom row, so the active tab flows into the page below.
            FillVGradient(buffer, r.Left, 0, r.Right - 1, h, ToColor32(c.ActiveTabColor1), ToColor32(c.ActiveTabColor2));
        } else if (s.Pointer && s.Pointer->first >= r.Left && s.Pointer->first < r.Right &&
                   s.Pointer->second >= r.Top && s.Pointer->second < r.Bottom) {
            // Unlike the active tab, a hovered one ends a row early and leaves the bottom line
            // visible. The active tab is tested first, so it never takes the hover look.
            FillVGradient(buffer, r.Left, 0, r.Right - 1, h - 1, ToColor32(c.HoverTabColor1), ToColor32(c.HoverTabColor2));
        }
        // Drawn after the tab's own fill, in the column that fill left free at Right - 1.
        FillVGradient(buffer, r.Right - 1, 0, r.Right, h - 1, ToColor32(c.TabDividerColor1),
                      ToColor32(c.TabDividerColor2));
    }
    return rects;
}

int TabIndexAt(const std::vector<TRect>& tabRects, int x, int y)
{
    for (std::size_t i = 0; i < tabRects.size(); ++i) {
        const TRect& r = tabRects[i];
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return int(i);
    }
    return -1;
}

// The extra -1 leaves the divider column out of the centring. For a tab from 0 to 115 and a
// 50-pixel caption, x is (0 + 115 - 1 - 50) / 2 = 32, exactly the indent the tab was built with.
std::pair<int, int> TabCaptionOrigin(const TRect& tab, int w, int h)
{
    // Integer division truncating toward zero, as the layout has always done.
    return {(tab.Left + tab.Right - 1 - w) / 2, (tab.Top + tab.Bottom - h) / 2};
}

// ---- push button ----

TButtonLook ChooseButtonLook(const TButtonRenderState& s)
{
    if (!s.Enabled)
        return TButtonLook::Disabled;
    // A held button looks pressed only while the pointer is over it; once dragged off, it falls
    // through to the hover look. bsDown keeps the pressed look regardless of the pointer.
    if (HasState(s.State, TMyButtonState::bsDown) || (s.Pressed && s.Hover))
        return TButtonLook::Pressed;
    if (s.Pressed || s.Hover)
        return TButtonLook::Hover;
    return TButtonLook::Normal;
}

std::optional<int> RenderButton(TBitmap32& buffer, const TButtonRenderState& s, TButtonIcon* icon)
{
    buffer.SetSize(s.Width, s.Height);
    const int w = s.Width, h = s.Height;
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const TMyButtonColors& c = s.Colors;
    Clear(buffer, ToColor32(s.BackColor));

    TColor32 border = 0;
    switch (ChooseButtonLook(s)) {
    case TButtonLook::Disabled:
        FillRect(buffer, 1, 1, w, h - 1, ToColor32(c.Color_Disabled));
        border = ToColor32(c.Color_Border);
        break;
    case TButtonLook::Pressed:
        // Pressed puts its shadow in the two rows under the top border, while hover and normal put
        // theirs in the three rows above the bottom one: at height 26, rows 22 to 24. The fills
        // run up to column w - 1, so a button without a right border has no gap there.
        FillRect(buffer, 1, 1, w, 3, ToColor32(c.PressedColor_Shadow));
        FillVGradient(buffer, 1, 3, w, h - 1, ToColor32(c.PressedColor_1), ToColor32(c.PressedColor_2));
        border = ToColor32(c.PressedColor_Border);
        break;
    case TButtonLook::Hover:
        FillVGradient(buffer, 1, 1, w, h - 4, ToColor32(c.HoverColor_1), ToColor32(c.HoverColor_2));
        FillRect(buffer, 1, h - 4, w, h - 1, ToColor32(c.HoverColor_Shadow));
        border = ToColor32(c.HoverColor_Border);
        break;
    case TButtonLook::Normal:
        FillVGradient(buffer, 1, 1, w, h - 4, ToColor32(c.Color_1), ToColor32(c.Color_2));
        FillRect(buffer, 1, h - 4, w, h - 1, ToColor32(c.Color_Shadow));
        border = ToColor32(c.Color_Border);
        break;
    }

    const bool grouped = HasState(s.State, TMyButtonState::bsGrouped);
    // L and R are 1 where the button has an open, softened corner and 0 where it joins a
    // neighbour. A middle button of a group has both 0: its horizontal lines run the full width,
    // its left line the full height, and it gets no right border.
    const int L = grouped ? (HasState(s.State, TMyButtonState::bsFirst) ? 1 : 0) : 1;
    const int R = grouped ? (HasState(s.State, TMyButtonState::bsLast) ? 1 : 0) : 1;
    HorzLine(buffer, L, 0, w - R - 1, border);
    HorzLine(buffer, L, h - 1, w - R - 1, border);
    VertLine(buffer, 0, L, h - L - 1, border);  // also the divider of middle and last buttons
    if (R == 1)
        VertLine(buffer, w - 1, R, h - R - 1, border);
    // About half opacity, so the short diagonals at the open corners mix the border with what lies
    // beneath.
    const TColor32 soft = SetAlpha(border, 127);
    if (L == 1) {
        LineBlend(buffer, 0, 0, 1, 1, soft);
        LineBlend(buffer, 0, h - 1, 1, h - 2, soft);
    }
    if (R == 1) {
        LineBlend(buffer, w - 1, 0, w - 2, 1, soft);
        LineBlend(buffer, w - 1, h - 1, w - 2, h - 2, soft);
    }

    const bool hasIcon = icon && !icon->Icon.Empty();
    const int textWidth = s.CaptionWidth > 0 ? s.CaptionWidth : 0;
    int content = textWidth;
    // IconOffset counts only when there is text to keep apart from the icon; an icon alone is
    // placed by its own width.
    if (hasIcon)
        content = textWidth > 0 ? icon->Icon.Width() + textWidth + s.IconOffset : icon->Icon.Width();
    if (content == 0)
        return std::nullopt;

    // A grouped button without its right border has one more inner pixel on that side.
    const int wc = w + (grouped && !HasState(s.State, TMyButtonState::bsLast) ? 1 : 0);
    // With width 90, a 16-pixel icon, 40 pixels of text and both offsets 6, content is 62: left
    // gives x = 6, right 22, centre 14. The caption of the centred case then starts at 14 + 16 + 6
    // = 36.
    int x = 0;
    switch (s.Alignment) {
    case TMyAlignment::taLeftJustify: x = s.HorzOffset; break;
    case TMyAlignment::taRightJustify: x = wc - content - s.HorzOffset; break;
    case TMyAlignment::taCenter: x = (wc - content) / 2; break;
    }
    if (!hasIcon)
        return x;
    const int y = (h - icon->Icon.Height()) / 2;
    if (!s.Enabled) {
        // The grey copy is stored in the caller's TButtonIcon, so later disabled paints reuse it;
        // replacing Icon without resetting DisabledIcon would keep showing the old picture.
        if (!icon->DisabledIcon) {
            TBitmap32 grey = GrayscaleCopy(icon->Icon);
            grey.DrawMode = TDrawMode::dmBlend;
            grey.MasterAlpha = 170;
            icon->DisabledIcon = std::move(grey);
        }
        DrawBitmap(buffer, x, y, *icon->DisabledIcon);
    } else {
        TBitmap32& normal = icon->Icon;
        // The bitmap belongs to the caller, so its own draw mode is put back after drawing.
        const TDrawMode mode = normal.DrawMode;
        normal.DrawMode = TDrawMode::dmBlend;  // icons are always drawn blended
        DrawBitmap(buffer, x, y, normal);
        normal.DrawMode = mode;
    }
    return x + icon->Icon.Width() + s.IconOffset;
}

// ---- hint window ----

void RenderHintBackground(TBitmap32& buffer, int width, int height)
{
    buffer.SetSize(width, height);
    // Also keeps a zero height from reaching the division in channel.
    if (width <= 0 || height <= 0)
        return;
    const TColor32 top = ToColor32(HintTopColor), bottom = ToColor32(HintBottomColor);
    // Moves one 8-bit channel from top to bottom by c / d. Red goes from 255 to 229: at row 10 of
    // 20 it is 255 + (-26 * 10) / 20 = 242. The last row stops just short of the bottom colour,
    // but the frame covers it.
    auto channel = [&](int shift, int c, int d) {
        const int t = int((top >> shift) & 0xFF), b = int((bottom >> shift) & 0xFF);
        return std::uint8_t(t + (b - t) * c / d);  // truncating toward zero
    };
    for (int y = 0; y < height; ++y)
        HorzLine(buffer, 0, y, width - 1,
                 MakeColor32(channel(16, y, height), channel(8, y, height), channel(0, y, height)));
    FrameRect(buffer, 0, 0, width, height, ToColor32(HintFrameColor));
}

}  // namespace huebench
