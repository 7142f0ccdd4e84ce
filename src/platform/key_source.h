#pragma once
// Every key going down or up on the desktop, whatever program has the focus, as Windows
// virtual-key codes. No Qt here, so the hook logic and its tests stay pure.
#include <cstdint>
#include <functional>

namespace huebench {

class TKeySource {
public:
    // down: true for a key going down (or repeating), false for a key going up. The answer asks
    // to keep the event from the focused program; desktops that can only observe keys ignore it
    // (on X11 only PrintScreen can be kept, by SetTakeOverPrint).
    using TKeyHandler = std::function<bool(bool down, std::uint32_t vk)>;

    virtual ~TKeySource() = default;
    // Starts reporting keys to handler until Stop; false when this desktop cannot report them.
    virtual bool Start(TKeyHandler handler) = 0;
    virtual void Stop() = 0;
    // Keeps PrintScreen and Alt+PrintScreen from reaching other programs while on. False when the
    // desktop refused (another program owns the key); the keys are then still reported.
    virtual bool SetTakeOverPrint(bool on) = 0;
};

}  // namespace huebench
