/*
 * Reads pixels of the X root window and translates between Qt's global coordinates and device
 * pixels. The translation uses Qt's screen list alone, while reading, locating and warping share
 * one X connection, which each of them opens on first use through Open. A colour lookup runs from
 * PixelAt through ToDevicePixel and PixelAtDevice to ReadDeviceArea, which fetches the image and
 * has CopyXImage convert it. Failure at any stage comes back as no value or false.
 */
#include "platform/x11/screen_pixel_x11.h"

#include "imaging/draw.h"
#include "platform/device_pixels.h"
#include "platform/x11/x11_image.h"

#include <QGuiApplication>
#include <QScreen>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cmath>

namespace huebench {

namespace {

// Reading a pixel must never end the program: a failed request (the root resized away under the
// point, a vanished screen) is reported as no pixel instead of Xlib's default exit.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

TX11ScreenPixels::~TX11ScreenPixels()
{
    Close();
}

bool TX11ScreenPixels::Open()
{
    if (!display_)
        display_ = XOpenDisplay(nullptr);
    return display_ != nullptr;
}

void TX11ScreenPixels::Close()
{
    if (display_) {
        XCloseDisplay(static_cast<Display*>(display_));
        // The null pointer makes a second Close do nothing and lets the next Open connect afresh.
        display_ = nullptr;
    }
}

namespace {

TScreenScale ScaleOf(const QScreen* screen)
{
    const QPointF origin = screen->geometry().topLeft();
    return {origin.x(), origin.y(), screen->devicePixelRatio()};
}

// The screen's area in device pixels.
QRect DeviceGeometry(const QScreen* screen)
{
    const QRect g = screen->geometry();
    const double r = screen->devicePixelRatio();
    // Only the size is scaled, the origin stays as Qt gives it: a 1280 x 720 screen at (1920, 0)
    // with ratio 1.5 covers 1920 x 1080 device pixels from (1920, 0).
    return {g.topLeft(), QSize(int(std::lround(g.width() * r)), int(std::lround(g.height() * r)))};
}

}  // namespace

std::optional<QPoint> TX11ScreenPixels::ToDevicePixel(const QPointF& globalPos)
{
    QScreen* screen = QGuiApplication::screenAt(globalPos.toPoint());
    if (!screen)
        return std::nullopt;
    const TDevicePixel d = GlobalToDevicePixel(globalPos.x(), globalPos.y(), ScaleOf(screen));
    return QPoint(d.X, d.Y);
}

QPointF TX11ScreenPixels::DeviceToGlobal(const QPoint& device)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (DeviceGeometry(screen).contains(device)) {
            double x = 0, y = 0;
            DevicePixelToGlobal({device.x(), device.y()}, ScaleOf(screen), x, y);
            return {x, y};
        }
    // A pixel on no screen is taken at scale 1 and mapped to its centre, so (10, 20) gives (10.5,
    // 20.5).
    return QPointF(device) + QPointF(0.5, 0.5);
}

QRect TX11ScreenPixels::DeviceDesktop()
{
    // Starts as a null rectangle, which the union ignores; it is returned unchanged when there are
    // no screens.
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all |= DeviceGeometry(screen);
    return all;
}

std::optional<BgrColor> TX11ScreenPixels::PixelAt(const QPointF& globalPos)
{
    const std::optional<QPoint> p = ToDevicePixel(globalPos);
    if (!p)
        return std::nullopt;
    return PixelAtDevice(*p);
}

std::optional<BgrColor> TX11ScreenPixels::PixelAtDevice(const QPoint& device)
{
    TBitmap32 one;
    // CopyXImage writes opaque pixels only, so alpha 0 means the pixel was never filled in.
    if (!ReadDeviceArea(QRect(device, QSize(1, 1)), one) || AlphaComponent(one.Pixel(0, 0)) == 0)
        return std::nullopt;
    const TColor32 c = one.Pixel(0, 0);
    return MakeBgrColor(RedComponent(c), GreenComponent(c), BlueComponent(c));
}

bool TX11ScreenPixels::ReadDeviceArea(const QRect& rect, TBitmap32& out)
{
    // Cleared to transparent before anything can fail, so a caller that gets false still has a
    // bitmap of the requested size.
    out.SetSize(rect.width(), rect.height(), 0);
    if (!Open())
        return false;
    auto* dpy = static_cast<Display*>(display_);
    const int screen = DefaultScreen(dpy);
    // One request for the part of the square on the root window; the rest stays off-screen.
    const QRect part = rect & QRect(0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
    if (part.isEmpty())
        return false;
    // Errors of earlier requests must reach the previous handler, so they are flushed out before
    // the handler is swapped. The second XSync below does the same for this request before the old
    // handler returns.
    XSync(dpy, False);
    const auto previous = XSetErrorHandler(IgnoreXError);
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), part.x(), part.y(), unsigned(part.width()),
                              unsigned(part.height()), AllPlanes, ZPixmap);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (!image)
        return false;
    // The offset keeps the clipped part in place: for a rect starting at x = -3, part starts at 0
    // and is copied to column 3, leaving columns 0 to 2 transparent.
    CopyXImage(dpy, image, out, part.x() - rect.x(), part.y() - rect.y());
    XDestroyImage(image);
    return true;
}

std::optional<QPoint> TX11ScreenPixels::PointerDevicePixel()
{
    if (!Open())
        return std::nullopt;
    auto* dpy = static_cast<Display*>(display_);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return std::nullopt;  // on another screen of the display
    return QPoint(rootX, rootY);
}

bool TX11ScreenPixels::WarpPointer(const QPoint& device)
{
    if (!Open())
        return false;
    auto* dpy = static_cast<Display*>(display_);
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, device.x(), device.y());
    // The warp has no reply and would otherwise wait in Xlib's buffer; true means it was sent, not
    // that the pointer arrived.
    XFlush(dpy);
    return true;
}

}  // namespace huebench
