#pragma once
// The editing commands as one small API, so the editor's toolbar and huebench-cli apply the same
// rules: crop, trim by one of three backgrounds, resize (with the Resize dialog's percentage
// rounding and its size guard), rotation and the two flips.
#include "imaging/bitmap32.h"
#include "imaging/operations.h"
#include "imaging/resample.h"

#include <stdexcept>

namespace huebench {

enum class TEditKind { Crop, Trim, Resize, Rotate, FlipHorz, FlipVert };

struct TEditOperation {
    TEditKind Kind = TEditKind::Rotate;
    TRect Rect;                               // Crop: the kept rectangle in image pixels
    TTrimMode Trim = TTrimMode::Transparent;  // Trim: which background goes
    int Width = 0, Height = 0;                // Resize: the new size
    const TKernelInfo* Kernel = nullptr;      // Resize: nullptr means Lanczos

    static TEditOperation Crop(const TRect& r)
    {
        TEditOperation op;
        op.Kind = TEditKind::Crop;
        op.Rect = r;
        return op;
    }
    static TEditOperation TrimBy(TTrimMode mode)
    {
        TEditOperation op;
        op.Kind = TEditKind::Trim;
        op.Trim = mode;
        return op;
    }
    static TEditOperation Resize(int width, int height, const TKernelInfo* kernel = nullptr)
    {
        TEditOperation op;
        op.Kind = TEditKind::Resize;
        op.Width = width;
        op.Height = height;
        op.Kernel = kernel;
        return op;
    }
    // Rotate, FlipHorz or FlipVert.
    static TEditOperation Simple(TEditKind kind)
    {
        TEditOperation op;
        op.Kind = kind;
        return op;
    }
};

// A request the operation refuses (a size below one pixel or above the pixel budget).
struct TEditError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// One side given in percent, as the Resize dialog turns it into pixels: nearest(side x percent /
// 100), halves to even. Results beyond any possible image are capped, so they still compare.
long long PercentOfSide(int side, double percent);

enum class TSizeCheck { Ok, BelowOnePixel, TooLarge };
// Whether a resize to width x height may run: at least one pixel each way and within the pixel
// budget.
TSizeCheck CheckNewSize(long long width, long long height);

// Applies op to bmp. Returns false, leaving bmp as it was, when the command stops without a
// change of its own: a crop rectangle that is empty once clipped to the image, a trim of an image
// that is background only, a resize to the current size. Any other run returns true, also when
// the pixels happen to come out the same (a flip of a one-pixel column). Throws TEditError for a
// size CheckNewSize refuses and std::bad_alloc when memory runs out; the new pixels are built
// aside first, so bmp is untouched then. Draw mode and master alpha are kept.
bool ApplyEdit(TBitmap32& bmp, const TEditOperation& op);

// As ApplyEdit for a crop, trim or resize, but src stays as it is and the result goes to out (so a
// caller can keep the old pixels without copying them). False, with out untouched, when the
// command stops without a change. Throws std::logic_error for rotations and flips, which work in
// place.
bool ApplyEditInto(const TBitmap32& src, const TEditOperation& op, TBitmap32& out);

// Rotations and flips undo without the old pixels.
constexpr bool IsReversibleEdit(TEditKind kind)
{
    return kind == TEditKind::Rotate || kind == TEditKind::FlipHorz || kind == TEditKind::FlipVert;
}
// Undoes a reversible operation in place (a counter-clockwise turn for a rotation, the same flip
// again for a flip). Throws std::logic_error for the others.
void RevertEdit(TBitmap32& bmp, const TEditOperation& op);

}  // namespace huebench
