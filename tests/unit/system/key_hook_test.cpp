// The global keys' decisions, fed with the key events a desktop would report.
#include "system/key_hook.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace huebench;

namespace {

// Feeds key-down and key-up events to TKeyHookState and checks three things: the returned flag,
// where true means the key is swallowed, the actions it calls, and the state it leaves. THook
// joins a fresh state, options that are both on, and this recorder, which answers the state's
// questions from plain flags and logs the actions. The events of one THook share its state, so the
// order of Down and Up calls decides the outcome.
struct TRecorder : TKeyHookActions {
    bool busy = false;
    bool mainActive = false;
    bool clipboardIsColor = true;
    std::vector<bool> captures;  // FullScreen of each capture
    int colorReads = 0;
    bool IsCaptureBusy() const override { return busy; }
    bool IsMainWindowActive() const override { return mainActive; }
    int areas = 0;
    void CaptureScreen(bool FullScreen) override { captures.push_back(FullScreen); }
    void CaptureArea() override { ++areas; }
    bool TakeClipboardColor() override
    {
        ++colorReads;
        return clipboardIsColor;
    }
};

struct THook {
    TKeyHookState state;
    TKeyHookOptions options{true, true};
    TRecorder actions;
    bool Down(TVirtualKey vk) { return state.KeyEvent(TKeyMessage::KeyDown, vk, options, actions); }
    bool Up(TVirtualKey vk) { return state.KeyEvent(TKeyMessage::KeyUp, vk, options, actions); }
};

}  // namespace

TEST(KeyHook, PrintScreenCapturesOncePerPressAndIsAlwaysSwallowed)
{
    THook h;
    EXPECT_TRUE(h.Down(VK_SNAPSHOT));
    EXPECT_TRUE(h.Down(VK_SNAPSHOT));  // auto-repeat
    EXPECT_TRUE(h.Down(VK_SNAPSHOT));
    EXPECT_FALSE(h.Up(VK_SNAPSHOT));  // key-ups always pass
    // Three downs with no up between them are one held press, so only the first one captures.
    EXPECT_EQ(h.actions.captures, std::vector<bool>{true});

    // The key was released above, so this is a new press: busy stops the capture, yet the key is
    // still swallowed.
    h.actions.busy = true;  // the earlier capture is not handed over yet
    EXPECT_TRUE(h.Down(VK_SNAPSHOT));
    h.Up(VK_SNAPSHOT);
    EXPECT_EQ(h.actions.captures.size(), 1u);
}

TEST(KeyHook, AltPrintScreenCapturesTheWindowWithEitherAlt)
{
    // Covers the left, the right and the side-neutral code, each with a fresh hook so that no key
    // stays held from the round before.
    for (TVirtualKey alt : {VK_LMENU, VK_RMENU, VK_MENU}) {
        THook h;
        h.Down(alt);
        EXPECT_TRUE(h.Down(VK_SNAPSHOT));
        h.Up(VK_SNAPSHOT);
        h.Up(alt);
        // With Alt up again the same state returns to the full screen, which gives false, then
        // true.
        EXPECT_TRUE(h.Down(VK_SNAPSHOT));
        EXPECT_EQ(h.actions.captures, (std::vector<bool>{false, true})) << alt;
    }
}

TEST(KeyHook, ShiftPrintScreenCapturesAnAreaUnlessAltIsHeldToo)
{
    for (TVirtualKey shift : {VK_LSHIFT, VK_RSHIFT, VK_SHIFT}) {
        THook h;
        h.Down(shift);
        EXPECT_TRUE(h.Down(VK_SNAPSHOT));
        h.Up(VK_SNAPSHOT);
        EXPECT_EQ(h.actions.areas, 1);
        EXPECT_TRUE(h.actions.captures.empty());
        // Shift is still down, so both modifiers are held at the next press: areas stays 1 and the
        // new capture is false.
        h.Down(VK_LMENU);  // Alt+Shift+PrintScreen stays the window capture
        h.Down(VK_SNAPSHOT);
        EXPECT_EQ(h.actions.areas, 1);
        EXPECT_EQ(h.actions.captures, std::vector<bool>{false});
    }
}

TEST(KeyHook, PrintScreenPassesWhenNotHandledAndNeverCountsAsCopy)
{
    THook h;
    h.options.HandlePrintScreen = false;
    // Ctrl is held so that the press would show in CopyPressCount if PrintScreen were taken for a
    // copy key.
    h.Down(VK_LCONTROL);
    EXPECT_FALSE(h.Down(VK_SNAPSHOT));
    EXPECT_TRUE(h.actions.captures.empty());
    EXPECT_EQ(h.state.CopyPressCount, 0);
}

TEST(KeyHook, SecondCopyPressTakesTheColorAndIsSwallowed)
{
    // Ctrl+C and Ctrl+Insert share the count; either Ctrl counts.
    const std::vector<std::pair<TVirtualKey, std::vector<TVirtualKey>>> cases = {
        {VK_LCONTROL, {VK_KEY_C, VK_KEY_C}},
        {VK_RCONTROL, {VK_INSERT, VK_INSERT}},
        {VK_CONTROL, {VK_KEY_C, VK_INSERT}},
    };
    for (const auto& [ctrl, keys] : cases) {
        THook h;
        h.Down(ctrl);
        EXPECT_FALSE(h.Down(keys[0]));  // the first press copies in the focused program
        h.Up(keys[0]);
        EXPECT_EQ(h.actions.colorReads, 0);
        // In the third case C makes the count 1 and Insert makes it 2, so the mixed pair acts like
        // two presses of one key.
        EXPECT_TRUE(h.Down(keys[1]));
        EXPECT_EQ(h.actions.colorReads, 1);
    }
}

TEST(KeyHook, OnlyTheSecondPressActsUntilCtrlIsReleased)
{
    THook h;
    h.Down(VK_LCONTROL);
    // Each up makes the next down a new press, so the count runs 1, 2, 3 and the clipboard is read
    // at 2 only.
    for (int i = 0; i < 3; ++i) {
        h.Down(VK_KEY_C);
        h.Up(VK_KEY_C);
    }
    EXPECT_EQ(h.actions.colorReads, 1);
    EXPECT_EQ(h.state.CopyPressCount, 3);
    h.Up(VK_LCONTROL);
    EXPECT_EQ(h.state.CopyPressCount, 0);
    // After the reset this pair counts 1, 2 again, which brings the second read.
    h.Down(VK_LCONTROL);
    h.Down(VK_KEY_C);
    h.Up(VK_KEY_C);
    EXPECT_TRUE(h.Down(VK_KEY_C));
    EXPECT_EQ(h.actions.colorReads, 2);
}

TEST(KeyHook, HoldingTheSecondPressRepeatsTheAction)
{
    THook h;
    h.Down(VK_LCONTROL);
    h.Down(VK_KEY_C);
    h.Up(VK_KEY_C);
    // This down raises the count to 2 and reads once; the two repeats below keep it at 2 and read
    // again, three reads in all.
    h.Down(VK_KEY_C);
    EXPECT_TRUE(h.Down(VK_KEY_C));  // repeat while the count is 2
    EXPECT_TRUE(h.Down(VK_KEY_C));
    EXPECT_EQ(h.actions.colorReads, 3);
    EXPECT_EQ(h.state.CopyPressCount, 2);
}

TEST(KeyHook, ReleaseOrderDecidesWhetherCtrlWasHeld)
{
    // C released after Ctrl: the count restarts, so the next Ctrl+C is a first press again.
    THook h;
    h.Down(VK_LCONTROL);
    h.Down(VK_KEY_C);
    h.Up(VK_LCONTROL);
    h.Up(VK_KEY_C);
    h.Down(VK_LCONTROL);
    EXPECT_FALSE(h.Down(VK_KEY_C));
    EXPECT_EQ(h.actions.colorReads, 0);
    // Releasing the other Ctrl also restarts it, even while one is still held.
    h.Up(VK_KEY_C);
    h.Down(VK_RCONTROL);
    // The count is 1 from the press before. This release clears it, so the next C is press 1 and
    // passes; without the restart it would be press 2 and be swallowed.
    h.Up(VK_RCONTROL);
    EXPECT_FALSE(h.Down(VK_KEY_C));
    EXPECT_EQ(h.actions.colorReads, 0);
    // A release reported twice changes nothing more.
    h.Up(VK_KEY_C);
    h.Up(VK_KEY_C);
    // The left Ctrl is still held, so this is press 2 after the restart and brings the first read.
    EXPECT_TRUE(h.Down(VK_KEY_C));
    EXPECT_EQ(h.actions.colorReads, 1);
}

TEST(KeyHook, CopyWithoutCtrlOrRepeatOfFirstPressDoesNotCount)
{
    THook h;
    h.Down(VK_KEY_C);
    h.Up(VK_KEY_C);
    h.Down(VK_LCONTROL);
    h.Down(VK_KEY_C);
    // If a repeat counted, simply holding Ctrl+C would reach 2 and take the color.
    h.Down(VK_KEY_C);  // repeat of the first press
    EXPECT_EQ(h.state.CopyPressCount, 1);
    EXPECT_EQ(h.actions.colorReads, 0);
}

TEST(KeyHook, TextThatIsNoColorPassesBothPresses)
{
    THook h;
    h.actions.clipboardIsColor = false;
    h.Down(VK_LCONTROL);
    EXPECT_FALSE(h.Down(VK_KEY_C));
    h.Up(VK_KEY_C);
    EXPECT_FALSE(h.Down(VK_KEY_C));
    // The second press does ask for the color; the false answer is what lets the key through.
    EXPECT_EQ(h.actions.colorReads, 1);
}

TEST(KeyHook, CopyIsIgnoredWhileOurWindowIsActiveOrWhenSwitchedOff)
{
    // Variant 0 has our own window active, variant 1 has the option off; in both the presses are
    // not even counted.
    for (int variant = 0; variant < 2; ++variant) {
        THook h;
        if (variant == 0)
            h.actions.mainActive = true;
        else
            h.options.HandleCopyColor = false;
        h.Down(VK_LCONTROL);
        EXPECT_FALSE(h.Down(VK_KEY_C));
        h.Up(VK_KEY_C);
        EXPECT_FALSE(h.Down(VK_KEY_C));
        EXPECT_EQ(h.actions.colorReads, 0);
        EXPECT_EQ(h.state.CopyPressCount, 0);
    }
}

TEST(KeyHook, OtherKeysAreRecordedAndPassed)
{
    THook h;
    EXPECT_FALSE(h.Down(VK_KEY_A));
    EXPECT_FALSE(h.Down(VK_LSHIFT));
    EXPECT_EQ(h.state.PressedKeys, (std::vector<TVirtualKey>{VK_KEY_A, VK_LSHIFT}));
    // A message that is neither down nor up must not touch the list; recording this key would make
    // its size 3.
    EXPECT_FALSE(h.state.KeyEvent(TKeyMessage::Other, VK_KEY_A + 1, h.options, h.actions));
    EXPECT_EQ(h.state.PressedKeys.size(), 2u);
    h.state.Reset();
    EXPECT_TRUE(h.state.PressedKeys.empty());
    EXPECT_FALSE(h.state.IsCtrlDown());
}
