#pragma once
// Pixels of an image read from the X server, as the program's 32-bit pixels.
#include "imaging/bitmap32.h"

// Xlib's types by their struct names, so that this header can stand anywhere among Qt's.
struct _XDisplay;
struct _XImage;

namespace huebench {

// Copies image (read from the default screen's root window) into out at (left, top), opaque.
// True-color visuals go by their channel masks (8-bit channels straight, others scaled with
// rounding); palette visuals ask the default colormap.
void CopyXImage(_XDisplay* display, _XImage* image, TBitmap32& out, int left, int top);

}  // namespace huebench
