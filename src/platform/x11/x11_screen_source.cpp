#include "platform/x11/x11_screen_source.h"

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_image.h"

#include <QGuiApplication>
#include <QScreen>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <vector>

namespace huebench {

namespace {

// The values of a 32-bit-format property (CARDINAL, ATOM, WINDOW), empty when it is not set.
std::vector<unsigned long> LongProperty(Display* d, Window w, const char* name, Atom type)
{
    std::vector<unsigned long> out;
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    TX11ErrorTrap trap(d);  // the window may be gone already
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actualType,
                           &actualFormat, &count, &after, &data) == Success &&
        data) {
        if (actualType == type && actualFormat == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib widens to long
            out.assign(values, values + count);
        }
        XFree(data);
    }
    return out;
}

bool HasAtom(Display* d, const std::vector<unsigned long>& atoms, const char* name)
{
    const Atom a = XInternAtom(d, name, False);
    for (unsigned long v : atoms)
        if (v == a)
            return true;
    return false;
}

// The root's child that holds w: the window manager's frame, or w itself when it is not reparented.
Window TopLevelOf(Display* d, Window w)
{
    const Window root = DefaultRootWindow(d);
    TX11ErrorTrap trap(d);
    for (int depth = 0; depth < 64 && w != None && w != root; ++depth) {
        Window rootReturn = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &rootReturn, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root)
            return w;
        w = parent;
    }
    return None;
}

// The client window in a frame: the frame itself or the first window below it that the window
// manager marked with WM_STATE; the frame when there is none.
Window ClientOf(Display* d, Window frame)
{
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    TX11ErrorTrap trap(d);
    std::vector<Window> level{frame};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                   &after, &data) == Success) {
                if (data)
                    XFree(data);
                if (type != None)
                    return w;
            }
            Window rootReturn = None, parent = None, *children = nullptr;
            unsigned n = 0;
            if (XQueryTree(d, w, &rootReturn, &parent, &children, &n) && children) {
                next.insert(next.end(), children, children + n);
                XFree(children);
            }
        }
        level = std::move(next);
    }
    return frame;
}

std::optional<TRect> WindowRect(Display* d, Window w)
{
    XWindowAttributes a{};
    TX11ErrorTrap trap(d);
    if (!XGetWindowAttributes(d, w, &a) || trap.Failed())
        return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), -a.border_width, -a.border_width, &x, &y, &child);
    if (trap.Failed())
        return std::nullopt;
    return TRect{x, y, x + a.width + 2 * a.border_width, y + a.height + 2 * a.border_width};
}

TRect Intersect(const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

class TX11Backdrop : public TBackdropWindow {
public:
    TX11Backdrop(Display* d, Window w) : display_(d), window_(w) {}
    ~TX11Backdrop() override
    {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    void SetColor(TColor32 color) override
    {
        XSetWindowBackground(display_, window_, color & 0xFFFFFF);
        XClearWindow(display_, window_);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_;
};

}  // namespace

TX11ScreenSource::TX11ScreenSource(std::function<QList<QRect>()> monitors) : monitors_(std::move(monitors))
{
    if (!monitors_) {
        monitors_ = [] {
            QList<QRect> out;
            for (QScreen* s : QGuiApplication::screens()) {
                // Qt's screens are in device-independent pixels; X11 speaks in device pixels.
                const qreal ratio = s->devicePixelRatio();
                const QRect g = s->geometry();
                out << QRect(qRound(g.x() * ratio), qRound(g.y() * ratio), qRound(g.width() * ratio),
                             qRound(g.height() * ratio));
            }
            return out;
        };
    }
}

TX11ScreenSource::~TX11ScreenSource()
{
    if (display_)
        XCloseDisplay(display_);
}

Display* TX11ScreenSource::Connection()
{
    if (!display_)
        display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw TScreenError("Cannot connect to the X display.");
    return display_;
}

TRect TX11ScreenSource::VirtualScreen()
{
    Display* d = Connection();
    const int s = DefaultScreen(d);
    return {0, 0, DisplayWidth(d, s), DisplayHeight(d, s)};
}

std::optional<TForegroundWindow> TX11ScreenSource::ForegroundWindow()
{
    Display* d = Connection();
    const Window root = DefaultRootWindow(d);
    Window client = None;
    const std::vector<unsigned long> active = LongProperty(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active.empty())
        client = Window(active[0]);
    // A window manager that keeps the hint but sets it to None says no window is active; the
    // keyboard focus then sits on a window of its own.
    if (client == None && active.empty()) {
        // No window manager hints: the window with the keyboard focus.
        int revert = 0;
        XGetInputFocus(d, &client, &revert);
        if (client == PointerRoot)
            client = None;
    }
    if (client == None)
        return std::nullopt;
    if (client == root) {
        TForegroundWindow fg;
        fg.IsDesktop = true;
        return fg;
    }
    return Describe(client);
}

std::optional<TForegroundWindow> TX11ScreenSource::WindowUnderPointer()
{
    Display* d = Connection();
    const Window root = DefaultRootWindow(d);
    Window rootReturn = None, top = None;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    {
        TX11ErrorTrap trap(d);
        if (!XQueryPointer(d, root, &rootReturn, &top, &rx, &ry, &wx, &wy, &mask) || trap.Failed())
            return std::nullopt;
    }
    if (top == None)
        return std::nullopt;  // over the bare root window
    // The client inside the window manager's frame carries the window type.
    return Describe(ClientOf(d, top));
}

std::optional<TForegroundWindow> TX11ScreenSource::Describe(unsigned long clientId)
{
    Display* d = Connection();
    const Window root = DefaultRootWindow(d);
    const Window client = Window(clientId);
    TForegroundWindow fg;
    const Window top = TopLevelOf(d, client);
    if (top == None)
        return std::nullopt;
    // A window manager may park the focus on a window of its own that is not on view (openbox keeps
    // a 1 x 1 one off the screen when the desktop was clicked); that is no window to capture.
    {
        XWindowAttributes a{};
        TX11ErrorTrap trap(d);
        if (!XGetWindowAttributes(d, top, &a) || trap.Failed() || a.map_state != IsViewable)
            return std::nullopt;
    }
    fg.Id = top;
    fg.IsDesktop =
        HasAtom(d, LongProperty(d, client, "_NET_WM_WINDOW_TYPE", XA_ATOM), "_NET_WM_WINDOW_TYPE_DESKTOP");
    const std::optional<TRect> topRect = WindowRect(d, top);
    if (!topRect)
        return std::nullopt;
    fg.Frame = *topRect;
    if (top == client) {
        // Not reparented: the window manager draws the frame around the window and says how wide.
        const std::vector<unsigned long> ext = LongProperty(d, client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (ext.size() == 4) {
            fg.Frame.Left -= int(ext[0]);
            fg.Frame.Right += int(ext[1]);
            fg.Frame.Top -= int(ext[2]);
            fg.Frame.Bottom += int(ext[3]);
        }
    }
    const std::vector<unsigned long> state = LongProperty(d, client, "_NET_WM_STATE", XA_ATOM);
    fg.Maximized = HasAtom(d, state, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   HasAtom(d, state, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (fg.Maximized) {
        // The desktop's work area spans all monitors; the window's monitor is the one it covers most.
        const std::vector<unsigned long> area = LongProperty(d, root, "_NET_WORKAREA", XA_CARDINAL);
        const std::vector<unsigned long> desk = LongProperty(d, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
        const std::size_t i = desk.empty() ? 0 : std::size_t(desk[0]) * 4;
        TRect work = VirtualScreen();
        if (area.size() >= i + 4)
            work = {int(area[i]), int(area[i + 1]), int(area[i] + area[i + 2]),
                    int(area[i + 1] + area[i + 3])};
        TRect monitor = VirtualScreen();
        long best = -1;
        for (const QRect& m : monitors_ ? monitors_() : QList<QRect>()) {
            const TRect r = Intersect(fg.Frame, {m.left(), m.top(), m.right() + 1, m.bottom() + 1});
            const long size = long(r.Width()) * r.Height();
            if (size > best) {
                best = size;
                monitor = {m.left(), m.top(), m.right() + 1, m.bottom() + 1};
            }
        }
        fg.WorkArea = Intersect(work, monitor);
    }
    return fg;
}

void TX11ScreenSource::CopyScreenArea(const TRect& area, TBitmap32& bitmap)
{
    Display* d = Connection();
    bitmap.SetSize(std::max(area.Width(), 0), std::max(area.Height(), 0), 0xFF000000);
    const TRect part = Intersect(area, VirtualScreen());
    if (part.IsEmpty())
        return;
    XImage* image = nullptr;
    {
        TX11ErrorTrap trap(d);
        image = XGetImage(d, DefaultRootWindow(d), part.Left, part.Top, unsigned(part.Width()),
                          unsigned(part.Height()), AllPlanes, ZPixmap);
        if (trap.Failed() && image) {
            XDestroyImage(image);
            image = nullptr;
        }
    }
    if (!image)
        throw TScreenError("Cannot read the screen.");
    CopyXImage(d, image, bitmap, part.Left - area.Left, part.Top - area.Top);
    XDestroyImage(image);
}

std::unique_ptr<TBackdropWindow> TX11ScreenSource::CreateBackdrop(const TRect& rect, TWindowId below,
                                                                  TColor32 color)
{
    Display* d = Connection();
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;  // no frame, no focus, placed where we say
    attrs.background_pixel = color & 0xFFFFFF;
    attrs.border_pixel = 0;
    TX11ErrorTrap trap(d);
    const int s = DefaultScreen(d);
    const Window w =
        XCreateWindow(d, RootWindow(d, s), rect.Left, rect.Top, unsigned(rect.Width()),
                      unsigned(rect.Height()), 0, DefaultDepth(d, s), InputOutput, DefaultVisual(d, s),
                      CWOverrideRedirect | CWBackPixel | CWBorderPixel, &attrs);
    if (trap.Failed())
        throw TScreenError("Cannot create the capture backdrop.");
    auto backdrop = std::make_unique<TX11Backdrop>(d, w);
    // Restacked before it is mapped, so it never shows above the window even for one frame.
    XWindowChanges changes{};
    changes.sibling = Window(below);
    changes.stack_mode = Below;
    XConfigureWindow(d, w, CWSibling | CWStackMode, &changes);
    if (trap.Failed())
        throw TScreenError("Cannot place the capture backdrop.");  // the backdrop goes with the unwinding
    XMapWindow(d, w);
    XSync(d, False);
    return backdrop;
}

}  // namespace huebench
