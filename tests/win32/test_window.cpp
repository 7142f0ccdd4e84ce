/*
 * Gives tests a real window whose color is known and whose key presses can be read back. Its
 * messages are handled on the thread that created it, so posted keys show up in the list only
 * after that thread has pumped, through PumpMessages or Activate. WindowProc finds its object
 * through the pointer passed at creation and does all the painting while erasing the background:
 * the base color first, then the patch over it.
 */
#include "test_window.h"

namespace huebench {

void PumpMessages(int ms)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. Even ms = 0 makes one pass.
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount() - start < DWORD(ms));
}

TTestWindow::TTestWindow(int x, int y, int width, int height, std::uint32_t color, DWORD exStyle)
{
    // A class name can be registered only once per process, hence the static.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HuebenchTestWindow";
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // COLORREF keeps red in the low byte, so the channels are regrouped: 0xFF8000 becomes RGB(255,
    // 128, 0).
    Brush = ::CreateSolidBrush(RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    Window = ::CreateWindowExW(exStyle, L"HuebenchTestWindow", L"Test", WS_OVERLAPPEDWINDOW, x, y, width, height,
                               nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    ::ShowWindow(Window, SW_SHOWNORMAL);
    ::UpdateWindow(Window);
}

// The window goes before the brushes, since erasing uses them.
TTestWindow::~TTestWindow()
{
    ::DestroyWindow(Window);
    ::DeleteObject(Brush);
    if (PatchBrush)
        ::DeleteObject(PatchBrush);
    PumpMessages(20);
}

bool TTestWindow::Activate()
{
    // Windows may refuse or delay the switch, so it is retried for roughly two seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        ::SetForegroundWindow(Window);
        ::SetFocus(Window);
        PumpMessages(20);
        if (::GetForegroundWindow() == Window && ::GetFocus() == Window)
            return true;
    }
    return false;
}

void TTestWindow::SetPatch(const RECT& rect, std::uint32_t color)
{
    if (PatchBrush)
        ::DeleteObject(PatchBrush);
    PatchBrush = ::CreateSolidBrush(RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    Patch = rect;
    ::InvalidateRect(Window, nullptr, TRUE);
    ::UpdateWindow(Window);
}

RECT TTestWindow::ClientOnScreen() const
{
    RECT r{};
    ::GetClientRect(Window, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ::ClientToScreen(Window, &tl);
    ::ClientToScreen(Window, &br);
    return {tl.x, tl.y, br.x, br.y};
}

LRESULT CALLBACK TTestWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TTestWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Null for messages that come before WM_NCCREATE, hence the checks below.
    auto* self = reinterpret_cast<TTestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Auto-repeat adds the same key again. Skipping DefWindowProcW keeps Alt+F4 from closing
        // the window.
        if (self)
            self->Keys.push_back(std::uint32_t(wParam));
        return 0;
    case WM_ERASEBKGND:
        if (self) {
            RECT r;
            ::GetClientRect(window, &r);
            ::FillRect(reinterpret_cast<HDC>(wParam), &r, self->Brush);
            if (self->PatchBrush)
                ::FillRect(reinterpret_cast<HDC>(wParam), &self->Patch, self->PatchBrush);
            return 1;
        }
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace huebench
