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
    TLoadedImage image;
    if (!LoadImageFile(argv[1], image)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], kCannotOpenImage);
        return 1;
    }
    std::printf("format: %s\nsize: %dx%d\nalpha: %s\n", image.Format->Name, image.Bitmap.Width(),
                image.Bitmap.Height(), image.HasAlpha ? "yes" : "no");
    return 0;
}

}  // namespace huebench::cli
