/*
 * Translates keysyms to virtual-key codes, by offset for letters and digits and by a switch for
 * the rest, and builds the distinct modifier masks for grabbing Print. Neither function keeps
 * state or needs an X connection.
 */
#include "platform/x11/x11_keymap.h"

#include <X11/X.h>
#include <X11/keysym.h>
#include <algorithm>

namespace huebench {

TVirtualKey VirtualKeyFromKeysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return VK_KEY_A + TVirtualKey(keysym - XK_a);
    // Both cases of a letter are the same physical key, so they share one code.
    if (keysym >= XK_A && keysym <= XK_Z)
        return VK_KEY_A + TVirtualKey(keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9)
        return VK_KEY_0 + TVirtualKey(keysym - XK_0);
    switch (keysym) {
    case XK_Print:
        return VK_SNAPSHOT;
    case XK_Insert:
        return VK_INSERT;
    case XK_Delete:
        return VK_DELETE;
    case XK_Control_L:
        return VK_LCONTROL;
    case XK_Control_R:
        return VK_RCONTROL;
    case XK_Alt_L:
    case XK_Meta_L:
        return VK_LMENU;
    case XK_Alt_R:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift:  // AltGr
        return VK_RMENU;
    case XK_Shift_L:
        return VK_LSHIFT;
    case XK_Shift_R:
        return VK_RSHIFT;
    case XK_Super_L:
        return VK_LWIN;
    case XK_Super_R:
        return VK_RWIN;
    case XK_Escape:
        return VK_ESCAPE;
    case XK_Return:
        return VK_RETURN;
    case XK_Tab:
        return VK_TAB;
    case XK_BackSpace:
        return VK_BACK;
    case XK_space:
        return VK_SPACE;
    default:
        return 0;
    }
}

std::vector<unsigned> PrintGrabModifiers(unsigned numLockMask, unsigned altMask)
{
    std::vector<unsigned> sets;
    // With LockMask 0x2, NumLock 0x10 and Alt 0x8 this yields 0, 0x2, 0x10, 0x12, then the same
    // four with 0x8 added. An altMask of 0 repeats the first four, and the search below drops the
    // repeats.
    for (unsigned alt : {0u, altMask})
        for (unsigned lock : {0u, unsigned(LockMask), numLockMask, unsigned(LockMask) | numLockMask})
            if (std::find(sets.begin(), sets.end(), lock | alt) == sets.end())
                sets.push_back(lock | alt);
    return sets;
}

}  // namespace huebench
