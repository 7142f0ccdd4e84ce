/*
 * Checks the contrast command from its arguments to its printed report: RunContrast passes a text
 * color and then a background to the command, and the tests compare the status, the output and the
 * error text that come back.
 */
#include "cli/cmd_contrast.h"

#include "../run_command.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Result = huebench::test::TCommandResult;

Result RunContrast(std::vector<std::string> args)
{
    return huebench::test::RunCommand("contrast", std::move(args), huebench::cli::RunContrastCommand);
}

}  // namespace

// The limits are those of WCAG: 4.5 for AA normal and AAA large text, 3 for AA large and 7 for AAA
// normal. #767676 at 4.54 and #777 at 4.47 lie on either side of 4.5, and black on white gives the
// maximum, (1 + 0.05) / (0 + 0.05) = 21.
TEST(CliContrast, PrintsTheRatioAndTheFourVerdicts)
{
    const struct {
        std::vector<std::string> Args;
        const char* Out;
    } cases[] = {
        {{"#767676", "white"},
         "contrast: 4.54:1\nAA normal text: pass\nAA large text: pass\nAAA normal text: fail\nAAA large text: pass\n"},
        {{"rgb(0 0 0)", "#fff"},
         "contrast: 21.00:1\nAA normal text: pass\nAA large text: pass\nAAA normal text: pass\nAAA large text: pass\n"},
        // Any notation the color box reads; a translucent text is composed over the background
        // (alpha .5 is the byte 128, so black over white gives the gray 127).
        {{"oklch(0.628 0.2577 29.23)", "color: #FFFFFF;"},
         "contrast: 3.99:1\nAA normal text: fail\nAA large text: pass\nAAA normal text: fail\nAAA large text: fail\n"},
        {{"rgba(0, 0, 0, .5)", "white"},
         "contrast: 4.00:1\nAA normal text: fail\nAA large text: pass\nAAA normal text: fail\nAAA large text: fail\n"},
        {{"--", "#777", "#FFF"},
         "contrast: 4.47:1\nAA normal text: fail\nAA large text: pass\nAAA normal text: fail\nAAA large text: fail\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunContrast(c.Args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.Out) << c.Args.front();
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliContrast, ErrorsSayWhat)
{
    // The first color is valid, so the error has to come from the second one.
    Result r = RunContrast({"white", "rgb(1 2)"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "not a color: rgb(1 2) (Three values are needed, then an optional alpha after \"/\")\n");

    // The last row has the right number of colors and fails on the option alone.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"red"}, {"red", "blue", "green"}, {"--x", "red", "blue"}}) {
        r = RunContrast(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: huebench-cli contrast"), std::string::npos) << r.err;
    }
}
