#include <cstdio>

#include "cli/commands.h"

namespace huebench::cli {

int CmdConvert(int, char**)
{
    std::fputs("huebench-cli: 'convert' is not available in this build\n", stderr);
    return 1;
}

}  // namespace huebench::cli
