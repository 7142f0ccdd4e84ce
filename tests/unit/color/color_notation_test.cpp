#include "color/color_notation.h"

#include <gtest/gtest.h>

using namespace huebench;

struct NotationCase {
    BgrColor color;
    const char* alpha;
    bool upper;
    std::array<std::string, kNotationCount> texts;
};

TEST(ColorNotation, SixTextsInIdOrder)
{
    const NotationCase cases[] = {
        {0xB580ED,
         "1",
         true,
         {"#ED80B5", "rgb(237, 128, 181)", "rgba(237, 128, 181, 1)", "hsl(331, 75%, 72%)",
          "hsla(331, 75%, 72%, 1)", "$B580ED"}},
        {0xFF0000,
         "1",
         true,
         {"#0000FF", "rgb(0, 0, 255)", "rgba(0, 0, 255, 1)", "hsl(240, 100%, 50%)", "hsla(240, 100%, 50%, 1)",
          "$FF0000"}},
        // Lower case touches the hex digits of id 0 only.
        {0xFF0000,
         "1",
         false,
         {"#0000ff", "rgb(0, 0, 255)", "rgba(0, 0, 255, 1)", "hsl(240, 100%, 50%)", "hsla(240, 100%, 50%, 1)",
          "$FF0000"}},
        {0xABCDEF,
         "1",
         false,
         {"#efcdab", "rgb(239, 205, 171)", "rgba(239, 205, 171, 1)", "hsl(30, 68%, 80%)",
          "hsla(30, 68%, 80%, 1)", "$ABCDEF"}},
        {0x000000,
         "1",
         true,
         {"#000000", "rgb(0, 0, 0)", "rgba(0, 0, 0, 1)", "hsl(0, 0%, 0%)", "hsla(0, 0%, 0%, 1)", "$000000"}},
        {0xFFFFFF,
         "1",
         true,
         {"#FFFFFF", "rgb(255, 255, 255)", "rgba(255, 255, 255, 1)", "hsl(0, 0%, 100%)",
          "hsla(0, 0%, 100%, 1)", "$FFFFFF"}},
        // Just below a full turn the hsl hue rounds up to 360.
        {0x0100FF,
         "1",
         true,
         {"#FF0001", "rgb(255, 0, 1)", "rgba(255, 0, 1, 1)", "hsl(360, 100%, 50%)", "hsla(360, 100%, 50%, 1)",
          "$0100FF"}},
        // A hue exactly halfway (232.5) rounds to even only when the sixth of a turn is taken in
        // extended precision and the hue stored as a single.
        {0x080100,
         "1",
         true,
         {"#000108", "rgb(0, 1, 8)", "rgba(0, 1, 8, 1)", "hsl(232, 100%, 2%)", "hsla(232, 100%, 2%, 1)",
          "$080100"}},
        // The alpha text is shown as held, never interpreted.
        {0x1E140A,
         ".5",
         true,
         {"#0A141E", "rgb(10, 20, 30)", "rgba(10, 20, 30, .5)", "hsl(210, 50%, 8%)", "hsla(210, 50%, 8%, .5)",
          "$1E140A"}},
        {0x1E140A,
         "",
         true,
         {"#0A141E", "rgb(10, 20, 30)", "rgba(10, 20, 30, )", "hsl(210, 50%, 8%)", "hsla(210, 50%, 8%, )",
          "$1E140A"}},
        // A system color reference shows its low three bytes.
        {0x8000000F,
         "1",
         true,
         {"#0F0000", "rgb(15, 0, 0)", "rgba(15, 0, 0, 1)", "hsl(0, 100%, 3%)", "hsla(0, 100%, 3%, 1)",
          "$00000F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.color << " alpha " << c.alpha << " upper " << c.upper);
        EXPECT_EQ(FormatColorNotations(c.color, c.alpha, c.upper), c.texts);
    }
}

TEST(ColorNotation, HslNumbersStayInRangeForEveryColor)
{
    for (unsigned v = 0; v < 0x1000000u; ++v) {
        const THslNumbers n = HslNumbersOf(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
        if (n.H > 360 || n.S > 100 || n.L > 100)
            FAIL() << std::hex << v << ": " << std::dec << n.H << " " << int(n.S) << " " << int(n.L);
    }
}
