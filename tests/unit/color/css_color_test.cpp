#include "color/css_color.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace huebench;

namespace {

struct TBytes {
    int R, G, B, A;
};

testing::AssertionResult Near(std::string_view text, const TBytes& want, int tolerance = 1)
{
    const TCssRead read = ReadCssColor(text);
    if (!read.Color)
        return testing::AssertionFailure() << "not read, error " << int(read.Error);
    const TCssColor& c = *read.Color;
    const int got[4] = {c.R, c.G, c.B, c.A};
    const int expected[4] = {want.R, want.G, want.B, want.A};
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - expected[i]) > tolerance)
            return testing::AssertionFailure() << "got " << got[0] << " " << got[1] << " " << got[2] << " / " << got[3]
                                               << ", want " << want.R << " " << want.G << " " << want.B << " / "
                                               << want.A;
    return testing::AssertionSuccess();
}

}  // namespace

// tests/data/css_colors/reference.tsv holds what an independent CSS color library (colorjs.io, with
// the CSS gamut mapping) gives for texts of every kind: hex with alpha, names, rgb/hsl in both
// syntaxes, hwb, lab, lch, oklab, oklch and color() in each predefined space, in and out of gamut.
TEST(CssColor, MatchesAnIndependentLibraryWithinOne)
{
    std::ifstream in(std::string(HUEBENCH_TEST_DATA) + "/css_colors/reference.tsv");
    ASSERT_TRUE(in) << "reference.tsv missing";
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string text;
        TBytes want{};
        std::getline(fields, text, '\t');
        fields >> want.R >> want.G >> want.B >> want.A;
        EXPECT_TRUE(Near(text, want)) << text;
        ++rows;
    }
    EXPECT_GE(rows, 80);
}

// Published pairs: the examples and reference renderings of the CSS color specification and its
// test suite, given there as percentages of 255 or hex.
TEST(CssColor, PublishedConversions)
{
    const struct {
        const char* Text;
        TBytes Want;
    } cases[] = {
        {"lab(46.2775% -47.5621 48.5837)", {0, 128, 0, 255}},                  // green #008000
        {"lab(50 50 0)", {193, 78, 121, 255}},                                 // rgb(75.62% 30.45% 47.56%)
        {"lab(70 0 70)", {195, 169, 14, 255}},                                 // rgb(76.62% 66.36% 5.58%)
        {"lch(46.2775% 67.9892 134.3912)", {0, 128, 0, 255}},                  // green again
        {"oklch(62.8% 0.2577 29.23)", {255, 0, 0, 255}},                       // red
        {"oklab(62.8% 0.2249 0.1258)", {255, 0, 0, 255}},                      // red
        {"rebeccapurple", {102, 51, 153, 255}},                                // #663399
        {"hsl(120deg 100% 25%)", {0, 128, 0, 255}},                            // green
        {"hwb(120 0% 49.8039%)", {0, 128, 0, 255}},                            // green
        {"color(srgb 0.5 0.5 0.5 / 50%)", {128, 128, 128, 128}},               //
        {"color(xyz-d65 0.95046 1 1.08906)", {255, 255, 255, 255}},            // the D65 white
        {"color(display-p3 0.21604 0.49418 0.13151)", {0, 128, 0, 255}},       // green in display-p3
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.Text, c.Want)) << c.Text;
}

// Where the library of the reference table differs from browsers and the specification.
TEST(CssColor, ClampingNoneAndTheWiderSyntax)
{
    const struct {
        const char* Text;
        TBytes Want;
    } cases[] = {
        {"rgb(300 -20 128)", {255, 0, 128, 255}},  // clamped before anything else
        {"rgb(300, 0, 0)", {255, 0, 0, 255}},
        {"rgb(255, 0, 0, 0.5)", {255, 0, 0, 128}},  // rgb() takes the alpha like rgba()
        {"rgba(255 0 0)", {255, 0, 0, 255}},
        {"hsl(none 0% 50%)", {128, 128, 128, 255}},  // none is 0
        {"hwb(none 100% 0%)", {255, 255, 255, 255}},
        {"hsl(300 100% 50% / none)", {255, 0, 255, 0}},
        {"hsl(210 40 60)", {112, 153, 194, 255}},  // numbers where percentages go
        {"hsl(120 -50% 50%)", {128, 128, 128, 255}},  // a negative saturation is none
        {"rgb(0 0 0 / 150%)", {0, 0, 0, 255}},      // alpha limited to 0-1
        {"rgb(0 0 0 / -2)", {0, 0, 0, 0}},
        {"#ABC", {170, 187, 204, 255}},
        {"RGB(1E2 5e1 .5e2)", {100, 50, 50, 255}},  // exponents, letter case
        {"lab(-10 0 0)", {0, 0, 0, 255}},            // L below 0 is 0
        {"oklch(0.5 -0.1 0)", {99, 99, 99, 255}},    // a negative chroma is 0
        {"hsl(120 100% 50%/0.5)", {0, 255, 0, 128}},  // no space needed around /
        {"rgb( 0\t0\n255 /*comment*/ )", {0, 0, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.Text, c.Want)) << c.Text;
}

TEST(CssColor, AngleUnitsAgree)
{
    for (const char* text : {"hsl(180 100% 50%)", "hsl(180deg 100% 50%)", "hsl(200grad 100% 50%)",
                             "hsl(3.14159265rad 100% 50%)", "hsl(0.5turn 100% 50%)", "hsl(-180DEG 100% 50%)",
                             "hsl(540 100% 50%)"})
        EXPECT_TRUE(Near(text, {0, 255, 255, 255}, 0)) << text;
}

TEST(CssColor, TheValueOfOneDeclaration)
{
    const struct {
        const char* Text;
        const char* Value;
    } cases[] = {
        {"color: #ff0000;", "#ff0000"},
        {"  background-color:rgb(0 0 255) !important;\n", "rgb(0 0 255)"},
        {"--brand-accent : oklch(0.7 0.1 200)", "oklch(0.7 0.1 200)"},
        {"rebeccapurple;", "rebeccapurple"},
        {"border-color: lab(50 50 0) ! IMPORTANT", "lab(50 50 0)"},
    };
    for (const auto& c : cases) {
        const TCssRead read = ReadCssColor(c.Text);
        ASSERT_TRUE(read.Color) << c.Text;
        EXPECT_EQ(read.Color->Value, c.Value);
    }
}

TEST(CssColor, WhyATextIsNotAColor)
{
    const struct {
        const char* Text;
        TCssError Error;
    } cases[] = {
        {"", TCssError::Empty},
        {"  color: ;", TCssError::Empty},
        {"light gray", TCssError::UnknownName},
        {"lightgrey2", TCssError::UnknownName},
        {"#12345", TCssError::BadHex},
        {"#ggg", TCssError::BadHex},
        {"#", TCssError::BadHex},
        {"foo(1 2 3)", TCssError::UnknownFunction},
        {"rgb(1 2 3", TCssError::MissingParenthesis},
        {"rgb(1 2)", TCssError::ValueCount},
        {"rgb(1 2 3 4)", TCssError::ValueCount},
        {"rgb(1, 2)", TCssError::ValueCount},
        {"hsl(10% 50% 50%)", TCssError::BadValue},   // a percentage is no hue
        {"hsl(10px 50% 50%)", TCssError::BadValue},  // nor a length
        {"rgb(1, 2%, 3)", TCssError::BadValue},      // the comma syntax takes no mix
        {"hsl(10, 50, 50)", TCssError::BadValue},    // and percentages in hsl()
        {"rgb(none, 0, 0)", TCssError::BadValue},    // and no none
        {"rgb(1 2 red)", TCssError::BadValue},
        {"rgb(1e999 0 0)", TCssError::BadValue},
        {"rgb(1,2 3)", TCssError::Separators},
        {"rgb(1 2 3, 0.5)", TCssError::Separators},
        {"rgb(1 / 2 3)", TCssError::Separators},
        {"lab(50, 20, 30)", TCssError::Separators},
        {"color(display-p4 1 0 0)", TCssError::UnknownColorSpace},
        {"color(1 0 0)", TCssError::UnknownColorSpace},
        {"currentColor", TCssError::NotFixed},
        {"Canvas", TCssError::NotFixed},
        {"rgb(calc(10 + 20) 0 0)", TCssError::Unsupported},
        {"var(--brand)", TCssError::Unsupported},
        {"rgb(from red r g b)", TCssError::Unsupported},
        {"color-mix(in srgb, red, blue)", TCssError::Unsupported},
        {"red blue", TCssError::TrailingText},
        {"color: red; background: blue", TCssError::TrailingText},
        {"rgb(1 2 3))", TCssError::TrailingText},
        {"12345", TCssError::NotAColor},
        {"\xFF\xFE", TCssError::UnknownName},
    };
    for (const auto& c : cases) {
        const TCssRead read = ReadCssColor(c.Text);
        EXPECT_FALSE(read.Color) << c.Text;
        EXPECT_EQ(int(read.Error), int(c.Error)) << c.Text;
        EXPECT_STRNE(CssErrorText(c.Error), "");
    }
}

TEST(CssColor, TellsWhenTheColorWasOutsideSrgb)
{
    for (const char* text : {"color(display-p3 1 0 0)", "oklch(0.9 0.37 100)", "color(srgb 1.2 0.5 -0.1)",
                             "lab(60 -100 40)", "color(rec2020 0 1 0)"})
        EXPECT_TRUE(ReadCssColor(text).Color->OutOfGamut) << text;
    // The colors of sRGB written in other spaces, rounded as serialised, are no such case.
    for (const char* text : {"lab(54.29 80.81 69.89)", "oklch(0.628 0.2577 29.23)", "rgb(255 0 0)",
                             "color(display-p3 0.9175 0.2003 0.1386)", "lab(100 0 0)", "lab(46.2775% -47.5621 48.5837)"})
        EXPECT_FALSE(ReadCssColor(text).Color->OutOfGamut) << text;
}

TEST(CssColor, AnyBytesAreSafe)
{
    // Deep or unbalanced nesting, huge numbers and binary garbage give an answer, never a crash.
    const std::string texts[] = {std::string(10000, '('), "rgb(" + std::string(100000, '9') + " 0 0)",
                                 "lab(" + std::string(5000, '-') + ")", std::string("rgb(\0 0 0)", 10),
                                 "oklch(1e308 1e308 1e308)", "color(xyz 1e9 -1e9 1e9)", "/*", "#" + std::string(9, 'f'),
                                 // Tens of megabytes are read only as far as they need to be.
                                 std::string(30'000'000, '('), "rgb(" + std::string(20'000'000, '1'),
                                 [] {
                                     std::string s = "rgb(";
                                     for (int i = 0; i < 5'000'000; ++i)
                                         s += "1 ";
                                     return s;
                                 }()};
    for (const std::string& t : texts) {
        const TCssRead read = ReadCssColor(t);
        if (read.Color) {
            EXPECT_TRUE(InSrgbGamut(read.Color->Srgb)) << t.substr(0, 40);
        }
    }
}
