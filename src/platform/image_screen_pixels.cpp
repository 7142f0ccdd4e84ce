/*
 * Serves pixel reads from a stored picture laid over the desktop rectangle. Global positions are
 * turned into picture pixels by the two scale factors set at construction, and reads then work in
 * picture pixels with their own bounds checks.
 */
#include "platform/image_screen_pixels.h"

#include <algorithm>

namespace huebench {

TImageScreenPixels::TImageScreenPixels(TBitmap32 image, const QRect& desktop)
    : image_(std::move(image)), desktop_(desktop)
{
    // With an empty picture or desktop the scales stay 1, which avoids dividing by zero here and
    // in DeviceToGlobal.
    if (!image_.Empty() && !desktop_.isEmpty()) {
        scaleX_ = double(image_.Width()) / desktop_.width();
        scaleY_ = double(image_.Height()) / desktop_.height();
    }
}

std::optional<QPoint> TImageScreenPixels::DevicePixel(const QPointF& globalPos)
{
    // With 2880 pixels over a desktop 1920 wide, the scale is 1.5 and x = 101 gives 151.5, so
    // pixel 151. Floor rather than truncation sends -0.4 to -1, outside the picture, instead of to
    // pixel 0.
    return QPoint(int(std::floor((globalPos.x() - desktop_.x()) * scaleX_)),
                  int(std::floor((globalPos.y() - desktop_.y()) * scaleY_)));
}

// The centre of the device pixel: rounding on the way back cannot reach a neighbour.
QPointF TImageScreenPixels::DeviceToGlobal(const QPoint& device)
{
    return {desktop_.x() + (device.x() + 0.5) / scaleX_, desktop_.y() + (device.y() + 0.5) / scaleY_};
}

std::optional<BgrColor> TImageScreenPixels::PixelAtDevice(const QPoint& device)
{
    if (device.x() < 0 || device.y() < 0 || device.x() >= image_.Width() || device.y() >= image_.Height())
        return std::nullopt;
    const TColor32 c = image_.Pixel(device.x(), device.y());
    return MakeBgrColor(RedComponent(c), GreenComponent(c), BlueComponent(c));
}

std::optional<BgrColor> TImageScreenPixels::PixelAt(const QPointF& globalPos)
{
    // DevicePixel always returns a value in this class, so the dereference holds; positions off
    // the picture are rejected by PixelAtDevice.
    return PixelAtDevice(*DevicePixel(globalPos));
}

bool TImageScreenPixels::ReadDeviceArea(const QRect& rect, TBitmap32& out)
{
    out.SetSize(rect.width(), rect.height(), 0);
    // QRect's bottom() is the last row inside, hence the <= in the loop below.
    const QRect inside = rect.intersected(QRect(0, 0, image_.Width(), image_.Height()));
    if (inside.isEmpty())
        return false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const TColor32* from = image_.ScanLine(y) + inside.left();
        // A rect starting at x = -3 has its first picture pixel copied to column 3 of out.
        TColor32* to = out.ScanLine(y - rect.top()) + (inside.left() - rect.left());
        // A screen is opaque, whatever the file said.
        std::transform(from, from + inside.width(), to, [](TColor32 c) { return c | 0xFF000000u; });
    }
    return true;
}

}  // namespace huebench
