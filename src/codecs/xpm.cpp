/*
 * Recognises XPM data by its opening C comment, after skipping at most 64 leading spaces, tabs and
 * line breaks.
 */
#include "codecs/xpm.h"

#include "codecs/fmt_reader.h"

#include <algorithm>

namespace huebench {

bool SniffXpm(std::span<const std::uint8_t> data)
{
    std::size_t i = 0;
    while (i < data.size() && i < 64 &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return fmt::StartsWith(data.subspan(std::min(i, data.size())), "/* XPM */", 9);
}

}  // namespace huebench
