#pragma once
// Zoom and scroll of the image view, without any widget: the zoom steps, best fit, where the image
// lies in the view, view-to-image coordinates, scrolling and the overlay scroll bars' geometry.
// All sizes are the view's drawing pixels (device pixels on a HiDPI screen).
#include "editor/image_document.h"
#include "imaging/bitmap32.h"

#include <array>

namespace huebench {

// The nearest integer, halves to the even neighbour, whatever the FPU's rounding mode.
int NearestInt(double v);

// The zoom factors, smallest first: 1 % to 10000 %.
inline constexpr std::array<float, 27> ZoomSteps = {
    0.01f,    0.015f, 0.02f,    0.03f, 0.04f,    0.05f, 0.0625f, 1.0f / 12, 0.125f,
    1.0f / 6, 0.25f,  1.0f / 3, 0.5f,  2.0f / 3, 1.0f,  2.0f,    3.0f,      4.0f,
    5.0f,     6.0f,   7.0f,     8.0f,  12.0f,    16.0f, 32.0f,   64.0f,     100.0f};

// The first step above f, or f itself when there is none; the same downwards.
float NextZoomIn(double f);
float NextZoomOut(double f);

enum class TScaleMode { smScale, smBestFit };

class TZoomModel {
public:
    void SetViewSize(int width, int height);
    void SetImageSize(int width, int height);
    int ViewWidth() const { return viewW_; }
    int ViewHeight() const { return viewH_; }
    int ImageWidth() const { return imageW_; }
    int ImageHeight() const { return imageH_; }

    TScaleMode ScaleMode() const { return mode_; }
    bool IsBestFit() const { return mode_ == TScaleMode::smBestFit; }
    float Scale() const { return scale_; }

    // The four zoom commands; each returns whether anything changed. The image point at the middle
    // of the view stays there.
    bool ZoomIn();
    bool ZoomOut();
    bool ActualSize();
    bool BestFit();

    // Displayed image size (at least 1 x 1 while there is an image) and the factor it gives.
    int DisplayedWidth() const;
    int DisplayedHeight() const;
    double Factor() const;  // displayed width / bitmap width; 0 without an image
    // Where the whole zoomed image lies in the view; left/top <= 0 when scrolled, centered where
    // the image is smaller than the view.
    TRect ViewImageRect() const;
    TFloatPoint ControlToImage(double x, double y) const;
    TFloatPoint ImageToControl(double x, double y) const;

    // Scroll position: how far the image is scrolled right/down, 0 .. displayed size - view size.
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    // Both clamp to the scrollable range; they return whether the position changed.
    bool SetScroll(int x, int y);
    bool ScrollBy(int dx, int dy) { return SetScroll(scrollX_ + dx, scrollY_ + dy); }
    // Scrolls so the middle of the image is in the middle of the view.
    void Center();

private:
    void Rezoom(TScaleMode mode, float scale);
    void Clamp();

    int viewW_ = 0, viewH_ = 0;
    int imageW_ = 0, imageH_ = 0;
    TScaleMode mode_ = TScaleMode::smScale;
    float scale_ = 1.0f;
    int scrollX_ = 0, scrollY_ = 0;
};

// --- Overlay scroll bars ---------------------------------------------------------------------

inline constexpr int ThumbThickness = 9;
inline constexpr int ThumbMinLength = 27;
// The strip along the right or bottom edge in which a resting pointer keeps the bars shown, and
// in which the wheel scrolls sideways.
inline constexpr int ScrollbarStrip = 11;

struct TScrollbarGeometry {
    bool NeedH = false, NeedV = false;
    int HorzTrack = 0, VertTrack = 0;
    TRect HorzThumb, VertThumb;  // empty when not needed
};
// For the image rectangle r in a view of viewW x viewH.
TScrollbarGeometry ComputeScrollbars(const TRect& r, int viewW, int viewH);
// The scroll position for a thumb dragged to thumbPos on its track: (range - view) * pos /
// (track - len), 0 when the track has no room to move the thumb.
int ThumbToScroll(int thumbPos, int track, int thumbLen, int range, int view);

// --- Checkerboard ----------------------------------------------------------------------------

// The checkerboard's origin for an image edge at v: a scrolled-off edge (v < 0) is reduced modulo
// two squares (period), so the pattern moves with the image.
inline int CheckerOrigin(int v, int period = 16)
{
    return v < 0 ? v % period : v;
}

}  // namespace huebench
