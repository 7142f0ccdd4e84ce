#pragma once
// Which of the clipboard's offers a paste takes, and what a copy offers. Pure rules; the Qt side
// reads and writes the data.
#include <functional>
#include <string>
#include <vector>

namespace huebench {

// The program's own format: the 32-bit top-down BMP stream with straight (not premultiplied) alpha.
inline constexpr const char* kAlphaBitmapMime = "application/x-huebench-alpha-bitmap";
inline constexpr const char* kPngMime = "image/png";

enum class TPasteSource {
    None,         // nothing pasteable
    AlphaBitmap,  // our own format: every pixel with its alpha
    Png,          // PNG keeps the alpha that other programs put there
    AnyImage,     // any other picture the image reader understands, taken as opaque
};

// The preferred source among the offered MIME types; canReadImage tells whether a further offered
// type is a picture the program can read.
TPasteSource ChoosePasteSource(const std::vector<std::string>& offered,
                               const std::function<bool(const std::string&)>& canReadImage);

// The whole-pixel rectangle a copy of a selection takes: the edges rounded to the nearest pixel,
// halves to even. Empty when the selection has no width or height.
struct TPixelRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};
TPixelRect SelectionCopyRect(double left, double top, double right, double bottom);

}  // namespace huebench
