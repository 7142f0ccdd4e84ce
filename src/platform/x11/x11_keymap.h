#pragma once
// X11 keys in the terms of the global keys: keysyms mapped to Windows virtual-key codes, and the
// modifier sets under which PrintScreen is grabbed. Pure functions over X's numbers.
#include "platform/virtual_keys.h"

#include <vector>

namespace huebench {

// The virtual-key code of a keysym; 0 for keys the global keys have no use for.
TVirtualKey VirtualKeyFromKeysym(unsigned long keysym);

// A passive grab matches the modifier state exactly, so Print is grabbed once for every state
// the lock keys can add: {none, CapsLock, NumLock, both} x {none, Alt}. A NumLock of mask 0 (not
// on the keyboard) gives each set only once.
std::vector<unsigned> PrintGrabModifiers(unsigned numLockMask, unsigned altMask);

}  // namespace huebench
