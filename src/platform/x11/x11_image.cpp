/*
 * Converts an X image to opaque 32-bit pixels row by row, choosing one of three ways per image: a
 * straight word copy for the common layout, channel masks for other true-color images, and a
 * colormap query for the rest.
 */
#include "platform/x11/x11_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <bit>
#include <cstdint>

namespace huebench {

namespace {

// A channel under a visual's mask, scaled to 8 bits.
TColor32 Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    const unsigned long v = (pixel & mask) >> shift;
    // Adding half of max rounds to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132.
    return TColor32(max == 255 ? v : (v * 255 + max / 2) / max);
}

}  // namespace

void CopyXImage(_XDisplay* display, _XImage* image, TBitmap32& out, int left, int top)
{
    const bool trueColor = image->red_mask && image->green_mask && image->blue_mask;
    const bool fast = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < image->height; ++y) {
        // Nothing is clipped here, so the caller must size out to hold the whole image at (left,
        // top).
        TColor32* row = out.ScanLine(top + y) + left;
        if (fast) {
            const auto* in =
                reinterpret_cast<const std::uint32_t*>(image->data + std::size_t(y) * image->bytes_per_line);
            // The image's top byte carries no colour, so alpha is set by force.
            for (int x = 0; x < image->width; ++x)
                row[x] = in[x] | 0xFF000000;
            continue;
        }
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            if (trueColor) {
                row[x] = 0xFF000000 | (Channel(p, image->red_mask) << 16) |
                         (Channel(p, image->green_mask) << 8) | Channel(p, image->blue_mask);
            } else {
                XColor xc{};
                xc.pixel = p;
                // Each pixel costs a round trip to the server; the 16-bit channels returned keep
                // their high byte.
                XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &xc);
                row[x] = 0xFF000000 | (TColor32(xc.red >> 8) << 16) | (TColor32(xc.green >> 8) << 8) |
                         TColor32(xc.blue >> 8);
            }
        }
    }
}

}  // namespace huebench
