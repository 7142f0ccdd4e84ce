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

TKeyDecision DecideKeyDown(TVirtualKey key, Qt::KeyboardModifiers shift, const TWindowKeyState& state)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const bool alt = shift & Qt::AltModifier;
    TKeyDecision d;
    if (key == VK_ESCAPE) {
        if (state.Picking)
            d = {TKeyCommand::CancelPick, true};
        else if (state.FocusHasOwnKeys)
            d = {TKeyCommand::FieldKey, true};
        else if (state.DrawingSelection)
            d = {TKeyCommand::CancelSelection, false};
        else if (!state.OtherDrag)
            d = {TKeyCommand::HideWindow, false};
        return d;
    }
    if (key == VK_TAB && ctrl) {
        // Consumed, so focus does not also move to the next control.
        d = {(shift & Qt::ShiftModifier) ? TKeyCommand::PreviousTab : TKeyCommand::NextTab, true};
        return d;
    }
    if (!state.EditPage)
        return d;
    switch (key) {
    case VK_CONTROL:
        d.Command = TKeyCommand::PanMode;
        break;
    case VkLeft:
        d = {TKeyCommand::Scroll, false, -16, 0};
        break;
    case VkUp:
        d = {TKeyCommand::Scroll, false, 0, -16};
        break;
    case VkRight:
        d = {TKeyCommand::Scroll, false, 16, 0};
        break;
    case VkDown:
        d = {TKeyCommand::Scroll, false, 0, 16};
        break;
    case VK_KEY_0:
    case VkNumpad0:
        if (ctrl)
            d.Command = alt ? TKeyCommand::ActualSize : TKeyCommand::BestFit;
        break;
    case VK_KEY_0 + 8:
    case VkMultiply:
        d.Command = TKeyCommand::BestFit;
        break;
    case VkAdd:
    case VkOemPlus:
        d.Command = TKeyCommand::ZoomIn;
        break;
    case VkSubtract:
    case VkOemMinus:
        d.Command = TKeyCommand::ZoomOut;
        break;
    case VkDivide:
    case VkOem2:
        d.Command = TKeyCommand::ActualSize;
        break;
    case VK_KEY_A + ('A' - 'A'):
        if (ctrl)
            d.Command = TKeyCommand::SelectAll;
        break;
    case VK_KEY_A + ('C' - 'A'):
        if (ctrl)
            d.Command = TKeyCommand::Copy;
        break;
    case VK_KEY_A + ('O' - 'A'):
        if (ctrl)
            d.Command = TKeyCommand::Open;
        break;
    case VK_KEY_A + ('S' - 'A'):
        if (ctrl)
            d.Command = TKeyCommand::Save;
        break;
    case VK_KEY_A + ('V' - 'A'):
        if (ctrl)
            d.Command = TKeyCommand::Paste;
        break;
    case VK_KEY_A + ('Y' - 'A'):
        if (ctrl)
            d.Command = TKeyCommand::Redo;
        break;
    case VK_KEY_A + ('Z' - 'A'):
        if (ctrl)
            d.Command = (shift & Qt::ShiftModifier) ? TKeyCommand::Redo : TKeyCommand::Undo;
        break;
    default:
        break;
    }
    return d;
}

}  // namespace huebench
