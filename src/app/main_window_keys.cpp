// The main window's keyboard: the key preview that shows the window every key first, and the
// commands it carries out (the decisions are in window_keys.h).
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/pipette.h"
#include "app/select_color_page.h"
#include "app/window_keys.h"
#include "controls/my_tabs.h"
#include "editor/image_view.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <optional>

namespace huebench {

namespace {

// The window's key preview: key presses and releases for the focused control of the window (or
// the window itself when nothing has the focus) pass through the window's handlers first.
class TKeyPreview : public QObject {
public:
    explicit TKeyPreview(TForm_Main* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(event);
        if (IsPropagationOfLast(k, w))
            return false;
        last_ = {};
        QWidget* focus = QApplication::focusWidget();
        // Once per event: the receiver is the focused widget, not a parent it propagates to.
        if (w->window() != form_ || (focus ? w != focus : w != form_))
            return false;
        int key = int(VirtualKeyFromQt(k->key(), k->modifiers(), k->nativeScanCode()));
        if (key == 0)
            return false;
        if (type == QEvent::KeyPress)
            form_->FormKeyDown(key, k->modifiers());
        else if (!k->isAutoRepeat())
            form_->FormKeyUp(key, k->modifiers());
        // Taken after the handler: the keys of a modal dialog it ran came through here meanwhile.
        last_ = {k, w, type, k->key(), k->modifiers(), k->nativeScanCode(), k->timestamp()};
        return key == 0;
    }

private:
    // A key that is not consumed goes on to the parents of the focused widget, each time through
    // here. The focus cannot tell those from a new key when a command moved it (a modal dialog
    // closing leaves it elsewhere), so the event handled last is recognised by what it carries.
    struct TLastKey {
        const QKeyEvent* Event = nullptr;
        QPointer<QWidget> Receiver;
        QEvent::Type Type = QEvent::None;
        int Key = 0;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode = 0;
        quint64 Timestamp = 0;
    };
    bool IsPropagationOfLast(const QKeyEvent* k, const QWidget* w) const
    {
        return last_.Event == k && last_.Receiver && w != last_.Receiver && w->isAncestorOf(last_.Receiver) &&
               last_.Type == k->type() && last_.Key == k->key() && last_.Modifiers == k->modifiers() &&
               last_.ScanCode == k->nativeScanCode() && last_.Timestamp == k->timestamp();
    }

    TForm_Main* form_;
    TLastKey last_;
};

// The six number fields of the Select Color page take Escape themselves.
bool IsNumberField(const QWidget* w)
{
    static const QStringList names = {QStringLiteral("Edit_H"), QStringLiteral("Edit_S"),
                                      QStringLiteral("Edit_V"), QStringLiteral("Edit_R"),
                                      QStringLiteral("Edit_G"), QStringLiteral("Edit_B")};
    return qobject_cast<const QLineEdit*>(w) && names.contains(w->objectName());
}

// The key commands that are the editor's commands.
std::optional<TImageCommand> EditorCommand(TKeyCommand command)
{
    switch (command) {
    case TKeyCommand::ActualSize:
        return TImageCommand::ActualSize;
    case TKeyCommand::BestFit:
        return TImageCommand::BestFit;
    case TKeyCommand::ZoomIn:
        return TImageCommand::ZoomIn;
    case TKeyCommand::ZoomOut:
        return TImageCommand::ZoomOut;
    case TKeyCommand::Copy:
        return TImageCommand::Copy;
    case TKeyCommand::Open:
        return TImageCommand::Open;
    case TKeyCommand::Save:
        return TImageCommand::Save;
    case TKeyCommand::Paste:
        return TImageCommand::Paste;
    case TKeyCommand::Undo:
        return TImageCommand::Undo;
    case TKeyCommand::Redo:
        return TImageCommand::Redo;
    default:
        return std::nullopt;
    }
}

}  // namespace

void TForm_Main::InstallKeyPreview()
{
    qApp->installEventFilter(new TKeyPreview(this));
}

// ---- keyboard ----

void TForm_Main::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* focus = QApplication::focusWidget();
    TImageView* view = page_EditImage_->View();
    TWindowKeyState state;
    state.Picking = page_SelectColor_->Pipette().IsPicking();
    state.FocusHasOwnKeys = focus && focus->window() == this && IsNumberField(focus);
    state.DrawingSelection = view->ToolDragging();
    state.OtherDrag = view->DraggingOther();
    state.EditPage = notebook_->currentWidget() == page_EditImage_;
    const TKeyDecision d = DecideKeyDown(TVirtualKey(Key), Shift, state);
    // A mark's text being typed keeps its keys (Escape gives it up, "-" is a letter, Ctrl+Z undoes
    // typing); saving (which lays the text into the pixels) and changing the tab still work.
    if (focus && focus == page_EditImage_->MarkTool()->TextEditor() && d.Command != TKeyCommand::Save &&
        d.Command != TKeyCommand::NextTab && d.Command != TKeyCommand::PreviousTab)
        return;
    if (const auto command = EditorCommand(d.Command)) {
        // A disabled action does not run.
        page_EditImage_->Action(*command)->trigger();
    } else {
        switch (d.Command) {
        case TKeyCommand::CancelPick:
            page_SelectColor_->Pipette().CancelPick();
            break;
        case TKeyCommand::FieldKey:
            page_SelectColor_->Edit_KeyDown(static_cast<QLineEdit*>(focus), Qt::Key_Escape);
            break;
        case TKeyCommand::CancelSelection:
            view->CancelToolDrag();
            break;
        case TKeyCommand::HideWindow:
            close();
            break;
        case TKeyCommand::NextTab:
            tabStrip_->SelectNextTab();
            break;
        case TKeyCommand::PreviousTab:
            tabStrip_->SelectPreviousTab();
            break;
        case TKeyCommand::PanMode:
            view->CtrlKeyDown();
            break;
        case TKeyCommand::Scroll:
            view->ScrollByKey(d.Dx, d.Dy);
            break;
        case TKeyCommand::SelectAll:
            view->SelectAll();
            break;
        default:
            break;
        }
    }
    if (d.Consumed)
        Key = 0;
}

void TForm_Main::FormKeyUp(int& Key, Qt::KeyboardModifiers)
{
    // Every page: the pan mode ends wherever Ctrl is released in the window.
    if (Key == int(VK_CONTROL))
        page_EditImage_->View()->CtrlKeyUp();
}

}  // namespace huebench
