#pragma once
// The main window's keyboard commands: which command a key press or release stands for, given
// what is going on in the window. The window sees every key before the focused control does and
// carries the command out; this part only decides, so the rules are tested on their own.
#include "platform/virtual_keys.h"

#include <Qt>

namespace huebench {

// The virtual-key code of a Qt key event. Keys are taken by what they mean on the user's layout:
// the =/+ key is any key typing '=' or '+' (187), the -/_ key any typing '-' or '_' (189), the /?
// key any typing '/' or '?' (191), the asterisk is 8's; the keypad has its own codes. A letter
// typed on a layout without Latin letters counts as the Latin letter of its key position, so
// Ctrl+O is Ctrl+O on a Cyrillic layout too. 0 for keys without a code here.
TVirtualKey VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);

struct TWindowKeyState {
    bool Picking = false;           // a color is being picked from the screen
    bool FocusHasOwnKeys = false;   // the focused control takes Escape itself (a number field)
    bool DrawingSelection = false;  // the image view's tool is dragging (a selection being drawn)
    bool OtherDrag = false;         // a scroll bar thumb is dragged or the image panned
    bool EditPage = false;          // the Convert Image page is shown
};

enum class TKeyCommand {
    None,
    CancelPick,
    FieldKey,         // hand the key to the focused control's own handler
    CancelSelection,  // end the view tool's drag as if it had not begun
    HideWindow,
    NextTab,
    PreviousTab,
    PanMode,  // Ctrl down on the image: the open hand
    Scroll,
    ActualSize,
    BestFit,
    ZoomIn,
    ZoomOut,
    SelectAll,
    Copy,
    Open,
    Save,
    Paste,
    Undo,  // Ctrl+Z
    Redo,  // Ctrl+Y, Ctrl+Shift+Z
};

struct TKeyDecision {
    TKeyCommand Command = TKeyCommand::None;
    bool Consumed = false;  // the focused control does not get the key
    int Dx = 0, Dy = 0;     // Scroll: view pixels
};

// The first rule that matches a key press, in order: Escape, Ctrl+Tab, then the Convert Image
// page's keys.
TKeyDecision DecideKeyDown(TVirtualKey key, Qt::KeyboardModifiers shift, const TWindowKeyState& state);

}  // namespace huebench
