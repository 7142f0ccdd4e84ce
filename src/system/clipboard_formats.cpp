/*
 * Holds the clipboard rules that need no Qt: which offered type a paste prefers and which whole
 * pixels a selection covers.
 */
#include "system/clipboard_formats.h"

#include <algorithm>
#include <cmath>

namespace huebench {

TPasteSource ChoosePasteSource(const std::vector<std::string>& offered,
                               const std::function<bool(const std::string&)>& canReadImage)
{
    auto has = [&](const char* mime) {
        return std::find(offered.begin(), offered.end(), mime) != offered.end();
    };
    if (has(kAlphaBitmapMime))
        return TPasteSource::AlphaBitmap;
    if (has(kPngMime))
        return TPasteSource::Png;
    // The order of the offers does not matter for the two types above, only their presence. A null
    // canReadImage accepts nothing further.
    for (const std::string& m : offered)
        if (canReadImage && canReadImage(m))
            return TPasteSource::AnyImage;
    return TPasteSource::None;
}

namespace {
int RoundHalfEven(double v)
{
    const double r = std::round(v);
    // std::round takes halves away from zero; step back to the even neighbour.
    if (std::fabs(v - std::trunc(v)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        return int(r - std::copysign(1.0, v));
    return int(r);
}
}  // namespace

TPixelRect SelectionCopyRect(double left, double top, double right, double bottom)
{
    // Written as negated comparisons so that a NaN edge also gives the empty rectangle.
    if (!(right > left) || !(bottom > top))
        return {};
    TPixelRect r{RoundHalfEven(left), RoundHalfEven(top), RoundHalfEven(right), RoundHalfEven(bottom)};
    return r.IsEmpty() ? TPixelRect{} : r;
}

}  // namespace huebench
