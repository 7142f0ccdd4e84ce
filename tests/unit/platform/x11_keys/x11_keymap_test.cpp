// X11 keysyms as the global keys see them, and the modifier states PrintScreen is grabbed under.
#include "platform/x11/x11_keymap.h"

#include <algorithm>
#include <gtest/gtest.h>
// X's headers define names such as None that the test framework uses: they come last.
#include <X11/X.h>
#include <X11/keysym.h>

using namespace huebench;

TEST(X11Keymap, KeysTheHookDecidesOnMapToTheirVirtualKeys)
{
    const std::vector<std::pair<unsigned long, TVirtualKey>> cases = {
        {XK_Print, VK_SNAPSHOT},
        {XK_c, VK_KEY_C},
        {XK_C, VK_KEY_C},
        {XK_Insert, VK_INSERT},
        {XK_Control_L, VK_LCONTROL},
        {XK_Control_R, VK_RCONTROL},
        {XK_Alt_L, VK_LMENU},
        {XK_Alt_R, VK_RMENU},
        {XK_ISO_Level3_Shift, VK_RMENU},
        {XK_a, 0x41},
        {XK_z, 0x5A},
        {XK_0, 0x30},
        {XK_Shift_L, VK_LSHIFT},
        {XK_F13, 0},
        {XK_KP_Insert, 0},
    };
    for (const auto& [keysym, vk] : cases)
        EXPECT_EQ(VirtualKeyFromKeysym(keysym), vk) << std::hex << keysym;
}

TEST(X11Keymap, PrintIsGrabbedUnderEveryLockStateWithAndWithoutAlt)
{
    std::vector<unsigned> sets = PrintGrabModifiers(Mod2Mask, Mod1Mask);
    std::sort(sets.begin(), sets.end());
    std::vector<unsigned> expected;
    for (unsigned alt : {0u, unsigned(Mod1Mask)})
        for (unsigned lock : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
            expected.push_back(alt | lock);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sets, expected);

    // A keyboard without NumLock: each state once.
    EXPECT_EQ(PrintGrabModifiers(0, Mod1Mask).size(), 4u);
}
