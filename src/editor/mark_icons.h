#pragma once
// The marking tools' button pictures, drawn with the marks themselves (no picture files).
#include "editor/mark_tool.h"

namespace huebench {

// A size x size picture on transparent ground for the tool's button.
TBitmap32 MarkToolIcon(TMarkToolKind tool, int size, const TTextRasterizer* letters);

}  // namespace huebench
