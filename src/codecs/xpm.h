#pragma once
// XPM, the one format still read through Qt's image I/O: no maintained library reads it, and
// Qt's reader knows the X11 colour names. The file's colour table tells whether it has
// transparency ("None"), since that is what counts and not the decoded pixels.
#include "codecs/image_record.h"

#include <cstdint>
#include <span>

namespace huebench {

bool SniffXpm(std::span<const std::uint8_t> data);
// Through Qt (xpm_qt.cpp), in the library the program links. huebench-cli has the pure part of
// the library only and defines this itself, loading its Qt half when an XPM file turns up.
bool DecodeXpm(std::span<const std::uint8_t> data, TImageRecord& out);

}  // namespace huebench
