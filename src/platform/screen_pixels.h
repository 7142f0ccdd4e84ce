#pragma once
// Reading the color of one pixel of the real screen, for the pipette. A pick opens the reader at
// its first move and closes it at its end; each move reads one pixel.
#include "color/color_value.h"

#include <QPointF>
#include <optional>

namespace huebench {

class TScreenPixels {
public:
    virtual ~TScreenPixels() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // The pixel under a point in Qt's global (device-independent) coordinates; nothing when the
    // point lies off every screen or the screen cannot be read.
    virtual std::optional<BgrColor> PixelAt(const QPointF& globalPos) = 0;
};

// A screen that cannot be read: every read gives nothing (the null backend).
class TNullScreenPixels : public TScreenPixels {
public:
    bool Open() override { return false; }
    void Close() override {}
    std::optional<BgrColor> PixelAt(const QPointF&) override { return std::nullopt; }
};

}  // namespace huebench
