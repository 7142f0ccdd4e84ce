/*
 * Checks how typed text becomes a color, a notation and an alpha text on a color page.
 * ParseColorText works on a page that already holds a color and a list of notations; it either
 * applies what it reads or returns false and leaves the page alone. The notation held beforehand
 * matters, since it can decide how bare hex digits are read. Further tests cover choosing a
 * notation by typing a list item, the table of named colors, and the integer reader, whose
 * syntaxes also appear among the accepted color texts.
 */
#include "color/color_parser.h"
#include "color/integer_text.h"
#include "color/named_colors.h"

#include <gtest/gtest.h>
#include <string>

using namespace huebench;

namespace {

// Blue is in the high byte, so this is rgb(237, 128, 181), or #ED80B5.
constexpr BgrColor kStart = 0xB580ED;

// Color and notation are set before the list is filled, so the list and the box text describe the
// page the test asked for. Tests that count rebuilds must allow for this first fill.
TColorPageModel StartPage(std::uint8_t notation = 0)
{
    TColorPageModel page;
    page.Color = kStart;
    page.Notation = notation;
    page.FillColorList(true);
    return page;
}

struct ParseCase {
    const char* text;
    // Part of the input, not just a starting value: "0000FF" is blue when 1 is held but red when 5
    // is held.
    std::uint8_t notationBefore;
    BgrColor color;  // what the page holds afterwards
    std::uint8_t notation;
    // Compared as text, so ".5" and "5." must come through exactly as typed; text that carries no
    // alpha gives "1".
    const char* alpha;
    const char* box;  // with the box text updated
};

// Packs red into the low byte, so Rgb(170, 187, 204) is 0xCCBBAA. Nothing is masked: an argument
// above 255 would spill into the next channel.
constexpr BgrColor Rgb(unsigned r, unsigned g, unsigned b)
{
    return r | (g << 8) | (b << 16);
}

}  // namespace

TEST(ColorParser, AcceptedTexts)
{
    // Some values are worth tracing. "12345" is 0x3039, so red is 0x39 = 57 and green is 0x30 =
    // 48. In percentages, 50% of 255 is 127.5 and gives 128, while 5% is 12.75 and gives 13. Hues
    // wrap by full turns, so -120 equals 240 (blue) and 480 equals 120 (green). A saturation of
    // 150% counts as 100%, yet the box keeps the 150% that was typed.
    const ParseCase cases[] = {
        // Hexadecimal, short and long, with and without "#".
        {"#abc", 3, Rgb(170, 187, 204), 0, "1", "#abc"},
        {"abc", 3, Rgb(170, 187, 204), 0, "1", "#abc"},
        {"ABC def", 1, Rgb(170, 187, 204), 0, "1", "#ABC"},
        {"#FF0000", 2, Rgb(255, 0, 0), 0, "1", "#FF0000"},
        {"#ff0000 is red", 2, Rgb(255, 0, 0), 0, "1", "#ff0000"},
        {"0000FF", 1, Rgb(0, 0, 255), 0, "1", "#0000FF"},
        {"0000FF", 5, Rgb(255, 0, 0), 5, "1", "$0000FF"},  // blue-first when that is remembered
        {"00FF0000", 0, Rgb(0, 0, 255), 5, "1", "$00FF0000"},
        {"12345", 0, Rgb(57, 48, 0), 5, "1", "12345"},  // five digits: a decimal integer
        {"123", 5, Rgb(0x11, 0x22, 0x33), 0, "1", "#123"},
        // rgb and rgba, integers and percentages; groups as typed, spacing normalized.
        {"rgb(10, 20, 30)", 0, Rgb(10, 20, 30), 1, "1", "rgb(10, 20, 30)"},
        {" rgb( 1 ,2,3 ) ", 0, Rgb(1, 2, 3), 1, "1", "rgb(1, 2, 3)"},
        {"RGB(007,0,0)", 0, Rgb(7, 0, 0), 1, "1", "rgb(007, 0, 0)"},
        {"rgb(\t1,\r\n2,\f3)", 0, Rgb(1, 2, 3), 1, "1", "rgb(1, 2, 3)"},
        {"rgb(50%, 50%, 50%)", 0, Rgb(128, 128, 128), 1, "1", "rgb(50%, 50%, 50%)"},
        {"rgb(100%,0.5%,.5%)", 0, Rgb(255, 1, 1), 1, "1", "rgb(100%, 0.5%, .5%)"},
        {"rgb(0000050%, 100.0%, 5.%)", 0, Rgb(128, 255, 13), 1, "1", "rgb(0000050%, 100.0%, 5.%)"},
        {"rgba(10, 20, 30, .5)", 0, Rgb(10, 20, 30), 2, ".5", "rgba(10, 20, 30, .5)"},
        {"rgba(1, 2, 3, 7)", 0, Rgb(1, 2, 3), 2, "7", "rgba(1, 2, 3, 7)"},
        {"rgba(1,2,3,5.)", 0, Rgb(1, 2, 3), 2, "5.", "rgba(1, 2, 3, 5.)"},
        {"rgba(50%, 0%, 100%, 0.25)", 0, Rgb(128, 0, 255), 2, "0.25", "rgba(50%, 0%, 100%, 0.25)"},
        // hsl and hsla: hue of any size and sign, saturation and lightness limited to 100.
        {"hsl(240, 100%, 50%)", 0, Rgb(0, 0, 255), 3, "1", "hsl(240, 100%, 50%)"},
        {"hsl(-120, 100%, 50%)", 0, Rgb(0, 0, 255), 3, "1", "hsl(-120, 100%, 50%)"},
        {"hsl(480, 100%, 50%)", 0, Rgb(0, 255, 0), 3, "1", "hsl(480, 100%, 50%)"},
        {"hsl(0, 150%, 50%)", 0, Rgb(255, 0, 0), 3, "1", "hsl(0, 150%, 50%)"},
        {"hsl(0, 0%, 50%)", 0, Rgb(128, 128, 128), 3, "1", "hsl(0, 0%, 50%)"},
        {"hsl(-.5, 0%, 999%)", 0, Rgb(255, 255, 255), 3, "1", "hsl(-.5, 0%, 999%)"},
        {"hsl(210, 50%, 8%)", 0, Rgb(10, 20, 31), 3, "1", "hsl(210, 50%, 8%)"},
        {"hsla(120,100%,25%,0.5)", 0, Rgb(0, 128, 0), 4, "0.5", "hsla(120, 100%, 25%, 0.5)"},
        // Named colors: the name as typed stays in the box; the notation only leaves 5.
        {"Red", 3, Rgb(255, 0, 0), 3, "1", "Red"},
        {"red", 5, Rgb(255, 0, 0), 0, "1", "red"},
        {"RED", 1, Rgb(255, 0, 0), 1, "1", "RED"},
        {"red;", 2, Rgb(255, 0, 0), 2, "1", "red"},
        {"  LightGoldenrodYellow\n", 0, Rgb(0xFA, 0xFA, 0xD2), 0, "1", "LightGoldenrodYellow"},
        {"grey", 0, Rgb(128, 128, 128), 0, "1", "grey"},
        {"Beige", 0, Rgb(0xF5, 0xF5, 0xDC), 0, "1", "Beige"},  // a name, though it starts with hex digits
        {"Black", 0, Rgb(0, 0, 0), 0, "1", "Black"},
        // The library's identifiers and integers, read blue-first.
        {"clRed", 0, Rgb(255, 0, 0), 5, "1", "clRed"},
        {"CLSKYBLUE", 0, 0xF0CAA6, 5, "1", "CLSKYBLUE"},
        {"$FF0000", 0, Rgb(0, 0, 255), 5, "1", "$FF0000"},
        {"$00FF0000;", 0, Rgb(0, 0, 255), 5, "1", "$00FF0000"},
        {"255", 5, Rgb(0x22, 0x55, 0x55), 0, "1", "#255"},  // three digits are hexadecimal first
        {"0x1F", 0, Rgb(31, 0, 0), 5, "1", "0x1F"},
        {"&17", 0, Rgb(15, 0, 0), 5, "1", "&17"},
        {"%101", 0, Rgb(5, 0, 0), 5, "1", "%101"},
        {"clBtnFace", 0, 0x8000000F, 5, "1", "clBtnFace"},  // kept as a system color reference
        {"clDefault", 0, 0x20000000, 5, "1", "clDefault"},
        {"-1", 0, 0xFFFFFFFF, 5, "1", "-1"},
        // Only the first 255 characters are converted.
        {"000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "00000000000000000000000000000000000000000000000000000000255",
         0, 0, 5, "1",
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "00000000000000000000000000000000000000000000000000000000255"},
    };
    for (const auto& c : cases) {
        // The cast makes the notation print as a number; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' from notation " << int(c.notationBefore));
        TColorPageModel page = StartPage(c.notationBefore);
        // An assertion rather than an expectation, since the comparisons below mean nothing once
        // the text is refused.
        ASSERT_TRUE(ParseColorText(page, c.text, true));
        EXPECT_EQ(page.Color, c.color) << std::hex << page.Color;
        EXPECT_EQ(int(page.Notation), int(c.notation));
        EXPECT_EQ(page.Alpha, c.alpha);
        EXPECT_EQ(page.Combo, c.box);

        // Without the box update everything but the box text is the same.
        TColorPageModel quiet = StartPage(c.notationBefore);
        // Taken after the list is filled, because filling may set the box text itself.
        const std::string boxBefore = quiet.Combo;
        ASSERT_TRUE(ParseColorText(quiet, c.text, false));
        EXPECT_EQ(quiet.Color, c.color);
        EXPECT_EQ(int(quiet.Notation), int(c.notation));
        EXPECT_EQ(quiet.Alpha, c.alpha);
        EXPECT_EQ(quiet.Combo, boxBefore);
    }
}

TEST(ColorParser, RefusedTextsChangeNothing)
{
    // Many entries are one step away from an accepted text: a channel above 255, a missing
    // bracket, a percentage above 100, or an alpha without digits. The integer entries pass the
    // 32-bit limits or have a prefix without digits.
    const char* cases[] = {
        "",
        "   \t\r\n",
        "rgb(300, 0, 0)",
        "rgb(1, 2)",
        "rgb(1,2,3",
        "rgb(1.5, 2, 3)",
        "rgb(100.5%, 0%, 0%)",
        "rgb(%, 0%, 0%)",
        "rgb(.%, 0%, 0%)",
        "rgb(1000%, 0%, 0%)",
        "rgba(1, 2, 3, )",
        "rgba(1, 2, 3, .)",
        "rgba(1, 2, 3)",
        "rgba(256, 2, 3, 1)",
        "hsl(-, 10%, 10%)",
        "hsl(10, 10, 10)",
        "hsla(10, 10%, 10%)",
        "rgb(\v1, 2, 3)",  // vertical tab is not space here
        "light gray",
        "red\nblue",  // "." takes the line break: one name that does not exist
        "clNone",
        "$1FFFFFFF",
        "#12",
        "#abcd",
        "#ggg",
        "abcg",
        "4294967296",
        "2147483648",
        "$100000000",
        "0x",
        "-",
        "!!!",
        "r\xC3\xA9"
        "d",
        "\xFF\xFE\x80",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        // A refusal must leave the box alone even when the caller asked for it to be updated.
        for (bool update : {false, true}) {
            TColorPageModel page = StartPage(2);
            // Neither value is what a fresh page holds, so a parser that reset the alpha to "1" or
            // rewrote the box before refusing would be caught.
            page.Alpha = "0.3";
            page.Combo = "typed";
            const TColorPageModel before = page;
            EXPECT_FALSE(ParseColorText(page, text, update));
            EXPECT_EQ(page.Color, before.Color);
            EXPECT_EQ(page.Notation, before.Notation);
            EXPECT_EQ(page.Alpha, before.Alpha);
            EXPECT_EQ(page.Combo, before.Combo);
            // Equal counts also rule out a color that was applied and then put back, since
            // applying a new color rebuilds the list.
            EXPECT_EQ(page.ListRebuilds, before.ListRebuilds);
        }
    }
}

TEST(ColorParser, ColorIsAppliedBeforeAlphaAndNotation)
{
    // A new color rebuilds the list at once, still with the previous alpha text and no selection.
    TColorPageModel page = StartPage(0);
    // The page has already filled its list once, so the checks below compare against this count
    // instead of a fixed number.
    const int rebuilds = page.ListRebuilds;
    ASSERT_TRUE(ParseColorText(page, "rgba(10, 20, 30, .5)", true));
    EXPECT_EQ(page.ListRebuilds, rebuilds + 1);
    EXPECT_EQ(page.ListItems[RgbaNotation], "rgba(10, 20, 30, 1)");
    EXPECT_EQ(page.Alpha, ".5");
    // This explicit fill is the second rebuild, and it is the one that brings the new alpha text
    // into the list and the box.
    page.FillColorList(true);
    EXPECT_EQ(page.ListItems[RgbaNotation], "rgba(10, 20, 30, .5)");
    EXPECT_EQ(page.Combo, "rgba(10, 20, 30, .5)");

    // The same color again: no rebuild, but alpha text and notation still follow the text.
    ASSERT_TRUE(ParseColorText(page, "rgb(10, 20, 30)", false));
    // One rebuild came from the first parse and one from the explicit fill; this parse added none.
    EXPECT_EQ(page.ListRebuilds, rebuilds + 2);
    EXPECT_EQ(page.Alpha, "1");
    EXPECT_EQ(page.Notation, RgbNotation);
}

TEST(ColorParser, HugeTextsFinishWithTheRightAnswer)
{
    // Long runs where the engine could backtrack; built one at a time to keep memory low.
    const std::size_t n = 50u << 20;
    // The tested text is head, then n copies of fill, then tail. The color is checked only when ok
    // is true, so refused cases carry a plain 0.
    struct Case {
        std::string head;
        char fill;
        std::string tail;
        bool ok;
        BgrColor color;
    };
    // The accepted cases put the run where it must not alter the result: after a complete color,
    // as leading zeros of the hue, or as spacing. The refused ones are runs that look promising
    // until the end, where the closing part is missing or wrong.
    const Case cases[] = {
        {"red", '!', "", true, Rgb(255, 0, 0)},
        {"#abc ", 'x', "", true, Rgb(170, 187, 204)},
        {"hsl(", '0', "120, 100%, 50%)", true, Rgb(0, 255, 0)},
        {"rgb(", ' ', "1,2,3)", true, Rgb(1, 2, 3)},
        {"rgb(", ' ', "50%,50%,50%)", true, Rgb(128, 128, 128)},
        {"\n0000ff", '\n', "", true, Rgb(0, 0, 255)},
        {"hsl(", '1', "", false, 0},
        {"hsla(", '5', "x", false, 0},
        {"rgba(1,2,3,", '7', ".1.", false, 0},
        {"rgb(", ' ', "x", false, 0},
        {"", 'a', "", false, 0},
        {"", 'a', "!", false, 0},
        {"", '!', "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "'" << c.head << "' + '" << c.fill << "' x n + '" << c.tail << "'");
        // Built inside the loop so that one text is released before the next is made.
        const std::string text = c.head + std::string(n, c.fill) + c.tail;
        TColorPageModel page = StartPage(0);
        EXPECT_EQ(ParseColorText(page, text, true), c.ok);
        if (c.ok) {
            EXPECT_EQ(page.Color, c.color);
        }
    }
}

// Typed text equal to a list item selects its notation without being read as a color.
TEST(ColorPageModel, TypedListTextSelectsTheNotation)
{
    TColorPageModel page = StartPage(0);
    // Letter case and surrounding white space are ignored, so this matches the list item "rgb(237,
    // 128, 181)" at index 1.
    EXPECT_TRUE(page.SelectTypedItem(" \tRGB(237, 128, 181) "));
    EXPECT_EQ(page.Notation, 1);
    EXPECT_EQ(page.Color, kStart);
    EXPECT_TRUE(page.SelectTypedItem("$b580ed"));
    EXPECT_EQ(page.Notation, 5);
    // Close but not equal: left to the parser.
    EXPECT_FALSE(page.SelectTypedItem("rgb(237,128,181)"));
    EXPECT_FALSE(page.SelectTypedItem(""));
    // Failed lookups keep the notation chosen by the last match.
    EXPECT_EQ(page.Notation, 5);
}

TEST(ColorParser, NamedColorTable)
{
    const auto rows = NamedColors();
    ASSERT_EQ(rows.size(), 147u);
    EXPECT_EQ(rows.front().Name, "Pink");
    EXPECT_EQ(rows.back().Name, "Black");
    for (const TNamedColor& row : rows) {
        // One "#" and six hex digits. The character check below allows upper case only, which the
        // comparison with the upper-case hex notation depends on.
        ASSERT_EQ(row.Value.size(), 7u);
        EXPECT_EQ(row.Value.find_first_not_of("#0123456789ABCDEF"), std::string_view::npos) << row.Name;
        // Every name (in any case) parses to its own value.
        TColorPageModel page = StartPage(0);
        std::string upper(row.Name);
        // Moves a to z up by 32 and leaves other characters alone, so the result does not depend
        // on the locale.
        for (char& ch : upper)
            ch = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        ASSERT_TRUE(ParseColorText(page, upper, true)) << row.Name;
        // A full round trip: the name is parsed into a blue-first color, and formatting that color
        // as hex must give back the red-first text in the table.
        EXPECT_EQ(FormatColorNotations(page.Color, "1", true)[HexNotation], row.Value) << row.Name;
    }
    // Two names may share one value, so a name cannot be recovered from its color.
    EXPECT_EQ(LookupNamedColor("fuchsia"), LookupNamedColor("MAGENTA"));
    EXPECT_EQ(LookupNamedColor("darkgrey"), "#A9A9A9");
    EXPECT_EQ(LookupNamedColor("light gray"), std::nullopt);
    EXPECT_EQ(LookupNamedColor(""), std::nullopt);
}

TEST(ColorParser, IntegerSyntax)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Decimal numbers must fit a signed 32-bit integer, but hexadecimal may use all 32 bits, so
    // $FFFFFFFF wraps to -1 while 2147483648 is refused. A single sign comes before the base
    // prefix, as in -$10 = -16. "&" is octal (&777 = 7 * 64 + 7 * 8 + 7 = 511) and "%" is binary.
    // Blanks are not trimmed here, so " 1" fails.
    const Case cases[] = {
        {"255", 255},
        {"+5", 5},
        {"-17", -17},
        {"000123", 123},
        {"$ff", 255},
        {"xFF", 255},
        {"0X1f", 31},
        {"-$10", -16},
        {"&777", 511},
        {"%1010", 10},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"&8", std::nullopt},
        {"%2", std::nullopt},
        {"12a", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"+-1", std::nullopt},
    };
    // Comparing optionals checks refusal and value together: a refused text must equal
    // std::nullopt, not 0.
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntegerText(c.text), c.value) << "'" << c.text << "'";
}
