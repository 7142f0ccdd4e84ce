#include <cstdio>

#include "cli/commands.h"

namespace huebench::cli {

int CmdInfo(int, char**)
{
    std::fputs("huebench-cli: 'info' is not available in this build\n", stderr);
    return 1;
}

}  // namespace huebench::cli
