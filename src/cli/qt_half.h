#pragma once
// The part of huebench-cli that needs QtGui: the letters of text marks and step numbers, and the
// XPM reader. The command links neither; it loads them from a module of their own
// (huebench-cli-qt.so, in ../lib/<multiarch>/huebench from the command's folder) the first time a text mark
// or an XPM file turns up, so that every other command starts without loading QtGui and the
// libraries under it. Tests link the same table directly.
#include "codecs/image_record.h"
#include "marks/mark_render.h"

#include <cstdint>
#include <span>
#include <string>

namespace huebench::cli {

struct TCliQtHalf {
    int Version;
    // The letters, on a windowless QGuiApplication started on first use; null when none can start.
    const TTextRasterizer* (*Letters)();
    bool (*DecodeXpm)(std::span<const std::uint8_t> data, TImageRecord& out);
};

// Raised with every change of the table, so that a module of another build is refused.
inline constexpr int kCliQtHalfVersion = 1;

// The table of code linked into this binary (the module's, and the tests').
const TCliQtHalf* LinkedCliQtHalf();

// The table, loaded on first call; null when it cannot be had, with the reason in *error.
const TCliQtHalf* CliQtHalf(std::string* error = nullptr);

}  // namespace huebench::cli

// The module's one exported function.
extern "C" const huebench::cli::TCliQtHalf* huebench_cli_qt_half();
