/*
 * Runs the edit commands on a bitmap and undoes those that need no saved pixels. ApplyEdit is the
 * entry for all kinds: it turns and flips in place, and hands crop, trim and resize to
 * ApplyEditInto, which builds a new bitmap from an unchanged source. A false result means nothing
 * was changed, and refused sizes are reported by exceptions before any pixels are computed.
 */
#include "imaging/edit_operations.h"

#include "imaging/pixel_budget.h"

#include <algorithm>
#include <cmath>

namespace huebench {

long long PercentOfSide(int side, double percent)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double v = std::nearbyint(double(side) * percent / 100.0);
    // The negated comparison sends NaN here too, and it must come before the cast, which is
    // undefined for values long long cannot hold.
    if (!(v < 1e12))
        return 1000000000000LL;
    // A negative percentage gives 0, which CheckNewSize then reports as below one pixel. Half of 5
    // gives 2 and half of 7 gives 4.
    return v < 0 ? 0 : (long long)v;
}

TSizeCheck CheckNewSize(long long width, long long height)
{
    // Must come first: a negative side converted to unsigned would look enormous and be reported
    // as too large.
    if (width < 1 || height < 1)
        return TSizeCheck::BelowOnePixel;
    if (!PixelBudgetAllows(std::uint64_t(width), std::uint64_t(height)))
        return TSizeCheck::TooLarge;
    return TSizeCheck::Ok;
}

bool ApplyEditInto(const TBitmap32& src, const TEditOperation& op, TBitmap32& out)
{
    switch (op.Kind) {
    case TEditKind::Crop: {
        // A selection can reach past the image (made before a resize that shrank it): keep only
        // what lies inside.
        const TRect r{std::max(op.Rect.Left, 0), std::max(op.Rect.Top, 0),
                      std::min(op.Rect.Right, src.Width()), std::min(op.Rect.Bottom, src.Height())};
        if (r.IsEmpty())
            return false;
        out = CropBitmap(src, r);
        return true;
    }
    case TEditKind::Trim: {
        const TRect r = GetContentBounds(src, TrimBackground(src, op.Trim));
        // Empty bounds mean that no pixel differs from the chosen background.
        if (r.IsEmpty())
            return false;
        out = CropBitmap(src, r);
        return true;
    }
    case TEditKind::Resize: {
        // The size is judged before the comparison with src, so a bad size throws even where the
        // resize would change nothing.
        switch (CheckNewSize(op.Width, op.Height)) {
        case TSizeCheck::BelowOnePixel:
            throw TEditError("the new size is smaller than 1 pixel");
        case TSizeCheck::TooLarge:
            throw TEditError("the new size is too large");
        case TSizeCheck::Ok:
            break;
        }
        if (op.Width == src.Width() && op.Height == src.Height())
            return false;
        if (src.Empty())
            throw TEditError("there is no image to resize");
        // The result of FindKernel is dereferenced unchecked, so a kernel named Lanczos must stay
        // registered.
        const TKernelInfo& kernel = op.Kernel ? *op.Kernel : *FindKernel("Lanczos");
        TBitmap32 resized = Resample(src, op.Width, op.Height, kernel);
        // The settings are copied before the result moves to out, so a failure in Resample leaves
        // out as it was.
        resized.DrawMode = src.DrawMode;
        resized.MasterAlpha = src.MasterAlpha;
        out = std::move(resized);
        return true;
    }
    case TEditKind::Rotate:
    case TEditKind::FlipHorz:
    case TEditKind::FlipVert:
        break;
    }
    // TEditError also derives from std::logic_error, so a caller that tells the two apart has to
    // catch TEditError first.
    throw std::logic_error("rotations and flips work in place");
}

bool ApplyEdit(TBitmap32& bmp, const TEditOperation& op)
{
    switch (op.Kind) {
    case TEditKind::Crop:
    case TEditKind::Trim:
    case TEditKind::Resize: {
        // The result is built aside and moved in only on success; when ApplyEditInto throws or
        // returns false, bmp still holds its old pixels.
        TBitmap32 result;
        if (!ApplyEditInto(bmp, op, result))
            return false;
        bmp = std::move(result);
        return true;
    }
    case TEditKind::Rotate:
        Rotate90(bmp);
        return true;
    case TEditKind::FlipHorz:
        FlipHorz(bmp);
        return true;
    case TEditKind::FlipVert:
        FlipVert(bmp);
        return true;
    }
    return false;
}

void RevertEdit(TBitmap32& bmp, const TEditOperation& op)
{
    switch (op.Kind) {
    case TEditKind::Rotate:
        // ApplyEdit turns by 90 degrees, so one turn the other way restores the image; a flip is
        // its own inverse.
        Rotate90CounterClockwise(bmp);
        return;
    case TEditKind::FlipHorz:
        FlipHorz(bmp);
        return;
    case TEditKind::FlipVert:
        FlipVert(bmp);
        return;
    default:
        throw std::logic_error("only rotations and flips are undone without their old pixels");
    }
}

}  // namespace huebench
