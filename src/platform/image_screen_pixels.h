#pragma once
// A screen that is a picture: the pixels of a screenshot taken when a pick started, laid over the
// desktop so that the picture's pixels are the screen's device pixels. Where the live screen cannot
// be read (Wayland), the pipette reads this frozen copy exactly as it reads the X server.
#include "platform/screen_pixels.h"

namespace huebench {

class TImageScreenPixels : public TScreenPixels {
public:
    TImageScreenPixels() = default;
    // desktop: the rectangle in Qt's global (logical) coordinates the picture covers; the picture's
    // size over the desktop's is the device pixel ratio.
    TImageScreenPixels(TBitmap32 image, const QRect& desktop);

    const TBitmap32& Image() const { return image_; }
    const QRect& Desktop() const { return desktop_; }

    bool Open() override { return !image_.Empty() && !desktop_.isEmpty(); }
    void Close() override {}
    std::optional<BgrColor> PixelAt(const QPointF& globalPos) override;
    std::optional<QPoint> DevicePixel(const QPointF& globalPos) override;
    QPointF DeviceToGlobal(const QPoint& device) override;
    QRect DeviceDesktop() override { return {0, 0, image_.Width(), image_.Height()}; }
    std::optional<BgrColor> PixelAtDevice(const QPoint& device) override;
    bool ReadDeviceArea(const QRect& rect, TBitmap32& out) override;

private:
    TBitmap32 image_;
    QRect desktop_;
    double scaleX_ = 1, scaleY_ = 1;
};

}  // namespace huebench
