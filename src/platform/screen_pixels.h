#pragma once
// Reading the colors of the real screen, for the pipette. A pick opens the reader at its first move
// and closes it at its end; each move reads the pixel under the pointer, or a small square around
// it for the magnifier. Picks work in device pixels, so that every pixel of a scaled screen can be
// reached.
#include "color/color_value.h"
#include "imaging/bitmap32.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <cmath>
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

    // The device pixel under a global point, and back (the centre of the pixel, in global
    // coordinates). A screen without scaling maps them one to one.
    virtual std::optional<QPoint> DevicePixel(const QPointF& globalPos)
    {
        return QPoint(int(std::floor(globalPos.x())), int(std::floor(globalPos.y())));
    }
    virtual QPointF DeviceToGlobal(const QPoint& device) { return QPointF(device) + QPointF(0.5, 0.5); }
    // The bounds of the whole desktop in device pixels; empty when unknown.
    virtual QRect DeviceDesktop() { return {}; }
    // The pixel at a device pixel.
    virtual std::optional<BgrColor> PixelAtDevice(const QPoint& device)
    {
        return PixelAt(DeviceToGlobal(device));
    }
    // Sets out to rect's size and copies those device pixels into it (opaque, $AARRGGBB); pixels
    // off the screen come out with alpha 0. False when the screen cannot be read.
    virtual bool ReadDeviceArea(const QRect& rect, TBitmap32& out)
    {
        out.SetSize(rect.width(), rect.height(), 0);
        bool any = false;
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                if (const auto c = PixelAtDevice(rect.topLeft() + QPoint(x, y))) {
                    out.SetPixel(x, y, ToColor32(*c));
                    any = true;
                }
        return any;
    }
    // Moves the pointer onto a device pixel; false where the desktop does not allow it.
    virtual bool WarpPointer(const QPoint&) { return false; }
    // The device pixel under the pointer's hot spot, where the desktop tells it exactly.
    virtual std::optional<QPoint> PointerDevicePixel() { return std::nullopt; }
};

// A screen that cannot be read: every read gives nothing (the null backend).
class TNullScreenPixels : public TScreenPixels {
public:
    bool Open() override { return false; }
    void Close() override {}
    std::optional<BgrColor> PixelAt(const QPointF&) override { return std::nullopt; }
    bool ReadDeviceArea(const QRect&, TBitmap32&) override { return false; }
};

}  // namespace huebench
