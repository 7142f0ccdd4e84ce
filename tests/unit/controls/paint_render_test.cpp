// Pixels of the painted controls' back buffers.
#include <gtest/gtest.h>

#include "controls/paint_render.h"

namespace huebench {
namespace {

TColor32 Px(const TBitmap32& b, int x, int y) { return b.Pixel(x, y); }
// Control colours are BGR values; converting them here lets them be compared with bitmap pixels
// directly.
TColor32 C(BgrColor c) { return ToColor32(c); }

// Row y of a FillVGradient(.., y1, y2, c1, c2) fill.
TColor32 GradientRow(int y, int y1, int y2, BgrColor c1, BgrColor c2)
{
    // The weight of c2 is a whole number from 0 at y1 and stays below 255, as y2 lies one past the
    // last row. Row 22 of a fill from 0 to 23 has 22 * 255 / 23 = 243, so the last row is close to
    // c2 but not equal to it. y1 and y2 must differ.
    return CombineReg(C(c2), C(c1), std::uint8_t((y - y1) * 255 / (y2 - y1)));
}

// ---- tab strip ----

TTabStripState Strip(std::vector<int> widths, int active = 0)
{
    // Tests pass caption widths and not texts, so no font has any influence on the expected
    // pixels.
    TTabStripState s;
    s.Width = 400;
    s.Height = 24;
    s.CaptionWidths = std::move(widths);
    s.ActiveTabIndex = active;
    s.TextIndent = 16;
    return s;
}

TEST(TabStrip, WithoutTabsShowsBackgroundAndBottomLine)
{
    TBitmap32 b;
    // The active index stays 0 although there are no tabs, so the renderer has to cope with an
    // index that names none.
    const TTabStripState s = Strip({});
    EXPECT_TRUE(RenderTabStrip(b, s).empty());
    ASSERT_EQ(b.Width(), 400);
    ASSERT_EQ(b.Height(), 24);
    const TMyTabsColors c;
    // The background gradient spans 23 of the 24 rows; row 23 belongs to the bottom line.
    for (int y : {0, 11, 22})
        EXPECT_EQ(Px(b, 200, y), GradientRow(y, 0, 23, c.BackgroundColor1, c.BackgroundColor2)) << y;
    EXPECT_EQ(Px(b, 0, 0), C(c.BackgroundColor1));
    for (int x : {0, 399})
        EXPECT_EQ(Px(b, x, 23), C(c.BottomLineColor));
}

// A tab is its caption plus an indent of 16 on both sides plus one column for the divider: 80 + 32
// + 1 = 113, then 113 + 83 = 196, then 196 + 533 = 729. The strip is 400 wide, yet the last
// rectangle keeps its full width.
TEST(TabStrip, TabsFollowEachOtherAtCaptionWidthPlusIndents)
{
    TBitmap32 b;
    const std::vector<TRect> r = RenderTabStrip(b, Strip({80, 50, 500}));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (TRect{0, 0, 113, 24}));
    EXPECT_EQ(r[1], (TRect{113, 0, 196, 24}));
    EXPECT_EQ(r[2], (TRect{196, 0, 729, 24}));  // cut off by the strip's edge, not shortened
}

TEST(TabStrip, ActiveTabCoversBottomLineHoverDoesNotDividersStopAbove)
{
    TTabStripState s = Strip({80, 50});
    s.ActiveTabIndex = 1;
    s.Pointer = std::make_pair(10, 5);  // over tab 0
    TBitmap32 b;
    RenderTabStrip(b, s);
    const TMyTabsColors c;
    // Hovered tab 0: gradient down to row 22, the bottom line stays.
    EXPECT_EQ(Px(b, 50, 0), C(c.HoverTabColor1));
    // The hover fill ends above the bottom line, so its gradient is computed over 23 rows; the
    // active tab's is computed over 24. The two spans give different colours in the same row.
    EXPECT_EQ(Px(b, 50, 22), GradientRow(22, 0, 23, c.HoverTabColor1, c.HoverTabColor2));
    EXPECT_EQ(Px(b, 50, 23), C(c.BottomLineColor));
    // Active tab 1: its gradient runs through row 23.
    EXPECT_EQ(Px(b, 150, 0), C(c.ActiveTabColor1));
    EXPECT_EQ(Px(b, 150, 23), GradientRow(23, 0, 24, c.ActiveTabColor1, c.ActiveTabColor2));
    // The first column of the active tab has no divider of its own; the one between the tabs is
    // column 112, in the tab before it.
    EXPECT_EQ(Px(b, 113, 23), GradientRow(23, 0, 24, c.ActiveTabColor1, c.ActiveTabColor2));
    // Dividers in each tab's last column, ending above the bottom row.
    for (int x : {112, 195}) {
        EXPECT_EQ(Px(b, x, 0), C(c.TabDividerColor1)) << x;
        EXPECT_EQ(Px(b, x, 22), GradientRow(22, 0, 23, c.TabDividerColor1, c.TabDividerColor2)) << x;
        // Column 195 is inside the active tab, yet its lowest pixel shows the bottom line: the
        // active fill leaves the divider column out.
        EXPECT_EQ(Px(b, x, 23), C(c.BottomLineColor)) << x;
    }
    // Right of the tabs only the background.
    EXPECT_EQ(Px(b, 300, 0), C(c.BackgroundColor1));
}

TEST(TabStrip, PointerRightOfTheTabsOrOnTheActiveTabShowsNoHover)
{
    const TMyTabsColors c;
    // The tabs end at 196, so 300 is over none of them; 113 is the first column of the active tab;
    // row 24 is one below the last row. Tab 0 must show the plain background each time, which also
    // proves that its right edge is exclusive.
    for (auto pointer : {std::make_pair(300, 5), std::make_pair(113, 5), std::make_pair(10, 24)}) {
        TTabStripState s = Strip({80, 50}, 1);
        s.Pointer = pointer;
        TBitmap32 b;
        RenderTabStrip(b, s);
        EXPECT_EQ(Px(b, 50, 0), C(c.BackgroundColor1)) << pointer.first << "," << pointer.second;
    }
}

TEST(TabStrip, EmptySizeRendersNothing)
{
    TTabStripState s = Strip({80});
    // One dimension of 0 is enough: no rectangles come back although there is a caption, and the
    // bitmap stays empty.
    s.Width = 0;
    TBitmap32 b;
    EXPECT_TRUE(RenderTabStrip(b, s).empty());
    EXPECT_TRUE(b.Empty());
}

TEST(TabStrip, HitTestingAndCaptionPlacement)
{
    // Left and top edges belong to a tab, right and bottom edges do not. So 112 hits the first
    // tab, 113 the second and 196 nothing, and neighbours never both claim a column. A miss is -1.
    const std::vector<TRect> r = {{0, 0, 113, 24}, {113, 0, 196, 24}};
    struct Case {
        int x, y, tab;
    } cases[] = {{0, 0, 0}, {112, 23, 0}, {113, 0, 1}, {195, 10, 1}, {196, 10, -1}, {-1, 5, -1}, {5, 24, -1}, {5, -1, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(TabIndexAt(r, k.x, k.y), k.tab) << k.x << "," << k.y;
    EXPECT_EQ(TabIndexAt({}, 0, 0), -1);
    // The caption is centred with whole-number division: (113 - 80) div 2 = 16 across and (24 -
    // 15) div 2 = 4 down. In the second tab 113 + (83 - 50) div 2 = 129.
    EXPECT_EQ(TabCaptionOrigin(r[0], 80, 15), std::make_pair(16, 4));
    EXPECT_EQ(TabCaptionOrigin(r[1], 50, 16), std::make_pair(129, 4));
}

// ---- push button ----

TEST(Button, LookFollowsEnabledLatchPressAndHover)
{
    // The cases fix the order of precedence: disabled wins over everything, a latched button looks
    // pressed wherever the pointer is, and a held button looks pressed only while the pointer is
    // over it. Otherwise either hover or a held press gives the hover look.
    struct Case {
        bool enabled, hover, pressed, down;
        TButtonLook look;
    } cases[] = {
        {false, true, true, true, TButtonLook::Disabled},
        {true, false, false, true, TButtonLook::Pressed},   // latched, pointer elsewhere
        {true, true, true, false, TButtonLook::Pressed},
        {true, false, true, false, TButtonLook::Hover},     // held but dragged off
        {true, true, false, false, TButtonLook::Hover},
        {true, false, false, false, TButtonLook::Normal},
    };
    for (const Case& k : cases) {
        TButtonRenderState s;
        s.Enabled = k.enabled;
        s.Hover = k.hover;
        s.Pressed = k.pressed;
        // The cast turns the single flag into the flag set type, so both branches of the
        // conditional have a common type.
        s.State = k.down ? TMyButtonStates(TMyButtonState::bsDown) : 0;
        EXPECT_EQ(ChooseButtonLook(s), k.look) << k.enabled << k.hover << k.pressed << k.down;
    }
}

TButtonRenderState Button(int w, int h, TMyButtonStates state = 0)
{
    TButtonRenderState s;
    s.Width = w;
    s.Height = h;
    s.State = state;
    s.BackColor = 0x00FF00;  // loud, so the open corners are easy to tell
    return s;
}

// One state is changed step by step, so each look is drawn over the buffer of the previous one and
// must repaint it fully. Column 15 is far from the side lines and corners.
TEST(Button, FacesOfTheFourLooks)
{
    const TMyButtonColors c;
    const int w = 30, h = 26;
    TBitmap32 b;

    TButtonRenderState s = Button(w, h);
    RenderButton(b, s, nullptr);
    EXPECT_EQ(Px(b, 15, 1), C(c.Color_1));
    // Of 26 rows, 0 and 25 are border, 1 to 21 the gradient and 22 to 24 the shadow. Row 21 has
    // the weight 20 * 255 / 21 = 242.
    EXPECT_EQ(Px(b, 15, 21), GradientRow(21, 1, 22, c.Color_1, c.Color_2));
    for (int y = h - 4; y <= h - 2; ++y)
        EXPECT_EQ(Px(b, 15, y), C(c.Color_Shadow)) << y;

    s.Hover = true;
    RenderButton(b, s, nullptr);
    EXPECT_EQ(Px(b, 15, 21), GradientRow(21, 1, 22, c.HoverColor_1, c.HoverColor_2));
    EXPECT_EQ(Px(b, 15, h - 2), C(c.HoverColor_Shadow));

    // Hover is still set from the step before and has to be; without it a held button shows the
    // hover look.
    s.Pressed = true;
    RenderButton(b, s, nullptr);
    // When pressed, the shadow moves to the top two rows and the gradient runs from row 3 down to
    // the border.
    EXPECT_EQ(Px(b, 15, 1), C(c.PressedColor_Shadow));
    EXPECT_EQ(Px(b, 15, 2), C(c.PressedColor_Shadow));
    EXPECT_EQ(Px(b, 15, 3), C(c.PressedColor_1));
    EXPECT_EQ(Px(b, 15, h - 2), GradientRow(h - 2, 3, h - 1, c.PressedColor_1, c.PressedColor_2));

    // Hover and Pressed remain set, so this also shows that a disabled button ignores them. Its
    // face is one flat colour without shadow.
    s.Enabled = false;
    RenderButton(b, s, nullptr);
    for (int y : {1, 12, h - 2})
        EXPECT_EQ(Px(b, 15, y), C(c.Color_Disabled)) << y;
    EXPECT_EQ(Px(b, 15, 0), C(c.Color_Border));
    EXPECT_EQ(Px(b, 15, h - 1), C(c.Color_Border));
}

TEST(Button, BordersAndSoftenedCornersOfGroups)
{
    const TMyButtonColors c;
    const TColor32 border = C(c.Color_Border), back = C(0x00FF00);
    const int w = 29, h = 26;
    // A softened pixel is the border colour at alpha 127, about half, over whatever lies there.
    // The expected value therefore depends on the pixel: open background at the outer corner, the
    // face or shadow one pixel further in.
    const auto soft = [&](TColor32 under) { return BlendReg(SetAlpha(border, 127), under); };
    TBitmap32 b;
    using S = TMyButtonState;

    // Single: all four corners softened over the open background, the inner pixel over the face.
    RenderButton(b, Button(w, h), nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {0, h - 1}, {w - 1, 0}, {w - 1, h - 1}})
        EXPECT_EQ(Px(b, x, y), soft(back)) << x << "," << y;
    EXPECT_EQ(Px(b, 1, 1), soft(C(c.Color_1)));
    EXPECT_EQ(Px(b, w - 1, 13), border);
    EXPECT_EQ(Px(b, 0, 13), border);

    // First: rounded on the left; the top and bottom lines run to the last column, no right line.
    RenderButton(b, Button(w, h, S::bsGrouped | S::bsFirst), nullptr);
    EXPECT_EQ(Px(b, 0, 0), soft(back));
    EXPECT_EQ(Px(b, w - 1, 0), border);
    EXPECT_EQ(Px(b, w - 1, h - 1), border);
    // The right side stays open because the next button's left line closes it; drawing both would
    // make the divider two pixels wide.
    EXPECT_NE(Px(b, w - 1, 13), border);

    // Middle: square corners, only the left line as divider.
    RenderButton(b, Button(w, h, TMyButtonStates(S::bsGrouped)), nullptr);
    EXPECT_EQ(Px(b, 0, 0), border);
    EXPECT_EQ(Px(b, 0, h - 1), border);
    EXPECT_EQ(Px(b, 1, 1), C(c.Color_1));
    EXPECT_EQ(Px(b, w - 1, 0), border);
    EXPECT_NE(Px(b, w - 1, 13), border);

    // Last: square on the left, rounded and closed on the right.
    RenderButton(b, Button(w, h, S::bsGrouped | S::bsLast), nullptr);
    EXPECT_EQ(Px(b, 0, 0), border);
    EXPECT_EQ(Px(b, w - 1, 0), soft(back));
    // Row h - 2 is one of the shadow rows, so this inner pixel is blended over the shadow colour,
    // unlike the top one over the gradient.
    EXPECT_EQ(Px(b, w - 2, h - 2), soft(C(c.Color_Shadow)));
    EXPECT_EQ(Px(b, w - 1, 13), border);
}

TButtonIcon SolidIcon(int w, int h, TColor32 c)
{
    TButtonIcon icon;
    icon.Icon.SetSize(w, h, c);
    // Blending makes the icon's alpha count; the transparent pixel in the disabled icon test
    // depends on it.
    icon.Icon.DrawMode = TDrawMode::dmBlend;
    return icon;
}

TEST(Button, ContentPlacement)
{
    using S = TMyButtonState;
    // Icon, a gap of 6 and caption are placed as one block. At width 90 the block is 16 + 6 + 40 =
    // 62, so centred it starts at (90 - 62) div 2 = 14 and the text at 36; justified, it keeps 6
    // from the edge. Without a right line a group button is centred as if one column wider, so 29
    // and 30 both give (30 - 16) div 2 = 7.
    struct Case {
        const char* what;
        int width;
        TMyButtonStates state;
        TMyAlignment align;
        bool icon;
        int captionWidth;
        int iconX;     // -1: not checked
        int textLeft;
    } cases[] = {
        {"icon only, first of a group", 29, S::bsGrouped | S::bsFirst, TMyAlignment::taCenter, true, 0, 7, 29},
        {"icon only, last of a group", 30, S::bsGrouped | S::bsLast, TMyAlignment::taCenter, true, 0, 7, 29},
        {"icon only, middle of a group", 29, TMyButtonStates(S::bsGrouped), TMyAlignment::taCenter, true, 0, 7, 29},
        {"icon and caption, centred", 90, 0, TMyAlignment::taCenter, true, 40, 14, 36},
        {"caption only, centred", 90, 0, TMyAlignment::taCenter, false, 41, -1, 24},
        {"icon and caption, left", 90, 0, TMyAlignment::taLeftJustify, true, 40, 6, 28},
        {"icon and caption, right", 90, 0, TMyAlignment::taRightJustify, true, 40, 22, 44},
    };
    for (const Case& k : cases) {
        TButtonRenderState s = Button(k.width, 26, k.state);
        s.Alignment = k.align;
        s.CaptionWidth = k.captionWidth;
        TButtonIcon icon = SolidIcon(16, 16, 0xFF112233);
        TBitmap32 b;
        // The result is where the caller should draw the caption. It is also given for an icon
        // alone: 7 + 16 + 6 = 29.
        const std::optional<int> left = RenderButton(b, s, k.icon ? &icon : nullptr);
        ASSERT_TRUE(left.has_value()) << k.what;
        EXPECT_EQ(*left, k.textLeft) << k.what;
        if (k.iconX >= 0) {
            EXPECT_EQ(Px(b, k.iconX, 5), 0xFF112233u) << k.what;       // (26 - 16) div 2 = 5
            EXPECT_EQ(Px(b, k.iconX + 15, 20), 0xFF112233u) << k.what;
            EXPECT_NE(Px(b, k.iconX - 1, 5), 0xFF112233u) << k.what;
            EXPECT_NE(Px(b, k.iconX + 16, 5), 0xFF112233u) << k.what;
            EXPECT_NE(Px(b, k.iconX, 4), 0xFF112233u) << k.what;
        }
    }
    // No icon and no caption: nothing to place, the caller keeps its last position.
    TBitmap32 b;
    EXPECT_FALSE(RenderButton(b, Button(90, 26), nullptr).has_value());
}

// The icon lands at (7, 5), so its pixel (5, 5) is read at (12, 10). The grey copy is made on the
// first disabled drawing and stored in the icon, which is why the icon is passed by a pointer that
// can be written through.
TEST(Button, DisabledIconIsGreyAtMasterAlpha170AndCached)
{
    const TMyButtonColors c;
    TButtonIcon icon = SolidIcon(16, 16, 0xFFE03020);
    icon.Icon.SetPixel(0, 0, 0x00E03020);  // a transparent pixel stays transparent
    TButtonRenderState s = Button(30, 26);
    s.Enabled = false;
    TBitmap32 b;
    RenderButton(b, s, &icon);
    ASSERT_TRUE(icon.DisabledIcon.has_value());
    EXPECT_EQ(icon.DisabledIcon->MasterAlpha, 170);
    const TColor32 face = C(c.Color_Disabled);
    EXPECT_EQ(Px(b, 7 + 5, 5 + 5), BlendRegMaster(Grayscale(0xFFE03020), face, 170));
    EXPECT_EQ(Px(b, 7, 5), face);
    const TColor32 grey = Px(b, 12, 10);
    // Equal channels after blending also need a grey Color_Disabled, since a third of the face
    // shows through at 170 of 255. A tinted face colour would fail here with the icon still drawn
    // correctly.
    EXPECT_EQ(RedComponent(grey), GreenComponent(grey));
    EXPECT_EQ(GreenComponent(grey), BlueComponent(grey));

    // The cached copy is used as it is: a stale cache shows, which is why changing the icon drops it.
    icon.DisabledIcon->SetPixel(5, 5, 0xFF000000);
    RenderButton(b, s, &icon);
    EXPECT_EQ(Px(b, 12, 10), BlendRegMaster(0xFF000000, face, 170));

    // The enabled button must show the original colour, so making the grey copy may not alter the
    // icon itself.
    s.Enabled = true;
    RenderButton(b, s, &icon);
    EXPECT_EQ(Px(b, 12, 10), 0xFFE03020u);
}

// ---- hint window ----

TEST(Hint, GradientWhiteToLavenderWithDarkFrame)
{
    TBitmap32 b;
    RenderHintBackground(b, 30, 20);
    ASSERT_EQ(b.Width(), 30);
    const TColor32 frame = C(HintFrameColor);
    for (int x : {0, 15, 29}) {
        EXPECT_EQ(Px(b, x, 0), frame);
        EXPECT_EQ(Px(b, x, 19), frame);
    }
    for (int y : {0, 10, 19}) {
        EXPECT_EQ(Px(b, 0, y), frame);
        EXPECT_EQ(Px(b, 29, y), frame);
    }
    // Channel = top + (bottom - top) * y div 20, truncating toward zero.
    EXPECT_EQ(Px(b, 15, 1), MakeColor32(254, 254, 255));
    // From top to bottom red falls by 26 and blue by 15. At row 10 that is 13 and 7.5, the latter
    // cut to 7, so 242 and 248; rounding down the negative step would give 247. The divisor is the
    // full height of 20, so the bottom colour itself is not reached.
    EXPECT_EQ(Px(b, 15, 10), MakeColor32(242, 242, 248));
    EXPECT_EQ(Px(b, 15, 18), MakeColor32(232, 232, 242));
    // The first and last columns inside the frame agree, as the gradient changes by row only.
    EXPECT_EQ(Px(b, 1, 10), Px(b, 28, 10));
    // The bitmap still holds the 30 by 20 picture here, so a width of 0 has to empty it and not
    // just skip the drawing.
    RenderHintBackground(b, 0, 5);
    EXPECT_TRUE(b.Empty());
}

}  // namespace
}  // namespace huebench
