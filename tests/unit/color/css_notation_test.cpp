// The seven notations of today's style sheets, the alpha they carry, and reading them back.
#include "color/color_parser.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

TColorPageModel Page(BgrColor color = 0xB580ED, std::uint8_t notation = 0)
{
    TColorPageModel page;
    page.Color = color;
    page.Notation = notation;
    page.FillColorList(true);
    return page;
}

}  // namespace

TEST(CssNotations, WrittenAsBrowsersSerialiseThem)
{
    const struct {
        BgrColor Color;
        const char* Alpha;
        bool Upper;
        std::array<const char*, 7> Texts;  // ids 6 to 12
    } cases[] = {
        {MakeBgrColor(255, 0, 0), "1", true,
         {"#FF0000FF", "hwb(0 0% 0%)", "lab(54.29 80.8 69.89)", "lch(54.29 106.84 40.86)", "oklab(0.628 0.22486 0.12585)",
          "oklch(0.628 0.25768 29.23)", "color(display-p3 0.9175 0.2003 0.1386)"}},
        {MakeBgrColor(0, 128, 0), ".5", false,
         {"#00800080", "hwb(120 0% 49.8% / 0.5)", "lab(46.28 -47.55 48.59 / 0.5)", "lch(46.28 67.98 134.38 / 0.5)",
          "oklab(0.5198 -0.1403 0.10768 / 0.5)", "oklch(0.5198 0.17686 142.5 / 0.5)",
          "color(display-p3 0.216 0.4942 0.1315 / 0.5)"}},
        // Grays: no chroma, so the hue is written as 0; white and black have round numbers.
        {MakeBgrColor(255, 255, 255), "1", true,
         {"#FFFFFFFF", "hwb(0 100% 0%)", "lab(100 0 0)", "lch(100 0 0)", "oklab(1 0 0)", "oklch(1 0 0)",
          "color(display-p3 1 1 1)"}},
        {MakeBgrColor(0, 0, 0), "0", true,
         {"#00000000", "hwb(0 0% 100% / 0)", "lab(0 0 0 / 0)", "lch(0 0 0 / 0)", "oklab(0 0 0 / 0)",
          "oklch(0 0 0 / 0)", "color(display-p3 0 0 0 / 0)"}},
    };
    for (const auto& c : cases) {
        const auto all = FormatAllNotations(c.Color, c.Alpha, c.Upper);
        const auto six = FormatColorNotations(c.Color, c.Alpha, c.Upper);
        for (int id = 0; id < kNotationCount; ++id)
            EXPECT_EQ(all[std::size_t(id)], six[std::size_t(id)]);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(all[std::size_t(kNotationCount + i)], c.Texts[std::size_t(i)]) << "id " << kNotationCount + i;
    }
}

TEST(CssNotations, AlphaTexts)
{
    const struct {
        const char* Text;
        int Byte;
    } reads[] = {{"1", 255}, {".5", 128}, {"0.5", 128}, {"5.", 255}, {"50%", 128}, {" 0.25 ", 64},
                 {"0", 0},   {"-1", 0},   {"7", 255},   {"", 255},   {"abc", 255}, {"0.5.1", 255},
                 {".", 255}, {"+1", 255}, {"1e-1", 255}, {"100000000000000000000000000000000", 255}};
    for (const auto& r : reads)
        EXPECT_EQ(AlphaTextToByte(r.Text), r.Byte) << "'" << r.Text << "'";

    // Two decimals whenever they give the byte back, as browsers write an alpha.
    const struct {
        int Byte;
        const char* Text;
    } writes[] = {{255, "1"}, {0, "0"}, {128, "0.5"}, {64, "0.25"}, {77, "0.3"}, {1, "0.004"}, {254, "0.996"}};
    for (const auto& w : writes) {
        EXPECT_EQ(FormatAlpha(std::uint8_t(w.Byte)), w.Text);
        EXPECT_EQ(AlphaTextToByte(FormatAlpha(std::uint8_t(w.Byte))), w.Byte);
    }
}

TEST(CssNotations, EveryNotationReadsBackToTheSameColor)
{
    // All but the integer hsl texts, which cannot hold every byte color (that is how they are
    // specified): each text read back gives the color and the alpha it was written from.
    int checked = 0;
    for (unsigned r = 0; r < 256; r += 15)
        for (unsigned g = 3; g < 256; g += 21)
            for (unsigned b = 7; b < 256; b += 31)
                for (const char* alpha : {"1", "0.3"}) {
                    const BgrColor color = MakeBgrColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
                    const auto texts = FormatAllNotations(color, alpha, (r & 1) != 0);
                    for (int id = 0; id < kAllNotationCount; ++id) {
                        if (id == HslNotation || id == HslaNotation)
                            continue;
                        TColorPageModel page = Page(0x123456, 3);
                        const std::string& text = texts[std::size_t(id)];
                        ASSERT_TRUE(ParseAnyColorText(page, text, false)) << text;
                        EXPECT_EQ(page.Color, color) << text;
                        const bool carriesAlpha = id == RgbaNotation || id >= kNotationCount;
                        EXPECT_EQ(AlphaTextToByte(page.Alpha), carriesAlpha ? AlphaTextToByte(alpha) : 255) << text;
                        EXPECT_EQ(int(page.Notation), id) << text;
                        ++checked;
                    }
                }
    EXPECT_GT(checked, 10000);
}

TEST(CssNotations, AReadTextSelectsTheNotationOfItsKind)
{
    const struct {
        const char* Text;
        int Notation;
        const char* Alpha;
    } cases[] = {
        {"#ff000080", HexAlphaNotation, "0.5"},
        {"#f00f", HexAlphaNotation, "1"},
        {"color: #ff0000;", HexNotation, "1"},
        {"rgb(255 0 0)", RgbNotation, "1"},
        {"rgb(255 0 0 / 25%)", RgbaNotation, "0.25"},
        {"hsl(0 100% 50%)", HslNotation, "1"},
        {"hsla(0 100% 50% / .5)", HslaNotation, "0.5"},
        {"hwb(0 0% 0%)", HwbNotation, "1"},
        {"lab(54.29 80.8 69.89)", LabNotation, "1"},
        {"lch(54.29 106.84 40.86)", LchNotation, "1"},
        {"oklab(0.628 0.2249 0.1258)", OklabNotation, "1"},
        {"oklch(62.8% 0.2577 29.23)", OklchNotation, "1"},
        {"color(display-p3 1 0 0)", DisplayP3Notation, "1"},
        {"color(rec2020 1 0 0)", DisplayP3Notation, "1"},
        {"color(srgb 1 0 0 / 0.5)", RgbaNotation, "0.5"},
        {"rebeccapurple", 11, "1"},  // a name keeps the notation...
        {"transparent", 11, "0"},
    };
    for (const auto& c : cases) {
        TColorPageModel page = Page(0xB580ED, OklchNotation);
        TColorTextInfo info;
        ASSERT_TRUE(ParseAnyColorText(page, c.Text, false, &info)) << c.Text;
        EXPECT_TRUE(info.Css);
        EXPECT_EQ(int(page.Notation), c.Notation) << c.Text;
        EXPECT_EQ(page.Alpha, c.Alpha) << c.Text;
    }
    // ... unless it was the blue-first one, as for the classic names.
    TColorPageModel page = Page(0xB580ED, BgrHexNotation);
    ASSERT_TRUE(ParseAnyColorText(page, "rebeccapurple", false));
    EXPECT_EQ(int(page.Notation), HexNotation);
    EXPECT_EQ(page.Color, MakeBgrColor(0x66, 0x33, 0x99));
}

TEST(CssNotations, TheClassicNotationsDecideFirstAndAlone)
{
    // Texts the classic reading accepts mean exactly what they meant: same color, alpha text,
    // notation, box text and rebuilds, even where a CSS reading would differ ("0000FF" after the
    // blue-first notation, "#ff0000 is red", "12345", "rgba(1, 2, 3, 7)").
    const char* texts[] = {"#abc", "0000FF", "00FF0000", "12345", "rgb(50%, 50%, 50%)", "rgba(1, 2, 3, 7)",
                           "rgba(1, 2, 3, .5)", "hsl(-120, 100%, 50%)", "Red", "red;", "#ff0000 is red",
                           "clRed", " rgb( 1 ,2,3 ) ", "$FF0000", "hsla(0, 150%, 50%, 5.)"};
    for (const char* text : texts)
        for (std::uint8_t notation : {std::uint8_t(0), std::uint8_t(5), std::uint8_t(9)})
            for (bool update : {false, true}) {
                TColorPageModel classic = Page(0xB580ED, notation), any = classic;
                classic.Alpha = any.Alpha = "0.3";
                ASSERT_TRUE(ParseColorText(classic, text, update)) << text;
                TColorTextInfo info;
                ASSERT_TRUE(ParseAnyColorText(any, text, update, &info)) << text;
                EXPECT_FALSE(info.Css);
                EXPECT_EQ(any.Color, classic.Color) << text;
                EXPECT_EQ(any.Alpha, classic.Alpha) << text;
                EXPECT_EQ(any.Notation, classic.Notation) << text;
                EXPECT_EQ(any.Combo, classic.Combo) << text;
                EXPECT_EQ(any.ListRebuilds, classic.ListRebuilds) << text;
            }
}

TEST(CssNotations, TheListShowsTheNewAlphaAtOnceAndTheBoxTheText)
{
    // Same color, new alpha: the list is rebuilt, the box keeps what the user typed.
    TColorPageModel page = Page(MakeBgrColor(255, 0, 0), HexNotation);
    page.Combo = "#ff000080";
    ASSERT_TRUE(ParseAnyColorText(page, "#ff000080", false));
    EXPECT_EQ(page.ListItems[HexAlphaNotation], "#FF000080");
    EXPECT_EQ(page.ListItems[RgbaNotation], "rgba(255, 0, 0, 0.5)");
    EXPECT_EQ(page.Combo, "#ff000080");

    // A new color: the rebuilt list already carries its alpha; the box text is the color's own text
    // with its white space made single blanks (the double copy shows this).
    ASSERT_TRUE(ParseAnyColorText(page, "  color:  oklch( 0.7\n0.1   200 / 40% ) ;", true));
    EXPECT_EQ(page.Combo, "oklch( 0.7 0.1 200 / 40% )");
    EXPECT_EQ(page.Alpha, "0.4");
    EXPECT_EQ(page.ListItems[HexAlphaNotation].substr(7), "66");
    EXPECT_EQ(int(page.Notation), OklchNotation);
}

TEST(CssNotations, ATextThatIsNoColorChangesNothingAndSaysWhy)
{
    TColorPageModel page = Page(0xB580ED, 2);
    page.Alpha = ".5";
    page.Combo = "typed";
    const TColorPageModel before = page;
    TColorTextInfo info;
    EXPECT_FALSE(ParseAnyColorText(page, "lab(50 20)", true, &info));
    EXPECT_EQ(info.Error, TCssError::ValueCount);
    EXPECT_EQ(page.Color, before.Color);
    EXPECT_EQ(page.Alpha, before.Alpha);
    EXPECT_EQ(page.Notation, before.Notation);
    EXPECT_EQ(page.Combo, before.Combo);
    EXPECT_EQ(page.ListRebuilds, before.ListRebuilds);
}
