#pragma once

namespace huebench {

// Makes color references such as clBtnFace (system color indices) resolve to the desktop's
// current palette instead of the built-in table of common defaults.
void InstallDesktopSystemColors();

}  // namespace huebench
