#pragma once
// A screen's mapping between Qt's global (logical) coordinates and its device pixels: the screen's
// top-left is the same point in both, its content is scaled by the device pixel ratio. No Qt here.
#include <cmath>

namespace huebench {

struct TScreenScale {
    double OriginX = 0, OriginY = 0;
    double Ratio = 1;
};

struct TDevicePixel {
    int X = 0, Y = 0;
    bool operator==(const TDevicePixel&) const = default;
};

inline TDevicePixel GlobalToDevicePixel(double x, double y, const TScreenScale& s)
{
    return {int(std::floor(s.OriginX + (x - s.OriginX) * s.Ratio)),
            int(std::floor(s.OriginY + (y - s.OriginY) * s.Ratio))};
}

// The global point at the centre of a device pixel: rounding on the way back cannot reach a
// neighbour, whatever the ratio.
inline void DevicePixelToGlobal(TDevicePixel d, const TScreenScale& s, double& x, double& y)
{
    x = s.OriginX + (d.X + 0.5 - s.OriginX) / s.Ratio;
    y = s.OriginY + (d.Y + 0.5 - s.OriginY) / s.Ratio;
}

}  // namespace huebench
