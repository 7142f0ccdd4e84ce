#include "platform/x11/x11_key_source.h"

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_keymap.h"

#include <QSocketNotifier>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <cstdio>
#include <vector>

namespace huebench {

TX11KeySource::TX11KeySource(QObject* parent) : QObject(parent) {}

TX11KeySource::~TX11KeySource()
{
    SetTakeOverPrint(false);
    Stop();
}

void TX11KeySource::LoadKeymap()
{
    vkOfKeycode_.fill(0);
    int minKeycode = 0, maxKeycode = 0;
    XDisplayKeycodes(keys_, &minKeycode, &maxKeycode);
    for (int kc = minKeycode; kc <= maxKeycode && kc < int(vkOfKeycode_.size()); ++kc)
        vkOfKeycode_[std::size_t(kc)] = VirtualKeyFromKeysym(XkbKeycodeToKeysym(keys_, KeyCode(kc), 0, 0));
}

bool TX11KeySource::Start(TKeyHandler handler)
{
    handler_ = std::move(handler);
    if (keys_)
        return true;
    keys_ = XOpenDisplay(nullptr);
    if (!keys_)
        return false;
    // 2.1 or later: raw events then keep coming while another client (or our own Print grab) holds
    // the keyboard; a 2.0 client gets none of them during a grab.
    int event = 0, error = 0, major = 2, minor = 2;
    if (!XQueryExtension(keys_, "XInputExtension", &xiOpcode_, &event, &error) ||
        XIQueryVersion(keys_, &major, &minor) != Success) {
        XCloseDisplay(keys_);
        keys_ = nullptr;
        return false;
    }
    LoadKeymap();
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    // Master devices only: every slave keyboard's key also arrives through its master.
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(keys_, DefaultRootWindow(keys_), &mask, 1);
    XFlush(keys_);
    keysNotifier_ = new QSocketNotifier(ConnectionNumber(keys_), QSocketNotifier::Read, this);
    connect(keysNotifier_, &QSocketNotifier::activated, this, &TX11KeySource::ReadKeys);
    return true;
}

void TX11KeySource::Stop()
{
    delete keysNotifier_;
    keysNotifier_ = nullptr;
    if (keys_)
        XCloseDisplay(keys_);
    keys_ = nullptr;
}

void TX11KeySource::ReadKeys()
{
    // Xlib may already hold further events read with the last ones: take all of them.
    while (keys_ && XPending(keys_) > 0) {
        XEvent ev;
        XNextEvent(keys_, &ev);
        if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            LoadKeymap();
            continue;
        }
        if (ev.type != GenericEvent || ev.xcookie.extension != xiOpcode_ ||
            !XGetEventData(keys_, &ev.xcookie))
            continue;
        const int type = ev.xcookie.evtype;
        const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
        const int keycode = raw->detail;
        XFreeEventData(keys_, &ev.xcookie);
        if (type != XI_RawKeyPress && type != XI_RawKeyRelease)
            continue;
        if (keycode < 0 || keycode >= int(vkOfKeycode_.size()) || vkOfKeycode_[std::size_t(keycode)] == 0)
            continue;
        if (handler_)
            handler_(type == XI_RawKeyPress, vkOfKeycode_[std::size_t(keycode)]);  // observe only
    }
}

void TX11KeySource::DrainGrabConnection()
{
    while (grab_ && XPending(grab_) > 0) {
        XEvent ev;
        XNextEvent(grab_, &ev);  // the grabbed Print presses: the raw events already reported them
    }
}

namespace {

unsigned ModifierMaskOf(Display* d, KeySym keysym)
{
    const KeyCode kc = XKeysymToKeycode(d, keysym);
    if (kc == 0)
        return 0;
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(d);
    for (int m = 0; m < 8; ++m)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[m * map->max_keypermod + k] == kc)
                mask |= 1u << m;
    XFreeModifiermap(map);
    return mask;
}

// Every keycode whose keysyms include Print, at any level.
std::vector<KeyCode> PrintKeycodes(Display* d)
{
    std::vector<KeyCode> out;
    int minKeycode = 0, maxKeycode = 0, perCode = 0;
    XDisplayKeycodes(d, &minKeycode, &maxKeycode);
    KeySym* syms = XGetKeyboardMapping(d, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perCode);
    if (!syms)
        return out;
    for (int kc = minKeycode; kc <= maxKeycode; ++kc)
        for (int i = 0; i < perCode; ++i)
            if (syms[(kc - minKeycode) * perCode + i] == XK_Print) {
                out.push_back(KeyCode(kc));
                break;
            }
    XFree(syms);
    return out;
}

}  // namespace

void TX11KeySource::UngrabPrint()
{
    if (!grab_)
        return;
    const Window root = DefaultRootWindow(grab_);
    for (KeyCode kc : PrintKeycodes(grab_))
        XUngrabKey(grab_, kc, AnyModifier, root);
    XSync(grab_, False);
}

// Shift+PrintScreen (the area capture) is grabbed apart from Print and Alt+Print: a desktop that
// binds it itself keeps it (the raw events still start the area capture), and the other two stay ours.
void TX11KeySource::GrabShiftPrint(unsigned long root, const std::vector<KeyCode>& keycodes)
{
    const std::vector<unsigned> locks = PrintGrabModifiers(ModifierMaskOf(grab_, XK_Num_Lock), 0);
    TX11ErrorTrap trap(grab_);
    for (KeyCode kc : keycodes)
        for (unsigned m : locks)
            XGrabKey(grab_, kc, m | ShiftMask, root, False, GrabModeAsync, GrabModeAsync);
    if (!trap.Failed())
        return;
    for (KeyCode kc : keycodes)
        for (unsigned m : locks)
            XUngrabKey(grab_, kc, m | ShiftMask, root);
    XSync(grab_, False);
}

bool TX11KeySource::SetTakeOverPrint(bool on)
{
    if (on == printTaken_)
        return true;
    if (!on) {
        UngrabPrint();
        delete grabNotifier_;
        grabNotifier_ = nullptr;
        if (grab_)
            XCloseDisplay(grab_);
        grab_ = nullptr;
        printTaken_ = false;
        return true;
    }
    grab_ = XOpenDisplay(nullptr);
    if (!grab_)
        return false;
    const Window root = DefaultRootWindow(grab_);
    unsigned altMask = ModifierMaskOf(grab_, XK_Alt_L);
    if (altMask == 0)
        altMask = Mod1Mask;
    const std::vector<unsigned> modifiers = PrintGrabModifiers(ModifierMaskOf(grab_, XK_Num_Lock), altMask);
    const std::vector<KeyCode> keycodes = PrintKeycodes(grab_);
    bool refused = keycodes.empty();
    {
        TX11ErrorTrap trap(grab_);
        for (KeyCode kc : keycodes)
            for (unsigned m : modifiers)
                XGrabKey(grab_, kc, m, root, False, GrabModeAsync, GrabModeAsync);
        refused = refused || trap.Failed();
    }
    if (refused) {
        // Usually the window manager binds Print itself; the key then goes on reaching it, and
        // the raw events still let us take the screenshot.
        if (!refusalReported_)
            std::fprintf(stderr,
                         "huebench: the PrintScreen key is owned by another program; it will reach that "
                         "program too\n");
        refusalReported_ = true;
        UngrabPrint();
        XCloseDisplay(grab_);
        grab_ = nullptr;
        return false;
    }
    GrabShiftPrint(root, keycodes);
    grabNotifier_ = new QSocketNotifier(ConnectionNumber(grab_), QSocketNotifier::Read, this);
    connect(grabNotifier_, &QSocketNotifier::activated, this, &TX11KeySource::DrainGrabConnection);
    printTaken_ = true;
    return true;
}

}  // namespace huebench
