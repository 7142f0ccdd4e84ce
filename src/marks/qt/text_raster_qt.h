#pragma once
// Letters for text marks and step numbers from the system's fonts through QtGui. Needs a
// QGuiApplication; EnsureTextApplication makes a windowless one for programs that have none.
#include "marks/mark_render.h"

namespace huebench {

class TQtTextRasterizer : public TTextRasterizer {
public:
    TFloatPoint MeasureText(const std::string& utf8, double pixelSize) const override;
    TTextImage RasterizeText(const std::string& utf8, double pixelSize, bool bold,
                             TFloatPoint offset) const override;
};

// For command-line use: a QGuiApplication on the offscreen platform when the process has none
// (kept until the process ends). False when even that cannot start.
bool EnsureTextApplication();

}  // namespace huebench
