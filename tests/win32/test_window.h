#pragma once
// A plain top-level window of one color that records the keys it receives, for the desktop tests.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace huebench {

// Processes this thread's messages for about ms milliseconds.
void PumpMessages(int ms);

class TTestWindow {
public:
    // A captioned, framed window at (x, y) of the given outer size, filled with color (0x00RRGGBB).
    TTestWindow(int x, int y, int width, int height, std::uint32_t color, DWORD exStyle = 0);
    ~TTestWindow();
    TTestWindow(const TTestWindow&) = delete;
    TTestWindow& operator=(const TTestWindow&) = delete;

    HWND Handle() const { return Window; }
    // Brings the window to the front with the focus; false when it did not get there in time.
    bool Activate();
    // The virtual-key codes of the WM_KEYDOWN and WM_SYSKEYDOWN messages it got.
    const std::vector<std::uint32_t>& KeysDown() const { return Keys; }
    void ClearKeys() { Keys.clear(); }
    // The client area's rectangle in screen coordinates.
    RECT ClientOnScreen() const;
    // Paints a rectangle of the client area (client coordinates) in another color from now on.
    void SetPatch(const RECT& rect, std::uint32_t color);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Window = nullptr;
    HBRUSH Brush = nullptr;
    HBRUSH PatchBrush = nullptr;
    RECT Patch{};
    std::vector<std::uint32_t> Keys;
};

}  // namespace huebench
