#pragma once
// The pictures built into the program, registered by name at start-up ("button-open",
// "map-hue", "cursor-pipette", "trayicon-16", ...). Names are lower case with hyphens; the type is
// "PNG", "CUR" or "ICO" and the bytes are the complete file.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/bitmap32.h"

class QCursor;
class QIcon;
class QImage;

namespace huebench {

struct TEmbeddedImage {
    std::string_view Name;
    std::string_view Type;  // "PNG", "CUR" or "ICO"
    std::span<const unsigned char> Bytes;
};

// An unregistered name; the program never asks for one.
class EResourceNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Registered bytes that do not decode.
class EResourceInvalid : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const std::vector<TEmbeddedImage>& EmbeddedImages();
const TEmbeddedImage* FindEmbeddedImage(std::string_view name);  // null when not registered
// Throws EResourceNotFound.
const TEmbeddedImage& EmbeddedImage(std::string_view name);

// Fills the bitmap from the PNG resource of that name: size set to the image's, pixels
// $AARRGGBB row for row, palette and RGB images opaque. DrawMode and MasterAlpha are kept.
void LoadResourcePng(TBitmap32& bitmap, std::string_view name);

// The platform's picture classes: a PNG as an image, a cursor with the hot spot of its file, an icon.
QImage LoadResourceImage(std::string_view name);
QCursor LoadResourceCursor(std::string_view name);
QIcon LoadResourceIcon(std::string_view name);

// One-image cursor (.cur) or icon (.ico) file: the image and, for cursors, the hot spot.
struct TIconFileImage {
    int Width = 0, Height = 0;
    int HotX = 0, HotY = 0;
    int BitCount = 0;                // bits per pixel of the stored image (PNG-compressed: 32)
    std::vector<TColor32> Pixels;    // $AARRGGBB, top row first
};
// Reads the first image of an .ico or .cur file; throws EResourceInvalid on malformed data.
TIconFileImage DecodeIconFile(std::span<const unsigned char> bytes);

}  // namespace huebench
