#include "platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>

namespace huebench {

namespace {
// Xlib's handler is process-wide; the innermost trap receives the errors, others pass through.
TX11ErrorTrap* g_trap = nullptr;

int TrapHandler(Display* display, XErrorEvent* event)
{
    for (TX11ErrorTrap* t = g_trap; t; t = t->outer_) {
        if (t->display_ == display) {
            if (t->firstError_ == 0)
                t->firstError_ = event->error_code;
            return 0;
        }
    }
    // Another connection's error: not ours to hide; the handler from before the first trap decides.
    TX11ErrorTrap* outermost = g_trap;
    while (outermost && outermost->outer_)
        outermost = outermost->outer_;
    const auto previous = outermost ? reinterpret_cast<XErrorHandler>(outermost->previous_) : nullptr;
    return previous ? previous(display, event) : 0;
}
}  // namespace

TX11ErrorTrap::TX11ErrorTrap(Display* display) : display_(display), outer_(g_trap)
{
    XSync(display_, False);  // earlier requests' errors are not ours
    g_trap = this;
    previous_ = reinterpret_cast<TRawHandler>(XSetErrorHandler(&TrapHandler));
}

TX11ErrorTrap::~TX11ErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
    g_trap = outer_;
}

bool TX11ErrorTrap::Failed()
{
    XSync(display_, False);
    return firstError_ != 0;
}

}  // namespace huebench
