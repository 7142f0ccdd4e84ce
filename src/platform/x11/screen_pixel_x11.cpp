#include "platform/x11/screen_pixel_x11.h"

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

// A channel under a visual's mask, scaled to 8 bits.
std::uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    const unsigned long v = (pixel & mask) >> shift;
    return std::uint8_t(max == 255 ? v : (v * 255 + max / 2) / max);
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
        display_ = nullptr;
    }
}

std::optional<QPoint> TX11ScreenPixels::ToDevicePixel(const QPointF& globalPos)
{
    QScreen* screen = QGuiApplication::screenAt(globalPos.toPoint());
    if (!screen)
        return std::nullopt;
    const QPointF origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    const QPointF device = origin + (globalPos - origin) * ratio;
    return QPoint(int(std::floor(device.x())), int(std::floor(device.y())));
}

std::optional<BgrColor> TX11ScreenPixels::PixelAt(const QPointF& globalPos)
{
    if (!Open())
        return std::nullopt;
    const std::optional<QPoint> p = ToDevicePixel(globalPos);
    if (!p)
        return std::nullopt;
    auto* dpy = static_cast<Display*>(display_);
    const Window root = DefaultRootWindow(dpy);
    const int screen = DefaultScreen(dpy);
    if (p->x() < 0 || p->y() < 0 || p->x() >= DisplayWidth(dpy, screen) ||
        p->y() >= DisplayHeight(dpy, screen))
        return std::nullopt;
    XSync(dpy, False);
    const auto previous = XSetErrorHandler(IgnoreXError);
    XImage* image = XGetImage(dpy, root, p->x(), p->y(), 1, 1, AllPlanes, ZPixmap);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (!image)
        return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    std::optional<BgrColor> color;
    if (image->red_mask && image->green_mask && image->blue_mask) {
        color = MakeBgrColor(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                             Channel(pixel, image->blue_mask));
    } else {
        // A palette visual: ask the colormap.
        XColor xc{};
        xc.pixel = pixel;
        XQueryColor(dpy, DefaultColormap(dpy, screen), &xc);
        color =
            MakeBgrColor(std::uint8_t(xc.red >> 8), std::uint8_t(xc.green >> 8), std::uint8_t(xc.blue >> 8));
    }
    XDestroyImage(image);
    return color;
}

}  // namespace huebench
