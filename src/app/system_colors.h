#pragma once
#include "color/color_value.h"

#include <cstdint>

namespace huebench {

// While it exists, color references such as clBtnFace (system color indices) resolve to the
// desktop's current palette instead of the built-in table of common defaults. The main window owns
// one for its lifetime.
class TSystemColors {
public:
    TSystemColors();
    ~TSystemColors();
    TSystemColors(const TSystemColors&) = delete;
    TSystemColors& operator=(const TSystemColors&) = delete;

    // The desktop's color for a system color index.
    static BgrColor Color(std::uint8_t index);

private:
    SystemColorProvider previous_;
};

}  // namespace huebench
