/*
 * Reads window frames and pixels of the desktop through user32, GDI and DWM, and puts a window of
 * one color behind another. Areas are in virtual-screen coordinates, which can be negative left of
 * or above the primary monitor. Window handles leave here as TWindowId integers in
 * ForegroundWindow and are turned back into handles in CreateBackdrop. A screen that cannot be
 * read or a backdrop that cannot be made throws TScreenError, while a missing foreground window is
 * just an empty result.
 */
#include "platform/win32/win32_screen_source.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace huebench {

namespace {

TRect FromRect(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    const int n = ::GetClassNameW(window, name, int(std::size(name)));
    // A failed call returns 0 and gives an empty name, which matches no class compared below.
    return std::wstring(name, std::size_t(n > 0 ? n : 0));
}

// DwmGetWindowAttribute, looked up at run time: dwmapi.dll is missing on some systems, and where
// composition is off the call fails and GetWindowRect is right anyway.
using TDwmGetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
constexpr DWORD kDwmExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS

TDwmGetWindowAttribute DwmAttributeFunction()
{
    // Looked up on the first call and kept, a null result included. The library is not freed, so
    // the pointer stays valid.
    static const TDwmGetWindowAttribute f = [] {
        HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<TDwmGetWindowAttribute>(
                         reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    return f;
}

const wchar_t* const kBackdropClass = L"HuebenchCaptureBackdrop";

// Owns its window from constructor to destructor. The window finds its object through
// GWLP_USERDATA, so the object must stay at one address, and it must be destroyed on the thread
// that created it, as DestroyWindow demands.
class TWin32Backdrop : public TBackdropWindow {
public:
    TWin32Backdrop(const TRect& rect, HWND below, TColor32 color)
    {
        RegisterClassOnce();
        Color = color;
        // Created without WS_VISIBLE, so nothing is painted until the object pointer is stored and
        // the window is shown further down. WS_EX_NOACTIVATE and SWP_NOACTIVATE keep the focus
        // where it is, since a capture should not change which window looks active.
        Window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kBackdropClass, L"", WS_POPUP, rect.Left,
                                   rect.Top, rect.Width(), rect.Height(), nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        if (!Window)
            throw TScreenError("The capture's backdrop window cannot be created.");
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // On top of everything, then the captured window is brought back above it: so it lies
        // directly below that window also where a window cannot be placed below another one
        // (Wine on X11 only raises).
        ::SetWindowPos(Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // With no window given, the backdrop simply stays on top.
        if (below)
            ::SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::UpdateWindow(Window);
    }
    ~TWin32Backdrop() override { ::DestroyWindow(Window); }

    void SetColor(TColor32 color) override
    {
        // Invalidating with erase and then updating makes the window repaint inside this call,
        // instead of whenever the message loop next gets to it.
        Color = color;
        ::InvalidateRect(Window, nullptr, TRUE);
        ::UpdateWindow(Window);
    }

private:
    static void RegisterClassOnce()
    {
        // The static runs the registration once per process; a second one under the same name
        // would fail. If it fails, CreateWindowExW fails too and the constructor throws.
        static const bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = WindowProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = kBackdropClass;
            wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
            return ::RegisterClassExW(&wc) != 0;
        }();
        (void)registered;
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null for the messages sent during CreateWindowExW, before the pointer is stored; those
        // go to DefWindowProcW.
        auto* self = reinterpret_cast<TWin32Backdrop*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_ERASEBKGND && self) {
            RECT r;
            ::GetClientRect(window, &r);
            // COLORREF keeps red in the low byte, the reverse of TColor32: 0xFF102030 becomes
            // RGB(0x10, 0x20, 0x30), which is 0x00302010.
            const COLORREF c = RGB((self->Color >> 16) & 0xFF, (self->Color >> 8) & 0xFF, self->Color & 0xFF);
            HBRUSH brush = ::CreateSolidBrush(c);
            ::FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            ::DeleteObject(brush);
            return 1;
        }
        // The color is drawn by the erase message that BeginPaint sends. The Begin/End pair also
        // validates the window; without it Windows would keep sending WM_PAINT.
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(window, &ps);
            ::EndPaint(window, &ps);
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND Window = nullptr;
    TColor32 Color = 0;
};

}  // namespace

TRect WindowFrame(HWND window)
{
    RECT r{};
    // The DWM bounds leave out the invisible resize borders that GetWindowRect includes on newer
    // systems. A failed call or an empty rectangle falls through to GetWindowRect.
    if (TDwmGetWindowAttribute dwm = DwmAttributeFunction())
        if (SUCCEEDED(dwm(window, kDwmExtendedFrameBounds, &r, sizeof r)) && r.right > r.left && r.bottom > r.top)
            return FromRect(r);
    ::GetWindowRect(window, &r);
    return FromRect(r);
}

bool IsDesktopWindow(HWND window)
{
    if (!window)
        return false;
    const std::wstring cls = ClassOf(window);
    // The focus may be on the top-level Progman window or on the icon view directly inside it;
    // both count as the desktop.
    if (cls == L"Progman" && !::GetParent(window))
        return true;
    return cls == L"SHELLDLL_DefView" && ClassOf(::GetParent(window)) == L"Progman";
}

TRect TWin32ScreenSource::VirtualScreen()
{
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    // Right and bottom are exclusive: an origin of -1920 and a width of 3840 give a right edge of
    // 1920.
    return {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::optional<TForegroundWindow> TWin32ScreenSource::ForegroundWindow()
{
    HWND window = ::GetForegroundWindow();
    if (!window)
        return std::nullopt;
    TForegroundWindow w;
    w.Id = TWindowId(reinterpret_cast<std::uintptr_t>(window));
    w.Frame = WindowFrame(window);
    w.Maximized = ::IsZoomed(window) != FALSE;
    // Null for a window that touches no monitor; WorkArea then stays empty.
    if (HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL)) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (::GetMonitorInfoW(monitor, &info))
            w.WorkArea = FromRect(info.rcWork);
    }
    w.IsDesktop = IsDesktopWindow(window);
    return w;
}

void TWin32ScreenSource::CopyScreenArea(const TRect& area, TBitmap32& bitmap)
{
    // Negative sizes count as 0, and an empty area returns an empty bitmap without touching the
    // screen.
    const int width = std::max(area.Width(), 0), height = std::max(area.Height(), 0);
    bitmap.SetSize(width, height, 0xFF000000);
    if (width == 0 || height == 0)
        return;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        throw TScreenError("The screen cannot be read.");
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, like the bitmap
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = memory ? ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool ok = false;
    if (dib) {
        // The old bitmap is kept because a DIB must be selected out of its context before it can
        // be deleted.
        HGDIOBJ old = ::SelectObject(memory, dib);
        // CAPTUREBLT: layered windows are part of the picture.
        ok = ::BitBlt(memory, 0, 0, width, height, screen, area.Left, area.Top, SRCCOPY | CAPTUREBLT) != FALSE;
        ::GdiFlush();
        if (ok) {
            // GdiFlush has finished the batched drawing, so the bits can be read directly. Rows of
            // 32-bit pixels have no padding, so one flat loop covers the picture.
            const auto* src = static_cast<const std::uint32_t*>(bits);
            TColor32* dst = bitmap.Bits();
            for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i)
                dst[i] = 0xFF000000u | (src[i] & 0x00FFFFFFu);  // GDI leaves the fourth byte undefined
        }
        ::SelectObject(memory, old);
        ::DeleteObject(dib);
    }
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // Thrown only after the contexts and the DIB are released, so a failed copy leaks no GDI
    // handles.
    if (!ok)
        throw TScreenError("The screen cannot be read.");
}

std::unique_ptr<TBackdropWindow> TWin32ScreenSource::CreateBackdrop(const TRect& rect, TWindowId below,
                                                                  TColor32 color)
{
    return std::make_unique<TWin32Backdrop>(rect, reinterpret_cast<HWND>(std::uintptr_t(below)), color);
}

}  // namespace huebench
