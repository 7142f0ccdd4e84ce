#pragma once
// Points and rectangles in continuous image coordinates: pixel (x, y) covers x..x+1, y..y+1.
namespace huebench {

struct TFloatPoint {
    double X = 0, Y = 0;
    bool operator==(const TFloatPoint&) const = default;
};

// Right and bottom excluded, as with TRect.
struct TFloatRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TFloatRect&) const = default;
};

}  // namespace huebench
