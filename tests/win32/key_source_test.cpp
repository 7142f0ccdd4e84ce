// The low-level keyboard hook with keys sent through SendInput, as a user's would arrive: the
// decisions of the global keys run on what it reports, and what they keep never reaches the
// focused window.
// Before <windows.h>, whose VK_ macros would otherwise rewrite the key constants' declarations.
#include "system/key_hook.h"

#include "platform/win32/win32_key_source.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace huebench {
namespace {

class TFakeActions : public TKeyHookActions {
public:
    bool IsCaptureBusy() const override { return false; }
    bool IsMainWindowActive() const override { return false; }
    void CaptureScreen(bool fullScreen) override { Captures.push_back(fullScreen); }
    void CaptureArea() override { ++AreaCaptures; }
    bool TakeClipboardColor() override
    {
        ++ColorReads;
        return ClipboardHoldsColor;
    }

    std::vector<bool> Captures;
    int AreaCaptures = 0;
    int ColorReads = 0;
    bool ClipboardHoldsColor = true;
};

struct TKey {
    WORD Vk;
    bool Down;
};

void Send(std::initializer_list<TKey> keys)
{
    for (const TKey& k : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k.Vk;
        in.ki.wScan = WORD(::MapVirtualKeyW(k.Vk, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = k.Down ? 0 : KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(1, &in, sizeof in), 1u);
        PumpMessages(15);  // the hook runs while this thread processes messages
    }
    PumpMessages(100);
}

long Count(const std::vector<std::uint32_t>& keys, std::uint32_t vk)
{
    return std::count(keys.begin(), keys.end(), vk);
}

class KeySourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Activate()) << "the test window did not get the focus";
        ASSERT_TRUE(source.Start([this](bool down, std::uint32_t vk) {
            return state.KeyEvent(down ? TKeyMessage::KeyDown : TKeyMessage::KeyUp, vk, options, actions);
        }));
    }

    TTestWindow window{100, 100, 300, 200, 0x336699};
    TWin32KeySource source;
    TKeyHookState state;
    TKeyHookOptions options{true, true};
    TFakeActions actions;
};

TEST_F(KeySourceTest, SecondCtrlCIsSwallowedWhenTheClipboardHoldsAColor)
{
    Send({{VK_LCONTROL, true}, {'C', true}, {'C', false}, {'C', true}, {'C', false}, {VK_LCONTROL, false}});
    EXPECT_EQ(actions.ColorReads, 1);
    // The first press reached the window (it copies there); the second did not.
    EXPECT_EQ(Count(window.KeysDown(), 'C'), 1);
    EXPECT_EQ(Count(window.KeysDown(), VK_CONTROL) + Count(window.KeysDown(), VK_LCONTROL), 1);

    // Text that is not a color: both presses reach the window.
    window.ClearKeys();
    actions.ClipboardHoldsColor = false;
    Send({{VK_LCONTROL, true}, {'C', true}, {'C', false}, {VK_INSERT, true}, {VK_INSERT, false},
          {VK_LCONTROL, false}});
    EXPECT_EQ(actions.ColorReads, 2);
    EXPECT_EQ(Count(window.KeysDown(), 'C'), 1);
    EXPECT_EQ(Count(window.KeysDown(), VK_INSERT), 1);
}

TEST_F(KeySourceTest, PrintScreenIsSwallowedAndCaptures)
{
    Send({{VK_SNAPSHOT, true}, {VK_SNAPSHOT, false}, {VK_LMENU, true}, {VK_SNAPSHOT, true}, {VK_SNAPSHOT, false},
          {VK_LMENU, false}, {'A', true}, {'A', false}});
    EXPECT_EQ(actions.Captures, (std::vector<bool>{true, false}));  // the screen, then the window
    EXPECT_EQ(Count(window.KeysDown(), VK_SNAPSHOT), 0);
    EXPECT_EQ(Count(window.KeysDown(), 'A'), 1);  // other keys pass
}

TEST_F(KeySourceTest, StoppedSourceLetsEveryKeyThrough)
{
    source.Stop();
    EXPECT_FALSE(source.Running());
    Send({{VK_LCONTROL, true}, {'C', true}, {'C', false}, {'C', true}, {'C', false}, {VK_LCONTROL, false},
          {VK_SNAPSHOT, true}, {VK_SNAPSHOT, false}});
    EXPECT_EQ(actions.ColorReads, 0);
    EXPECT_TRUE(actions.Captures.empty());
    EXPECT_EQ(Count(window.KeysDown(), 'C'), 2);

    // Started again, it reports keys again.
    ASSERT_TRUE(source.Start([this](bool down, std::uint32_t vk) {
        return state.KeyEvent(down ? TKeyMessage::KeyDown : TKeyMessage::KeyUp, vk, options, actions);
    }));
    Send({{VK_SNAPSHOT, true}, {VK_SNAPSHOT, false}});
    EXPECT_EQ(actions.Captures.size(), 1u);
}

}  // namespace
}  // namespace huebench
