#pragma once
// The key codes the global keys work with. They are the Windows virtual-key codes on every desktop,
// so the rules read the same everywhere; each key source maps its own codes to them.
#include <cstdint>

namespace huebench {

using TVirtualKey = std::uint32_t;

inline constexpr TVirtualKey VK_BACK = 0x08;
inline constexpr TVirtualKey VK_TAB = 0x09;
inline constexpr TVirtualKey VK_RETURN = 0x0D;
inline constexpr TVirtualKey VK_SHIFT = 0x10;
inline constexpr TVirtualKey VK_CONTROL = 0x11;
inline constexpr TVirtualKey VK_MENU = 0x12;
inline constexpr TVirtualKey VK_ESCAPE = 0x1B;
inline constexpr TVirtualKey VK_SPACE = 0x20;
inline constexpr TVirtualKey VK_SNAPSHOT = 0x2C;
inline constexpr TVirtualKey VK_INSERT = 0x2D;
inline constexpr TVirtualKey VK_DELETE = 0x2E;
inline constexpr TVirtualKey VK_KEY_0 = 0x30;  // '0'..'9' are 0x30..0x39
inline constexpr TVirtualKey VK_KEY_A = 0x41;  // 'A'..'Z' are 0x41..0x5A
inline constexpr TVirtualKey VK_KEY_C = 0x43;
inline constexpr TVirtualKey VK_LWIN = 0x5B;
inline constexpr TVirtualKey VK_RWIN = 0x5C;
inline constexpr TVirtualKey VK_LSHIFT = 0xA0;
inline constexpr TVirtualKey VK_RSHIFT = 0xA1;
inline constexpr TVirtualKey VK_LCONTROL = 0xA2;
inline constexpr TVirtualKey VK_RCONTROL = 0xA3;
inline constexpr TVirtualKey VK_LMENU = 0xA4;
inline constexpr TVirtualKey VK_RMENU = 0xA5;

}  // namespace huebench
