#include "app/window_keys.h"

namespace huebench {

namespace {

// Windows virtual-key codes of the keys these rules name.
constexpr TVirtualKey VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;
constexpr TVirtualKey VkNumpad0 = 96, VkMultiply = 106, VkAdd = 107, VkSubtract = 109, VkDivide = 111;
constexpr TVirtualKey VkOemPlus = 187, VkOemMinus = 189, VkOem2 = 191;

// X11 key codes (evdev + 8) of the letter keys on the standard PC keyboard, by row, for layouts
// that type other letters there.
TVirtualKey LetterAtKeyCode(quint32 keyCode)
{
    static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const quint32 firsts[] = {24, 38, 52};
    for (int r = 0; r < 3; ++r) {
        const quint32 first = firsts[r];
        const auto len = quint32(std::char_traits<char>::length(rows[r]));
        if (keyCode >= first && keyCode < first + len)
            return TVirtualKey(rows[r][keyCode - first]);
    }
    return 0;
}

}  // namespace

TVirtualKey VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VkNumpad0 + TVirtualKey(qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return VkMultiply;
        case Qt::Key_Plus:
            return VkAdd;
        case Qt::Key_Minus:
            return VkSubtract;
        case Qt::Key_Slash:
            return VkDivide;
        default:
            break;
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_KEY_0 + TVirtualKey(qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return VK_KEY_A + TVirtualKey(qtKey - Qt::Key_A);
    switch (qtKey) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Asterisk:
        return VK_KEY_0 + 8;  // Shift+8 on many layouts
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return VkOemPlus;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return VkOemMinus;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return VkOem2;
    default:
        break;
    }
    // A letter of another script: the Latin letter of the same key.
    if (qtKey > 0xFF && qtKey < 0x1000000)
        return LetterAtKeyCode(nativeScanCode);
    return 0;
}

namespace {

// Escape ends the first thing going on that it can end; with nothing going on it hides the window.
TKeyDecision DecideEscape(const TWindowKeyState& state)
{
    if (state.Picking)
        return {TKeyCommand::CancelPick, true};
    if (state.FocusHasOwnKeys)
        return {TKeyCommand::FieldKey, true};
    if (state.DrawingSelection)
        return {TKeyCommand::CancelSelection, false};
    if (!state.OtherDrag)
        return {TKeyCommand::HideWindow, false};
    return {};
}

// Ctrl and a letter: the editor's commands (Ctrl+Shift+Z redoes too).
TKeyCommand CtrlLetterCommand(TVirtualKey key, bool shifted)
{
    struct TCtrlKey {
        char Letter;
        TKeyCommand Command;
    };
    static constexpr TCtrlKey keys[] = {
        {'A', TKeyCommand::SelectAll}, {'C', TKeyCommand::Copy}, {'O', TKeyCommand::Open},
        {'S', TKeyCommand::Save},      {'V', TKeyCommand::Paste}, {'Y', TKeyCommand::Redo},
        {'Z', TKeyCommand::Undo},
    };
    for (const TCtrlKey& k : keys)
        if (key == VK_KEY_A + TVirtualKey(k.Letter - 'A'))
            return k.Letter == 'Z' && shifted ? TKeyCommand::Redo : k.Command;
    return TKeyCommand::None;
}

// The view's keys: Ctrl alone for the hand, the arrows scroll by 16 view pixels, the zoom keys
// (typed characters and the keypad's alike).
TKeyDecision ViewKey(TVirtualKey key, bool ctrl, bool alt)
{
    switch (key) {
    case VK_CONTROL:
        return {TKeyCommand::PanMode};
    case VkLeft:
        return {TKeyCommand::Scroll, false, -16, 0};
    case VkUp:
        return {TKeyCommand::Scroll, false, 0, -16};
    case VkRight:
        return {TKeyCommand::Scroll, false, 16, 0};
    case VkDown:
        return {TKeyCommand::Scroll, false, 0, 16};
    case VK_KEY_0:
    case VkNumpad0:
        if (ctrl)
            return {alt ? TKeyCommand::ActualSize : TKeyCommand::BestFit};
        return {};
    case VK_KEY_0 + 8:
    case VkMultiply:
        return {TKeyCommand::BestFit};
    case VkAdd:
    case VkOemPlus:
        return {TKeyCommand::ZoomIn};
    case VkSubtract:
    case VkOemMinus:
        return {TKeyCommand::ZoomOut};
    case VkDivide:
    case VkOem2:
        return {TKeyCommand::ActualSize};
    default:
        return {};
    }
}

}  // namespace

TKeyDecision DecideKeyDown(TVirtualKey key, Qt::KeyboardModifiers shift, const TWindowKeyState& state)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const bool shifted = shift & Qt::ShiftModifier;
    if (key == VK_ESCAPE)
        return DecideEscape(state);
    if (key == VK_TAB && ctrl) {
        // Consumed, so focus does not also move to the next control.
        return {shifted ? TKeyCommand::PreviousTab : TKeyCommand::NextTab, true};
    }
    if (!state.EditPage)
        return {};
    if (ctrl) {
        if (const TKeyCommand command = CtrlLetterCommand(key, shifted); command != TKeyCommand::None)
            return {command};
    }
    return ViewKey(key, ctrl, shift & Qt::AltModifier);
}

}  // namespace huebench
