#include "cli/commands.h"
#include "codecs/image_file.h"

#include <cstdio>

namespace huebench::cli {

int CmdInfo(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: huebench-cli info FILE\n", stderr);
        return 1;
    }
    // From the header where the format's header tells all three; decoded otherwise.
    TFileInfo info;
    if (!ReadImageFileInfo(argv[1], info)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], kCannotOpenImage);
        return 1;
    }
    std::printf("format: %s\nsize: %dx%d\nalpha: %s\n", info.Format->Name, info.Image.Width,
                info.Image.Height, info.Image.HasAlpha ? "yes" : "no");
    return 0;
}

}  // namespace huebench::cli
