#include <cstdio>

#include "cli/commands.h"

namespace huebench::cli {

int CmdFormats(int, char**)
{
    std::fputs("huebench-cli: 'formats' is not available in this build\n", stderr);
    return 1;
}

}  // namespace huebench::cli
