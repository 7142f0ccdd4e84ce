/*
 * Runs the color command inside the test process and compares its exit status, standard output and
 * standard error with exact expected values. Tables of argument lists go through RunColor, which
 * passes them to RunCommand together with the command's entry function. An accepted color ends
 * with status 0 and a report on standard output, a text that is no color with status 1 and wrong
 * usage with status 2; both failures leave standard output empty.
 */
#include "cli/cmd_color.h"

#include "../run_command.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Result = huebench::test::TCommandResult;

Result RunColor(std::vector<std::string> args)
{
    return huebench::test::RunCommand("color", std::move(args), huebench::cli::RunColorCommand);
}

struct Case {
    std::vector<std::string> args;
    const char* out;
};

}  // namespace

// The number in the notation line counts the lines above it from zero: an rgba() text gives 2, the
// third line. Bare digits are read by the notation in force, so 0000FF under 5 is in blue, green,
// red order and means #FF0000. The name Red keeps the 3 it was given, while abc under 200 reports
// 0 and comes back as #abc.
TEST(CliColor, PrintsTheThirteenNotationsTheNotationAndTheBoxText)
{
    // --lower reaches the two # forms and leaves $0000FF in capitals. An alpha of .5 becomes 0.5 x
    // 255 = 127.5, rounded up to 128, which is the 80 at the end of #0A141E80.
    const Case cases[] = {
        {{"rgba(10, 20, 30, .5)"},
         "#0A141E\nrgb(10, 20, 30)\nrgba(10, 20, 30, .5)\nhsl(210, 50%, 8%)\nhsla(210, 50%, 8%, "
         ".5)\n$1E140A\n"
         "#0A141E80\nhwb(210 3.92% 88.24% / 0.5)\nlab(5.85 -1.5 -8.25 / 0.5)\nlch(5.85 8.39 259.73 / 0.5)\n"
         "oklab(0.187 -0.00895 -0.0237 / 0.5)\noklch(0.187 0.02534 249.32 / 0.5)\n"
         "color(display-p3 0.0478 0.0774 0.1143 / 0.5)\n"
         "notation: 2\ntext: rgba(10, 20, 30, .5)\n"},
        {{"--notation", "5", "0000FF"},
         "#FF0000\nrgb(255, 0, 0)\nrgba(255, 0, 0, 1)\nhsl(0, 100%, 50%)\nhsla(0, 100%, 50%, 1)\n$0000FF\n"
         "#FF0000FF\nhwb(0 0% 0%)\nlab(54.29 80.8 69.89)\nlch(54.29 106.84 40.86)\noklab(0.628 0.22486 0.12585)\n"
         "oklch(0.628 0.25768 29.23)\ncolor(display-p3 0.9175 0.2003 0.1386)\n"
         "notation: 5\ntext: $0000FF\n"},
        {{"--lower", "--notation=3", " Red\n"},
         "#ff0000\nrgb(255, 0, 0)\nrgba(255, 0, 0, 1)\nhsl(0, 100%, 50%)\nhsla(0, 100%, 50%, 1)\n$0000FF\n"
         "#ff0000ff\nhwb(0 0% 0%)\nlab(54.29 80.8 69.89)\nlch(54.29 106.84 40.86)\noklab(0.628 0.22486 0.12585)\n"
         "oklch(0.628 0.25768 29.23)\ncolor(display-p3 0.9175 0.2003 0.1386)\n"
         "notation: 3\ntext: Red\n"},
        // Any parse resets the alpha text unless the text brings its own.
        {{"--alpha", "0.3", "rgb(50%, 50%, 50%)"},
         "#808080\nrgb(128, 128, 128)\nrgba(128, 128, 128, 1)\nhsl(0, 0%, 50%)\nhsla(0, 0%, 50%, "
         "1)\n$808080\n"
         "#808080FF\nhwb(0 50.2% 49.8%)\nlab(53.59 0 0)\nlch(53.59 0 0)\noklab(0.5999 0 0)\noklch(0.5999 0 0)\n"
         "color(display-p3 0.502 0.502 0.502)\n"
         "notation: 1\ntext: rgb(50%, 50%, 50%)\n"},
        {{"--notation", "200", "--", "abc"},
         "#AABBCC\nrgb(170, 187, 204)\nrgba(170, 187, 204, 1)\nhsl(210, 25%, 73%)\nhsla(210, 25%, 73%, "
         "1)\n$CCBBAA\n"
         "#AABBCCFF\nhwb(210 66.67% 20%)\nlab(74.97 -3.4 -10.7)\nlch(74.97 11.22 252.37)\n"
         "oklab(0.7844 -0.01138 -0.02848)\noklch(0.7844 0.03067 248.22)\ncolor(display-p3 0.6791 0.7312 0.7934)\n"
         "notation: 0\ntext: #abc\n"},
        // The start color again: nothing is rebuilt, the notation still follows the text.
        {{"#ED80B5"},
         "#ED80B5\nrgb(237, 128, 181)\nrgba(237, 128, 181, 1)\nhsl(331, 75%, 72%)\nhsla(331, 75%, 72%, "
         "1)\n$B580ED\n"
         "#ED80B5FF\nhwb(330.83 50.2% 7.06%)\nlab(67.37 47.26 -8.34)\nlch(67.37 47.99 349.99)\n"
         "oklab(0.7355 0.14429 -0.02342)\noklch(0.7355 0.14618 350.78)\ncolor(display-p3 0.8729 0.5239 0.702)\n"
         "notation: 0\ntext: #ED80B5\n"},
        // A system color reference shows its low three bytes.
        {{"clBtnFace"},
         "#0F0000\nrgb(15, 0, 0)\nrgba(15, 0, 0, 1)\nhsl(0, 100%, 3%)\nhsla(0, 100%, 3%, 1)\n$00000F\n"
         "#0F0000FF\nhwb(0 0% 94.12%)\nlab(0.96 4.27 1.53)\nlch(0.96 4.54 19.7)\noklab(0.1058 0.03787 0.02119)\n"
         "oklch(0.1058 0.0434 29.23)\ncolor(display-p3 0.0499 0.002 0.0011)\n"
         "notation: 5\ntext: clBtnFace\n"},
    };
    for (const auto& c : cases) {
        // The color text is the last argument of each row, so back() names the failing row; it
        // needs a row with at least one argument.
        SCOPED_TRACE(c.args.back());
        const Result r = RunColor(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// A color outside sRGB is mapped before the report is built: display-p3 1 0 0 prints as #FF0B0C,
// and its own display-p3 line shows 0.9178 0.2104 0.1546, the mapped color and not the input. The
// gamut notice is one more line on standard output, and the status stays 0. A hue of 359.75 is
// rounded to 360 in hsl() and not wrapped to 0.
TEST(CliColor, ReadsCssColorsAndSaysWhenOneWasOutOfGamut)
{
    const Case cases[] = {
        {{"color: #ff000080;"},
         "#FF0000\nrgb(255, 0, 0)\nrgba(255, 0, 0, 0.5)\nhsl(0, 100%, 50%)\nhsla(0, 100%, 50%, 0.5)\n$0000FF\n"
         "#FF000080\nhwb(0 0% 0% / 0.5)\nlab(54.29 80.8 69.89 / 0.5)\nlch(54.29 106.84 40.86 / 0.5)\n"
         "oklab(0.628 0.22486 0.12585 / 0.5)\noklch(0.628 0.25768 29.23 / 0.5)\n"
         "color(display-p3 0.9175 0.2003 0.1386 / 0.5)\n"
         "notation: 6\ntext: #ff000080\n"},
        {{"color(display-p3 1 0 0)"},
         "#FF0B0C\nrgb(255, 11, 12)\nrgba(255, 11, 12, 1)\nhsl(360, 100%, 52%)\nhsla(360, 100%, 52%, 1)\n$0C0BFF\n"
         "#FF0B0CFF\nhwb(359.75 4.31% 0%)\nlab(54.57 80.15 66.97)\nlch(54.57 104.45 39.88)\n"
         "oklab(0.6302 0.2236 0.12345)\noklch(0.6302 0.25542 28.9)\ncolor(display-p3 0.9178 0.2104 0.1546)\n"
         "notation: 12\ntext: color(display-p3 1 0 0)\nout of sRGB gamut: mapped into it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = RunColor(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// The message repeats the text and puts the reason in brackets, so an empty text leaves two spaces
// in a row before the bracket.
TEST(CliColor, NotAColorGoesToStandardErrorWithStatusOneAndTheReason)
{
    const struct {
        const char* Text;
        const char* Err;
    } cases[] = {
        {"light gray", "not a color: light gray (Unknown color name)\n"},
        {"rgb(300, 0)", "not a color: rgb(300, 0) (Three values are needed, then an optional alpha after \"/\")\n"},
        {"", "not a color:  (The text is empty)\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunColor({c.Text});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.Err);
    }
}

// Status 2 separates a wrong command line from a text that is no color. The range of --notation is
// tried with -1 and 256, just outside a byte, and --lower=yes fails because that switch takes no
// value.
TEST(CliColor, BadArgumentsAreUsageErrors)
{
    const std::vector<std::string> cases[] = {
        {},
        {"red", "blue"},
        {"--notation", "256", "red"},
        {"--notation", "-1", "red"},
        {"--notation", "x", "red"},
        {"--notation"},
        {"--lower=yes", "red"},
        {"--bogus", "red"},
    };
    for (const auto& args : cases) {
        const Result r = RunColor(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: huebench-cli color"), std::string::npos) << r.err;
    }
}
