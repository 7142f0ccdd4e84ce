#pragma once
// Draws the image view's back buffer: the background, the checkerboard under a transparent image
// and the visible part of the image, resampled straight from the document's bitmap. The work
// follows the size of the view, not of the image: only visible pixels are computed, a reduced
// image is sampled with a bounded number of taps per pixel, and no copy of the image is made.
#include "imaging/bitmap32.h"

#include <cstdint>

namespace huebench {

inline constexpr TColor32 ViewBackground = 0xFF999999;
inline constexpr TColor32 CheckerGray = 0xFFCFCFCF;
inline constexpr TColor32 CheckerWhite = 0xFFFFFFFF;

struct TViewRenderParams {
    TRect ImageRect;        // where the whole zoomed image lies, in buffer pixels
    bool Blended = false;   // transparent image: blended over the checkerboard
    int CheckerSquare = 8;  // side of a checkerboard square in buffer pixels
    TColor32 Background = ViewBackground;
    int Threads = 0;    // 0: as many as pay off (at most two)
    bool Draft = true;  // reduce by averaging; false: nearest-neighbour at every zoom
    TRect Clip;         // only this part of the buffer is drawn; empty: all of it
};

// Buffer pixels come out opaque. Reduced images (image rect narrower than the bitmap) are drawn
// with an area average over each buffer pixel's footprint, exact down to a half (fine lines of text
// turn to an even gray, no moiré) and sampled on an even grid of 2 x 2 points below; enlarged ones with
// nearest-neighbour sampling whose pixel edges fall on whole buffer pixels.
void RenderImageView(TBitmap32& buffer, const TBitmap32& image, const TViewRenderParams& params);

// The image as last drawn for the view, so that painting the layers over it (the selection being
// drawn, the thumbs) costs a copy and no resampling, and a scroll draws only the strips it uncovers.
// The cache is the size of the view, whatever the size of the image.
class TImageLayerCache {
public:
    // imageVersion changes whenever the pixels (or their draw mode) do.
    const TBitmap32& Render(const TBitmap32& image, std::uint64_t imageVersion, int width, int height,
                            const TViewRenderParams& params);
    void Invalidate() { valid_ = false; }

private:
    TBitmap32 layer_;
    TViewRenderParams last_;
    std::uint64_t version_ = 0;
    bool valid_ = false;
};

}  // namespace huebench
