#include "color/color_value.h"

namespace huebench {

TColor32 ToColor32(BgrColor c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

BgrColor ToBgrColor(TColor32 c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace huebench
