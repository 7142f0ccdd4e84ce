// huebench-cli contrast: the WCAG 2 contrast ratio of a text color on a background, each read as
// the color box reads text (an alpha in the text makes the color translucent).
#include "cli/cmd_contrast.h"

#include "cli/commands.h"
#include "color/color_parser.h"
#include "color/contrast.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace huebench::cli {

namespace {

constexpr BgrColor kDefaultColor = 0xB580ED;  // the program's start color; no text leaves it as is

constexpr const char* kUsage = "usage: huebench-cli contrast TEXT-COLOR BACKGROUND\n";

// Reports a bad text itself, so on nullopt the caller has only the exit status left to choose.
std::optional<TColor32> ReadColor(std::string_view text, std::FILE* err)
{
    // A new page for each color, so that the alpha read from the first text cannot carry over into
    // the second.
    TColorPageModel page;
    page.Color = kDefaultColor;
    page.FillColorList(true);
    TColorTextInfo info;
    if (!ParseAnyColorText(page, text, false, &info)) {
        // The text is a view with a length, hence "%.*s", which wants that length as an int.
        std::fprintf(err, "not a color: %.*s (%s)\n", int(text.size()), text.data(), CssErrorText(info.Error));
        return std::nullopt;
    }
    // The page keeps color and alpha apart, the alpha as text; here both become one 32-bit value.
    return SetAlpha(ToColor32(page.Color), AlphaTextToByte(page.Alpha));
}

}  // namespace

// Gives 2 for a wrong command line, 1 when either text is not a color, and 0 once the ratio is
// printed, whether the verdicts say pass or fail.
int RunContrastCommand(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    std::vector<std::string_view> texts;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Ends the command as soon as it is reached, but an unknown option standing before it has
        // already returned 2.
        if (!optionsDone && arg == "--help") {
            std::fputs(kUsage, out);
            return 0;
        }
        if (!optionsDone && arg == "--") {
            optionsDone = true;
            continue;
        }
        if (!optionsDone && arg.starts_with("--")) {
            std::fprintf(err, "huebench-cli contrast: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
        texts.push_back(arg);
    }
    // Counted after the loop, so one color and three colors get the same message.
    if (texts.size() != 2) {
        std::fprintf(err, "huebench-cli contrast: give two colors, the text's and the background's\n%s", kUsage);
        return 2;
    }
    // Both texts are read before either result is tested, so two bad colors are both reported in
    // one run.
    const std::optional<TColor32> text = ReadColor(texts[0], err);
    const std::optional<TColor32> background = ReadColor(texts[1], err);
    if (!text || !background)
        return 1;
    // The order matters to the call: the text's color first, then the background's.
    const TContrast c = ContrastOf(*text, *background);
    auto verdict = [](bool pass) { return pass ? "pass" : "fail"; };
    std::fprintf(out, "contrast: %s\n", FormatContrastRatio(c.Ratio).c_str());
    std::fprintf(out, "AA normal text: %s\n", verdict(c.AaNormal));
    std::fprintf(out, "AA large text: %s\n", verdict(c.AaLarge));
    std::fprintf(out, "AAA normal text: %s\n", verdict(c.AaaNormal));
    std::fprintf(out, "AAA large text: %s\n", verdict(c.AaaLarge));
    return 0;
}

int CmdContrast(int argc, char** argv)
{
    return RunContrastCommand(argc, argv, stdout, stderr);
}

}  // namespace huebench::cli
