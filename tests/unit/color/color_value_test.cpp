#include <gtest/gtest.h>

#include "color/color_value.h"

using namespace huebench;

TEST(ColorValue, BgrAndColor32SwapRedAndBlue)
{
    EXPECT_EQ(ToColor32(0x00FF0000u), 0xFF0000FFu);
    EXPECT_EQ(ToBgrColor(0xFF0000FFu), 0x00FF0000u);
    EXPECT_EQ(ToBgrColor(ToColor32(0x00123456u)), 0x00123456u);
    EXPECT_EQ(MakeColor32(1, 2, 3, 4), 0x04010203u);
}
