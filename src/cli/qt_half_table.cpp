/*
 * Fills the table of Qt-backed functions and gives out its address, directly to linked code and
 * through an unmangled name for dlsym.
 */
#include "cli/qt_half.h"
#include "codecs/xpm.h"
#include "marks/qt/text_raster_qt.h"

namespace huebench::cli {

namespace {

const TTextRasterizer* Letters()
{
    if (!EnsureTextApplication())
        return nullptr;
    // Constructed only once the application is up, then shared by later calls.
    static const TQtTextRasterizer rasterizer;
    return &rasterizer;
}

}  // namespace

const TCliQtHalf* LinkedCliQtHalf()
{
    static const TCliQtHalf table{kCliQtHalfVersion, Letters, DecodeXpm};
    return &table;
}

}  // namespace huebench::cli

extern "C" __attribute__((visibility("default"))) const huebench::cli::TCliQtHalf* huebench_cli_qt_half()
{
    return huebench::cli::LinkedCliQtHalf();
}
