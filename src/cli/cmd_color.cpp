#include <cstdio>

#include "cli/commands.h"

namespace huebench::cli {

int CmdColor(int, char**)
{
    std::fputs("huebench-cli: 'color' is not available in this build\n", stderr);
    return 1;
}

}  // namespace huebench::cli
