#pragma once
// The screen pixel under a point, read from the X server: one 1 x 1 image of the root window per
// read, in device pixels, over the whole desktop of every monitor.
#include "platform/screen_pixels.h"

namespace huebench {

class TX11ScreenPixels : public TScreenPixels {
public:
    ~TX11ScreenPixels() override;
    bool Open() override;
    void Close() override;
    std::optional<BgrColor> PixelAt(const QPointF& globalPos) override;
    std::optional<QPoint> DevicePixel(const QPointF& globalPos) override { return ToDevicePixel(globalPos); }
    QPointF DeviceToGlobal(const QPoint& device) override;
    QRect DeviceDesktop() override;
    std::optional<BgrColor> PixelAtDevice(const QPoint& device) override;
    bool ReadDeviceArea(const QRect& rect, TBitmap32& out) override;
    bool WarpPointer(const QPoint& device) override;
    std::optional<QPoint> PointerDevicePixel() override;

    // The device pixel of the root window under a point in Qt's global coordinates: each screen
    // keeps its native top-left and scales its content by its device pixel ratio.
    static std::optional<QPoint> ToDevicePixel(const QPointF& globalPos);

private:
    void* display_ = nullptr;  // Display*, kept out of the header so X11's macros stay here
};

}  // namespace huebench
