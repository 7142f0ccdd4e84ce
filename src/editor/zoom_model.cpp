/*
 * Works out how large the image is shown, where it lies in the view and how far it is scrolled.
 * The displayed size is derived on demand from view size, image size, mode and scale, whereas the
 * scroll position is stored, so size changes and zoom commands end in Clamp to bring it back into
 * range. Coordinate conversion starts from the resulting image rectangle, and so do the scroll
 * bars, whose thumb positions can be turned back into scroll positions.
 */
#include "editor/zoom_model.h"

#include <algorithm>
#include <cmath>

namespace huebench {

int NearestInt(double v)
{
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return int(f) + 1;
    if (diff < 0.5)
        return int(f);
    // Exactly half: 2.5 has the even floor 2 and gives 2, 3.5 has the odd floor 3 and gives 4.
    return std::fmod(f, 2.0) == 0 ? int(f) : int(f) + 1;
}

float NextZoomIn(double f)
{
    // Strictly greater, so a scale that is itself a step moves on to the next one instead of
    // finding itself.
    for (float step : ZoomSteps)
        if (step > f)
            return step;
    return float(f);
}

float NextZoomOut(double f)
{
    for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it)
        if (*it < f)
            return *it;
    return float(f);
}

void TZoomModel::SetViewSize(int width, int height)
{
    viewW_ = std::max(width, 0);
    viewH_ = std::max(height, 0);
    Clamp();
}

void TZoomModel::SetImageSize(int width, int height)
{
    imageW_ = std::max(width, 0);
    imageH_ = std::max(height, 0);
    Clamp();
}

int TZoomModel::DisplayedWidth() const
{
    if (imageW_ == 0 || imageH_ == 0)
        return 0;
    if (mode_ == TScaleMode::smBestFit) {
        // Best fit only reduces; an image that already fits keeps its own size.
        if (imageW_ <= viewW_ && imageH_ <= viewH_)
            return imageW_;
        const double rx = double(viewW_) / imageW_, ry = double(viewH_) / imageH_;
        // The side with the smaller ratio fills the view and the other follows it. A 1000 x 500
        // image in a 400 x 300 view has ratios 0.4 and 0.6, so it is shown 400 wide and 500 * 0.4
        // = 200 high.
        return std::max(1, rx >= ry ? NearestInt(imageW_ * ry) : viewW_);
    }
    return std::max(1, NearestInt(imageW_ * double(scale_)));
}

int TZoomModel::DisplayedHeight() const
{
    if (imageW_ == 0 || imageH_ == 0)
        return 0;
    if (mode_ == TScaleMode::smBestFit) {
        if (imageW_ <= viewW_ && imageH_ <= viewH_)
            return imageH_;
        const double rx = double(viewW_) / imageW_, ry = double(viewH_) / imageH_;
        return std::max(1, rx >= ry ? viewH_ : NearestInt(imageH_ * rx));
    }
    return std::max(1, NearestInt(imageH_ * double(scale_)));
}

double TZoomModel::Factor() const
{
    return imageW_ == 0 ? 0.0 : double(DisplayedWidth()) / imageW_;
}

TRect TZoomModel::ViewImageRect() const
{
    const int iw = DisplayedWidth(), ih = DisplayedHeight();
    const int left = iw <= viewW_ ? (viewW_ - iw) / 2 : -scrollX_;
    const int top = ih <= viewH_ ? (viewH_ - ih) / 2 : -scrollY_;
    return {left, top, left + iw, top + ih};
}

TFloatPoint TZoomModel::ControlToImage(double x, double y) const
{
    const TRect r = ViewImageRect();
    if (imageW_ == 0 || r.Width() == 0)
        return {x - r.Left, y - r.Top};
    // The horizontal factor serves both axes, here and in ImageToControl, so the two stay inverses
    // of each other.
    const double s = double(r.Width()) / imageW_;
    return {(x - r.Left) / s, (y - r.Top) / s};
}

TFloatPoint TZoomModel::ImageToControl(double x, double y) const
{
    const TRect r = ViewImageRect();
    const double s = imageW_ == 0 ? 1.0 : double(r.Width()) / imageW_;
    return {r.Left + x * s, r.Top + y * s};
}

bool TZoomModel::SetScroll(int x, int y)
{
    const int oldX = scrollX_, oldY = scrollY_;
    scrollX_ = x;
    scrollY_ = y;
    Clamp();
    return scrollX_ != oldX || scrollY_ != oldY;
}

void TZoomModel::Clamp()
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; an
    // image that fits gets scroll 0.
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, DisplayedWidth() - viewW_));
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, DisplayedHeight() - viewH_));
}

void TZoomModel::Center()
{
    scrollX_ = std::max(0, DisplayedWidth() - viewW_) / 2;
    scrollY_ = std::max(0, DisplayedHeight() - viewH_) / 2;
}

// The middle point must be taken before mode and scale change, since ControlToImage depends on
// both. With a 400 wide view on a 1000 wide image at scale 1 and scroll 300, the middle is image x
// 500; at scale 2 the scroll becomes 500 * 2 - 200 = 800. Near an edge Clamp wins and the point
// shifts.
void TZoomModel::Rezoom(TScaleMode mode, float scale)
{
    // Keep the image point under the middle of the view where it is.
    const TFloatPoint mid = ControlToImage(viewW_ / 2.0, viewH_ / 2.0);
    mode_ = mode;
    scale_ = scale;
    const double s = Factor();
    scrollX_ = NearestInt(mid.X * s - viewW_ / 2.0);
    scrollY_ = NearestInt(mid.Y * s - viewH_ / 2.0);
    Clamp();
}

bool TZoomModel::ZoomIn()
{
    const double f = mode_ == TScaleMode::smBestFit ? Factor() : double(scale_);
    const float next = NextZoomIn(f);
    // Compared before Rezoom overwrites both fields. Leaving best fit counts as a change even if
    // the factor stays the same.
    const bool changed = mode_ != TScaleMode::smScale || next != scale_;
    Rezoom(TScaleMode::smScale, next);
    return changed;
}

bool TZoomModel::ZoomOut()
{
    const double f = mode_ == TScaleMode::smBestFit ? Factor() : double(scale_);
    const float next = NextZoomOut(f);
    const bool changed = mode_ != TScaleMode::smScale || next != scale_;
    Rezoom(TScaleMode::smScale, next);
    return changed;
}

bool TZoomModel::ActualSize()
{
    if (mode_ == TScaleMode::smScale && scale_ == 1.0f)
        return false;
    Rezoom(TScaleMode::smScale, 1.0f);
    return true;
}

bool TZoomModel::BestFit()
{
    if (mode_ == TScaleMode::smBestFit)
        return false;
    Rezoom(TScaleMode::smBestFit, scale_);
    return true;
}

TScrollbarGeometry ComputeScrollbars(const TRect& r, int viewW, int viewH)
{
    TScrollbarGeometry g;
    const int iw = r.Width(), ih = r.Height();
    g.NeedH = iw > viewW;
    g.NeedV = ih > viewH;
    if (g.NeedH) {
        // With both bars present each track stops short of the corner, where the thumbs would
        // otherwise overlap.
        const int track = viewW - (g.NeedV ? ThumbThickness : 0);
        const int len = std::max(ThumbMinLength, NearestInt(double(track) * track / iw));
        // Both differences are negative and cancel out. For an image 1600 wide at Left -600 in a
        // 400 wide view without a vertical bar, the thumb is 400 * 400 / 1600 = 100 long and sits
        // at 300 * -600 / -1200 = 150.
        const int pos = NearestInt(double(track - len) * r.Left / double(viewW - iw));
        g.HorzTrack = track;
        g.HorzThumb = {pos, viewH - ThumbThickness, pos + len, viewH};
    }
    if (g.NeedV) {
        const int track = viewH - (g.NeedH ? ThumbThickness : 0);
        const int len = std::max(ThumbMinLength, NearestInt(double(track) * track / ih));
        const int pos = NearestInt(double(track - len) * r.Top / double(viewH - ih));
        g.VertTrack = track;
        g.VertThumb = {viewW - ThumbThickness, pos, viewW, pos + len};
    }
    return g;
}

// Inverse of the thumb position in ComputeScrollbars: thumb 150 of length 100 on a track of 400
// gives 1200 * 150 / 300 = 600. The result is not limited to the scroll range; SetScroll does
// that.
int ThumbToScroll(int thumbPos, int track, int thumbLen, int range, int view)
{
    if (track - thumbLen <= 0)
        return 0;
    return NearestInt(double(range - view) * thumbPos / double(track - thumbLen));
}

}  // namespace huebench
