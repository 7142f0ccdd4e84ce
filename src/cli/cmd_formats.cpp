/*
 * Prints the open dialog's file filter and then the save dialog's, one per line, and takes no
 * arguments.
 */
#include "cli/commands.h"
#include "codecs/formats.h"

#include <cstdio>

namespace huebench::cli {

int CmdFormats(int argc, char**)
{
    if (argc != 1) {
        std::fputs("usage: huebench-cli formats\n", stderr);
        return 1;
    }
    std::printf("%s\n%s\n", OpenDialogFilter().c_str(), SaveDialogFilter().c_str());
    return 0;
}

}  // namespace huebench::cli
