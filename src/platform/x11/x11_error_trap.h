#pragma once
// Collects the X errors of one connection while it lives, instead of Xlib's default handler,
// which ends the program. Requests of the guarded code are followed by XSync before reading.

typedef struct _XDisplay Display;

namespace huebench {

class TX11ErrorTrap {
public:
    explicit TX11ErrorTrap(Display* display);
    ~TX11ErrorTrap();
    TX11ErrorTrap(const TX11ErrorTrap&) = delete;
    TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;

    // Waits for the server to answer every request so far, then tells whether any failed.
    bool Failed();
    // The first error code seen (BadAccess, BadMatch, ...), 0 when none.
    int FirstError() const { return firstError_; }

    // For the process-wide handler of Xlib.
    Display* display_;
    int firstError_ = 0;
    TX11ErrorTrap* outer_ = nullptr;
    using TRawHandler = int (*)(Display*, void*);
    TRawHandler previous_ = nullptr;  // the handler from before, as Xlib's XErrorHandler
};

}  // namespace huebench
