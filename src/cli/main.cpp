// huebench-cli: the program's color and image core without a window.
#include "cli/commands.h"
#include "huebench_version.h"

#include <cstdio>
#include <cstring>

namespace {

// One row ties the word typed on the command line to its handler and its help text. The lookup in
// main and the listing in PrintHelp both walk the same table, so a new row is enough to make a
// command both runnable and listed.
struct Command {
    const char* name;
    // Called like a main of its own: argv[0] is the command's name, its arguments follow, and the
    // returned value becomes the exit code of the process.
    int (*run)(int, char**);
    // Starts without indentation and ends without a newline, because PrintHelp supplies both;
    // continuation lines carry their own four spaces.
    const char* usage;
};

// Row order is the order of the help listing. Defaults quoted in the usage texts are plain words,
// so a default changed in a handler has to be changed here by hand too.
const Command kCommands[] = {
    {"color", huebench::cli::CmdColor,
     "color [--notation N] [--alpha TEXT] [--lower] TEXT\n"
     "    Reads TEXT as color text (the classic notations, then CSS Color 4: #RRGGBBAA, hwb(),\n"
     "    lab(), lch(), oklab(), oklch(), color(), a declaration such as 'color: #f00;') and prints\n"
     "    the result in thirteen notations, one a line (#RRGGBB, rgb, rgba, hsl, hsla, $BBGGRR,\n"
     "    #RRGGBBAA, hwb, lab, lch, oklab, oklch, color(display-p3)), then 'notation: N' and\n"
     "    'text: T' as the color box would show them, and a line saying so when the color was\n"
     "    outside sRGB. Starts from the color $B580ED, notation N (default 0) and alpha TEXT\n"
     "    (default \"1\"). Exits with 1 and 'not a color: TEXT (reason)' when TEXT is no color."},
    {"contrast", huebench::cli::CmdContrast,
     "contrast TEXT-COLOR BACKGROUND\n"
     "    Prints the WCAG 2 contrast ratio of the two colors ('contrast: 4.54:1', cut to two\n"
     "    decimals) and whether it passes AA and AAA for normal and large text. A translucent\n"
     "    background is composed over white, a translucent text color over the background."},
    {"convert", huebench::cli::CmdConvert,
     "convert IN OUT [--resize WxH | --resize P%] [--kernel NAME] [--crop X,Y,W,H]\n"
     "        [--trim transparent|topleft|bottomright] [--rotate] [--flip-h] [--flip-v]\n"
     "        [--quality N] [--progressive] [--lossless] [--background COLOR]\n"
     "        [--color C] [--width N] [--font-size N]\n"
     "        [--rect X,Y,W,H] [--fill-rect X,Y,W,H] [--ellipse X,Y,W,H] [--fill-ellipse X,Y,W,H]\n"
     "        [--line X1,Y1,X2,Y2] [--arrow X1,Y1,X2,Y2] [--highlight X,Y,W,H] [--text X,Y,TEXT]\n"
     "        [--step X,Y] [--pixelate X,Y,W,H[,CELL]] [--blur X,Y,W,H[,RADIUS]]\n"
     "    Loads IN, applies the operations in the order given and saves OUT (format by extension).\n"
     "    Marks: --color (any color text) and --width (pixels) set the pen for the marks after them,\n"
     "    --font-size the letters of --text and the size of --step (numbered 1, 2, 3...). Coordinates\n"
     "    are image pixels; a rectangle's outline lies inside it; marks outside the image are cut.\n"
     "    --pixelate (cells of CELL pixels, default 12) and --blur (RADIUS, default 12) hide the\n"
     "    area for good. --quality 1..100 for JPEG (default 90), WebP (90) and AVIF (70);\n"
     "    --lossless for WebP."},
    {"info", huebench::cli::CmdInfo,
     "info FILE\n"
     "    Prints the file's format, size and whether it has transparency. PNG, JPEG, GIF and\n"
     "    PBM/PGM/PPM are read from the header alone (milliseconds at any size); the other formats\n"
     "    are decoded."},
    {"formats", huebench::cli::CmdFormats,
     "formats\n"
     "    Prints the open dialog's filter, then the save dialog's filter."},
};

void PrintHelp(std::FILE* out)
{
    std::fputs("usage: huebench-cli COMMAND [ARGS]\n"
               "       huebench-cli --help | --version\n\ncommands:\n",
               out);
    // The usage text goes in as an argument, not as the format, so the percent sign in "--resize
    // P%" prints as it stands.
    for (const Command& c : kCommands)
        std::fprintf(out, "  %s\n\n", c.usage);
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to come first: with no arguments argv[1] is a null pointer, which strcmp must not get.
    // The help goes to stderr here because the call failed, and to stdout when it was asked for.
    if (argc < 2) {
        PrintHelp(stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        PrintHelp(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("huebench-cli %s\n", HUEBENCH_VERSION);
        return 0;
    }
    // Shifts the arguments by one: for "huebench-cli info a.png" argc is 3, and the handler gets 2
    // with argv[0] "info" and argv[1] "a.png".
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 1, argv + 1);
    std::fprintf(stderr, "huebench-cli: unknown command '%s' (try --help)\n", argv[1]);
    return 1;
}
