// huebench-cli color: reads color text the way the color box and the double copy do, starting from
// the program's defaults, and prints what the box would list afterwards: the six classic notations,
// then the seven of today's style sheets.
#include "cli/cmd_color.h"

#include "cli/commands.h"
#include "color/color_parser.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace huebench::cli {

namespace {

// The low byte is red: ED is 237, 80 is 128 and B5 is 181, so the digits read in the reverse order
// of #ED80B5.
constexpr BgrColor kDefaultColor = 0xB580ED;  // red 237, green 128, blue 181

constexpr const char* kUsage = "usage: huebench-cli color [--notation N] [--alpha TEXT] [--lower] TEXT\n";

// Prints the message with the usage line and gives status 2, which marks a wrong command line; a
// text that is not a color gives 1 instead.
int UsageError(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "huebench-cli color: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// The whole text has to be digits: "12a" stops from_chars before the end and is refused, and so is
// "-1", since an unsigned read takes no sign. "300" parses but is over 255, the most the page's
// one-byte notation holds.
std::optional<unsigned> ReadNotation(std::string_view s)
{
    unsigned v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || v > 255)
        return std::nullopt;
    return v;
}

// Writes by length, because a string_view need not end in a zero byte.
void WriteLine(std::FILE* out, std::string_view prefix, std::string_view text)
{
    std::fwrite(prefix.data(), 1, prefix.size(), out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
}

}  // namespace

// Options only fill in the page while the arguments are walked; the color text is kept aside and
// parsed after the loop, so options may stand before or after it.
int RunColorCommand(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    TColorPageModel page;
    page.Color = kDefaultColor;
    // An optional tells an empty argument, which goes on to the parser, from no argument at all.
    std::optional<std::string_view> text;
    bool optionsDone = false;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Just two dashes make an option, so a text starting with a single '-' is taken as color
        // text.
        if (!optionsDone && arg.starts_with("--")) {
            std::string_view name = arg, value;
            bool hasValue = false;
            // "--alpha=50%" splits at the first '=' into the name "--alpha" and the value "50%".
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
            const bool takesValue = name == "--notation" || name == "--alpha";
            if (takesValue && !hasValue) {
                if (i + 1 >= argc)
                    return UsageError(err, std::string(name) + " needs a value");
                // Takes the next argument whatever it looks like, even one starting with "--".
                value = argv[++i];
            } else if (!takesValue && hasValue) {
                return UsageError(err, std::string(name) + " takes no value");
            }
            if (name == "--") {
                optionsDone = true;
            } else if (name == "--help") {
                std::fputs(kUsage, out);
                return 0;
            } else if (name == "--lower") {
                page.UpperCase = false;
            } else if (name == "--alpha") {
                page.Alpha = std::string(value);
            } else if (name == "--notation") {
                auto n = ReadNotation(value);
                if (!n)
                    return UsageError(err, "--notation needs a whole number from 0 to 255, not '" +
                                               std::string(value) + "'");
                // The cast loses nothing, as ReadNotation has refused numbers over 255.
                page.Notation = std::uint8_t(*n);
            } else {
                return UsageError(err, "unknown option '" + std::string(arg) + "'");
            }
            continue;
        }
        // Unquoted "10 20 30" arrives from the shell as three arguments, and the second one ends
        // up here.
        if (text)
            return UsageError(err, "give the color text as one argument (quote it)");
        text = arg;
    }
    if (!text)
        return UsageError(err, "no color text given");

    // As at startup: the box shows the remembered notation's text.
    page.FillColorList(true);
    TColorTextInfo info;
    // The results come back in page, whose fields are printed below, and in info, which holds the
    // error or the gamut flag.
    if (!ParseAnyColorText(page, *text, true, &info)) {
        WriteLine(err, "not a color: ", std::string(*text) + " (" + CssErrorText(info.Error) + ")");
        return 1;
    }
    for (const std::string& item : FormatAllNotations(page.Color, page.Alpha, page.UpperCase))
        WriteLine(out, "", item);

    WriteLine(out, "notation: ", std::to_string(page.Notation));
    WriteLine(out, "text: ", page.Combo);
    // Only a remark: a color outside the gamut still ends with status 0.
    if (info.OutOfGamut)
        WriteLine(out, "", "out of sRGB gamut: mapped into it");
    return 0;
}

int CmdColor(int argc, char** argv)
{
    return RunColorCommand(argc, argv, stdout, stderr);
}

}  // namespace huebench::cli
