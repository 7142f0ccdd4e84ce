#pragma once
// Reading the color of one pixel of the real screen, for the pipette. A pick opens the reader at
// its first move and closes it at its end; each move reads one pixel.
#include "color/color_value.h"

#include <QPointF>
#include <functional>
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

// A scripted screen for tests: a color per point, a default elsewhere, and a count of reads.
class TFakeScreenPixels : public TScreenPixels {
public:
    std::function<std::optional<BgrColor>(const QPointF&)> Color;
    bool IsOpen = false;
    int Opens = 0, Reads = 0;
    bool Open() override
    {
        IsOpen = true;
        ++Opens;
        return true;
    }
    void Close() override { IsOpen = false; }
    std::optional<BgrColor> PixelAt(const QPointF& globalPos) override
    {
        ++Reads;
        return Color ? Color(globalPos) : std::nullopt;
    }
};

}  // namespace huebench
