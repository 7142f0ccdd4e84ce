// For tests, which link the Qt half instead of loading it.
#include "cli/qt_half.h"

namespace huebench::cli {

const TCliQtHalf* CliQtHalf(std::string*)
{
    return LinkedCliQtHalf();
}

}  // namespace huebench::cli
