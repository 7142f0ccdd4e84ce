/*
 * Checks a color list that keeps the newest entry first, holds a color only once and drops the
 * oldest beyond its capacity, along with its text form for settings. Add reports whether the list
 * changed, and text read back obeys the same limits.
 */
#include "color/color_history.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace huebench;

TEST(ColorHistory, NewestFirstEachColorOnceAtMostTheCapacity)
{
    TColorHistory h;
    EXPECT_TRUE(h.Add(0xFF112233));
    EXPECT_TRUE(h.Add(0xFF445566));
    EXPECT_FALSE(h.Add(0xFF445566));  // already the newest
    EXPECT_TRUE(h.Add(0xFF112233));   // moves to the front
    EXPECT_EQ(h.Colors(), (std::vector<TColor32>{0xFF112233, 0xFF445566}));
    EXPECT_TRUE(h.Add(0x80112233));   // another alpha is another color
    EXPECT_EQ(h.Colors().size(), 3u);

    for (TColor32 c = 1; c <= 30; ++c)
        h.Add(0xFF000000 | c);
    ASSERT_EQ(h.Colors().size(), TColorHistory::kCapacity);
    EXPECT_GE(TColorHistory::kCapacity, 24u);
    // Colors 1 to 30 went in, so the newest is 30 (0x1E); with a capacity of 24 the oldest left
    // would be 30 - 24 + 1 = 7.
    EXPECT_EQ(h.Colors().front(), 0xFF00001Eu);
    EXPECT_EQ(h.Colors().back(), 0xFF000000u | (30 - TColorHistory::kCapacity + 1));

    EXPECT_TRUE(h.Remove(0));
    EXPECT_EQ(h.Colors().front(), 0xFF00001Du);
    // The list is one short of its capacity by now, so this index lies past the end.
    EXPECT_FALSE(h.Remove(TColorHistory::kCapacity));
    h.Clear();
    EXPECT_TRUE(h.Empty());
}

TEST(ColorHistory, SettingsText)
{
    TColorHistory h;
    h.Add(0xFFED80B5);
    h.Add(0x800A141E);
    // Alpha moves from the top byte to the end of the text: 0x800A141E is written as #0A141E80.
    EXPECT_EQ(h.ToText(), "#0A141E80 #ED80B5FF");
    EXPECT_EQ(TColorHistory::FromText(h.ToText()), h);
    EXPECT_EQ(TColorHistory::FromText("").Colors().size(), 0u);

    // Damaged entries and repeats are skipped; lower case is read too.
    const TColorHistory read = TColorHistory::FromText("#0a141e80 junk #0A141E80  #12345 #GG000000 #ED80B5FF #ED80B5FF");
    EXPECT_EQ(read.Colors(), (std::vector<TColor32>{0x800A141E, 0xFFED80B5}));

    std::string many;
    char entry[16];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(entry, sizeof entry, "#0000%02XFF ", i);
        many += entry;
    }
    EXPECT_EQ(TColorHistory::FromText(many).Colors().size(), TColorHistory::kCapacity);
}
