#pragma once
// Images on the Windows clipboard: the standard bitmap formats for every program, and the
// program's own registered format "Huebench Alpha Bitmap" (the 32-bit top-down BMP stream with
// straight alpha) when the image has transparency, so a paste in the program gets every alpha
// byte back exactly.
#include "imaging/bitmap32.h"

#include <windows.h>

#include <optional>

namespace huebench {

inline constexpr const wchar_t* kAlphaBitmapFormatName = L"Huebench Alpha Bitmap";

// The registered format's id, the same in every program of the session (0 when refused).
UINT AlphaBitmapFormat();

// Empties the clipboard and puts the image there: an opaque image as a 24-bit CF_DIB; an image
// with transparency as a 32-bit CF_DIBV5 with its alpha mask and, beside it, in the own format.
// The system offers the other bitmap formats from these. owner: the window that owns the
// clipboard (may be null). False when the clipboard could not be opened or written.
bool PutImageOnClipboard(HWND owner, const TBitmap32& image, bool hasAlpha);

struct TClipboardImage {
    TBitmap32 Image;
    bool HasAlpha = false;
};

// True when a paste would find a picture: the own format or any bitmap format.
bool ClipboardHasImage();

// The clipboard's picture: the own format with its alpha when present, else the bitmap taken as
// opaque (alpha 255 everywhere). Nothing when there is no picture or it cannot be read.
std::optional<TClipboardImage> ImageFromClipboard(HWND owner);

}  // namespace huebench
