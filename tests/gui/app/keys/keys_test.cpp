// The main window's keyboard commands: the key codes, the rules in their order, and the window
// carrying them out with the focus in and out of edit boxes.
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/window_keys.h"
#include "controls/my_tabs.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "support/fake_platform.h"
#include "support/find_child.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace huebench;

// addColumn and QFETCH look a column's type up in Qt's meta-type system, so the type of the "mods"
// column has to be declared there.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Replaced by init() before each test. It stands before form, so that form, declared later, is
    // destroyed first.
    TFakePlatform platform;
    std::unique_ptr<TForm_Main> form;
    QStringList calls;

    // The window with an image open (not modified, so nothing asks) and the editor's actions
    // recorded as they run; the file dialogs are cancelled at once.
    void Show(bool withImage = true)
    {
        // The new window is complete before the assignment destroys the old one, so a test that
        // calls Show() twice has two windows for a moment.
        form = std::make_unique<TForm_Main>(platform);
        TConvertImagePage* page = form->ConvertImagePage();
        page->Commands()->DialogExec = [](QDialog&) { return int(QDialog::Rejected); };
        // This covers the actions that exist under Commands() once the window is built. Seven
        // characters are cut from the object name, so "Action_ZoomIn" is noted as "ZoomIn".
        for (QAction* action : page->Commands()->findChildren<QAction*>())
            connect(action, &QAction::triggered, form.get(),
                    [this, action] { calls << action->objectName().mid(7); });  // after "Action_"
        if (withImage) {
            // At actual size the picture must be larger than the view, since EditPageKeys expects
            // the Left key to move the scroll position by the full 16.
            QVERIFY(page->Editor().NewImage(TDiscardReason::NewImage,
                                            TNewImage{TBitmap32(1200, 800, 0xFF808080u), false, {}, false}));
            // Makes Paste available whatever the clipboard holds; otherwise the Ctrl+V row of
            // EditPageKeys would depend on the desktop the test runs on.
            page->Commands()->SetPasteAvailable(true);
        }
        form->show();
        QApplication::setActiveWindow(form.get());
        // focusWidget() is null while no window of the program is active, so the focus checks in
        // the tests rely on this wait.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    TImageView* View() { return form->ConvertImagePage()->View(); }
    // Switches by way of the tab strip, not by setting the notebook's page, and returns the page
    // the notebook then shows. The focus is dropped after the switch, because changing pages can
    // itself move it to a control.
    QWidget* Page(int tab)
    {
        form->TabStrip()->SetActiveTabIndex(tab);
        QWidget* page = form->Notebook()->currentWidget();
        // Nothing focused: keys go to the window itself.
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        return page;
    }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // row sees the folder or the calls of another.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        platform = FakePlatformIn(*dir);
        calls.clear();
    }
    // Runs after a test that stopped at a failed check too, so the window is gone before init()
    // replaces the platform and the temporary folder.
    void cleanup() { form.reset(); }

    void KeyCodesByMeaning_data()
    {
        // Each row gives what a Qt key event carries and the code expected from it. The modifiers
        // matter because one Qt key can stand for two keys: Key_Plus gives 187 normally and 107
        // with the keypad flag.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("vk");
        const Qt::KeyboardModifiers none, shift(Qt::ShiftModifier), pad(Qt::KeypadModifier);
        QTest::newRow("= key") << int(Qt::Key_Equal) << none << 21u << 187;
        // The scan code differs from the = key's, 35 against 21, and the result is still 187: here
        // the character typed decides, not the place of the key.
        QTest::newRow("+ on its own key (German layout)") << int(Qt::Key_Plus) << none << 35u << 187;
        QTest::newRow("Shift+= typing +") << int(Qt::Key_Plus) << shift << 21u << 187;
        QTest::newRow("- key") << int(Qt::Key_Minus) << none << 20u << 189;
        QTest::newRow("_ on it") << int(Qt::Key_Underscore) << shift << 20u << 189;
        QTest::newRow("/ key") << int(Qt::Key_Slash) << none << 61u << 191;
        QTest::newRow("? on it") << int(Qt::Key_Question) << shift << 61u << 191;
        QTest::newRow("/ as Shift+7 (German layout)") << int(Qt::Key_Slash) << shift << 16u << 191;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << pad << 86u << 107;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << pad << 82u << 109;
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << pad << 106u << 111;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << pad << 63u << 106;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << pad << 90u << 96;
        // Without the keypad flag the asterisk counts as the digit key it is typed on, 56, while
        // the keypad's own key gives 106. RulesInTheirOrder expects BestFit for both codes.
        QTest::newRow("* as Shift+8") << int(Qt::Key_Asterisk) << shift << 17u << 56;
        QTest::newRow("0") << int(Qt::Key_0) << none << 19u << 48;
        QTest::newRow("O") << int(Qt::Key_O) << none << 32u << 79;
        // The Qt key is no Latin letter, so the scan code has to supply the answer: 32 gives 79,
        // as in the row for O. This is what lets Ctrl+O work in a Cyrillic layout.
        QTest::newRow("Cyrillic letter on the O key") << int(0x0449) << none << 32u << 79;
        QTest::newRow("Cyrillic letter on the V key") << int(0x043C) << none << 55u << 86;
        // Qt reports Shift+Tab as a key of its own. It must give the same 9 as Tab, because the
        // rules tell next from previous by the Shift modifier.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << 23u << 9;
        QTest::newRow("Control") << int(Qt::Key_Control) << none << 37u << 17;
        QTest::newRow("F5 has no code here") << int(Qt::Key_F5) << none << 71u << 0;
    }
    void KeyCodesByMeaning()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(quint32, scanCode);
        QFETCH(int, vk);
        QCOMPARE(int(VirtualKeyFromQt(key, mods, scanCode)), vk);
    }

    // Checks DecideKeyDown by itself, without a window: key code, modifiers and state go in, a
    // decision comes out. EditPageKeys and the Escape test then check that the window acts on such
    // decisions.
    void RulesInTheirOrder()
    {
        using C = TKeyCommand;
        const Qt::KeyboardModifiers none, ctrl(Qt::ControlModifier), alt(Qt::AltModifier);
        const Qt::KeyboardModifiers ctrlAlt = ctrl | alt, ctrlShift = ctrl | Qt::ShiftModifier;
        TWindowKeyState edit;
        edit.EditPage = true;
        // pick, drawing and panning are copies of edit and so have EditPage set; field and all
        // start from the default state.
        TWindowKeyState pick = edit, field, drawing = edit, panning = edit, all;
        pick.Picking = true;
        field.FocusHasOwnKeys = true;
        drawing.DrawingSelection = true;
        panning.OtherDrag = true;
        // Three conditions hold at once, so the row using this state shows which one wins: Escape
        // must give CancelPick, not FieldKey or CancelSelection.
        all.Picking = all.FocusHasOwnKeys = all.DrawingSelection = true;
        // Name doubles as the failure message. Consumed tells whether the key stops at the window:
        // Ctrl+Tab does, while Ctrl+O runs its command and still goes on.
        const struct {
            const char* Name;
            TVirtualKey Key;
            Qt::KeyboardModifiers Shift;
            TWindowKeyState State;
            C Command;
            bool Consumed;
        } cases[] = {
            {"Escape during a pick", 27, none, all, C::CancelPick, true},
            {"Escape during a pick on the edit page", 27, none, pick, C::CancelPick, true},
            {"Escape in a number field", 27, none, field, C::FieldKey, true},
            {"Escape while drawing a selection", 27, none, drawing, C::CancelSelection, false},
            {"Escape while panning does nothing", 27, none, panning, C::None, false},
            {"Escape with nothing going on", 27, ctrl, TWindowKeyState{}, C::HideWindow, false},
            {"Ctrl+Tab", 9, ctrl, TWindowKeyState{}, C::NextTab, true},
            {"Ctrl+Shift+Tab", 9, ctrlShift, field, C::PreviousTab, true},
            {"Tab alone goes to the control", 9, none, edit, C::None, false},
            {"arrows only on the edit page", 37, none, TWindowKeyState{}, C::None, false},
            {"Ctrl+C only on the edit page", 67, ctrl, TWindowKeyState{}, C::None, false},
            {"0 alone", 48, none, edit, C::None, false},
            {"Ctrl+0", 48, ctrl, edit, C::BestFit, false},
            {"Ctrl+Alt+keypad 0", 96, ctrlAlt, edit, C::ActualSize, false},
            {"8", 56, none, edit, C::BestFit, false},
            {"keypad *", 106, alt, edit, C::BestFit, false},
            {"=/+ key", 187, none, edit, C::ZoomIn, false},
            {"keypad -", 109, none, edit, C::ZoomOut, false},
            {"-/_ key", 189, ctrl, edit, C::ZoomOut, false},
            {"//? key", 191, none, edit, C::ActualSize, false},
            {"A alone", 65, none, edit, C::None, false},
            {"Ctrl+A", 65, ctrl, edit, C::SelectAll, false},
            {"Ctrl+Shift+S saves too", 83, ctrlShift, edit, C::Save, false},
            {"Ctrl+O", 79, ctrl, edit, C::Open, false},
            {"Ctrl+V", 86, ctrl, edit, C::Paste, false},
            {"Ctrl+C", 67, ctrl, edit, C::Copy, false},
            {"Ctrl+Z", 90, ctrl, edit, C::Undo, false},
            {"Ctrl+Shift+Z", 90, ctrlShift, edit, C::Redo, false},
            {"Ctrl+Y", 89, ctrl, edit, C::Redo, false},
            {"Z alone", 90, none, edit, C::None, false},
            {"Ctrl+Z only on the edit page", 90, ctrl, TWindowKeyState{}, C::None, false},
            {"Ctrl", 17, ctrl, edit, C::PanMode, false},
        };
        for (const auto& c : cases) {
            const TKeyDecision d = DecideKeyDown(c.Key, c.Shift, c.State);
            QVERIFY2(d.Command == c.Command, c.Name);
            QVERIFY2(d.Consumed == c.Consumed, c.Name);
        }
        // Scroll also carries a distance, so it is checked outside the table. The Up key gives -16
        // vertically, and holding Alt does not change that.
        const TKeyDecision up = DecideKeyDown(38, alt, edit);
        QCOMPARE(up.Command, C::Scroll);
        QCOMPARE(QPoint(up.Dx, up.Dy), QPoint(0, -16));
    }

    void EscapeHidesTheWindowOnlyWhenNothingIsGoingOn()
    {
        Show();
        Page(2);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());

        // In a number field Escape is the field's: a pending value is settled there and the window
        // stays.
        Show();
        Page(0);
        auto* edit = Child<QLineEdit>(form.get(), "Edit_R");
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // 300 lies outside the field's range and stays unsettled until the key arrives. The check
        // below accepts any result of at most 255, whichever way the field settles it.
        edit->setText(QStringLiteral("300"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(edit->text().toInt() <= 255);

        // A selection being drawn is cancelled first; panning leaves Escape alone; the next Escape
        // hides the window.
        Page(1);
        const QPoint mid = View()->rect().center();
        // The view's handlers are called directly, so no real mouse events are needed. A left
        // press and a move of 20 pixels each way are enough to count as drawing a selection.
        View()->ImageViewMouseDown(Qt::LeftButton, Qt::NoModifier, mid, nullptr);
        View()->ImageViewMouseMove(Qt::NoModifier, mid + QPoint(20, 20), nullptr);
        QVERIFY(View()->ToolDragging());
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!View()->ToolDragging());
        QVERIFY(!form->ConvertImagePage()->Document().SelectionVisible());
        // CancelSelection leaves the key unconsumed, so the same press travels on. It must not be
        // taken for a second Escape with nothing going on, which would hide the window.
        QVERIFY(form->isVisible());
        View()->ImageViewMouseDown(Qt::MiddleButton, Qt::NoModifier, mid, nullptr);
        QVERIFY(View()->Panning());
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        // The pan has to end before the last press: while it lasts, the decision for Escape is
        // None and the window would stay.
        View()->ImageViewMouseUp(Qt::MiddleButton, Qt::NoModifier, mid, nullptr);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    // Starting on the last page shows the wrap in both directions: next goes from 2 to 0, previous
    // from 0 back to 2.
    void CtrlTabCyclesThePages()
    {
        Show();
        Page(2);
        QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form->TabStrip()->ActiveTabIndex(), 0);
        QCOMPARE(form->Notebook()->currentIndex(), 0);
        QTest::keyClick(form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->TabStrip()->ActiveTabIndex(), 2);
        // Also with the focus in an edit box.
        Page(0);
        auto* edit = Child<QLineEdit>(form.get(), "Edit_H");
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // From page 0 a single step gives 1, so a key handled both by the edit box's parents and
        // by the window would show as 2.
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form->TabStrip()->ActiveTabIndex(), 1);
    }

    void EditPageKeys()
    {
        Show();
        Page(1);
        // An empty Call need not mean an idle key: Left and Ctrl+A are carried out by the view and
        // not by an action, and are checked after the loop. 0 and S do nothing without Ctrl.
        const struct {
            int Key;
            Qt::KeyboardModifiers Mods;
            const char* Call;  // the action that runs; empty: none
        } keys[] = {
            {Qt::Key_Equal, Qt::NoModifier, "ZoomIn"},
            {Qt::Key_Plus, Qt::KeypadModifier, "ZoomIn"},
            {Qt::Key_Minus, Qt::NoModifier, "ZoomOut"},
            {Qt::Key_Slash, Qt::KeypadModifier, "ActualSize"},
            {Qt::Key_Asterisk, Qt::ShiftModifier, "BestFit"},
            {Qt::Key_0, Qt::NoModifier, ""},
            {Qt::Key_0, Qt::ControlModifier, "BestFit"},
            {Qt::Key_0, Qt::ControlModifier | Qt::AltModifier, "ActualSize"},
            {Qt::Key_Left, Qt::NoModifier, ""},
            {Qt::Key_A, Qt::ControlModifier, ""},
            {Qt::Key_C, Qt::ControlModifier, "Copy"},
            {Qt::Key_O, Qt::ControlModifier, "Open"},
            {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Save"},
            {Qt::Key_S, Qt::NoModifier, ""},
            {Qt::Key_Z, Qt::ControlModifier, ""},  // nothing to undo: the action is disabled
            {Qt::Key_V, Qt::ControlModifier, "Paste"},
        };
        for (const auto& k : keys) {
            calls.clear();
            QTest::keyPress(form.get(), Qt::Key(k.Key), k.Mods);
            // Checked before the release, because commands run on the press. Joining the list
            // makes an action that ran twice read "Open,Open" and fail as well.
            QCOMPARE(calls.join(QLatin1Char(',')), QLatin1String(k.Call));
            QTest::keyRelease(form.get(), Qt::Key(k.Key), k.Mods);
        }

        // The view's own keys: arrows scroll, Ctrl+A selects everything.
        QTest::keyClick(form.get(), Qt::Key_Slash);
        const int x = View()->Zoom().ScrollX();
        QTest::keyClick(form.get(), Qt::Key_Left);
        QCOMPARE(View()->Zoom().ScrollX(), x - 16);
        QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(form->ConvertImagePage()->Document().HasSelection());

        // Ctrl enters the pan mode; releasing it leaves, on any page.
        QTest::keyPress(form.get(), Qt::Key_Control);
        QVERIFY(View()->CtrlHeld());
        // The page changes while Ctrl is still down, so the release arrives where the edit page's
        // keys no longer apply. If it were ignored there, the view would stay in pan mode.
        Page(2);
        QTest::keyRelease(form.get(), Qt::Key_Control);
        QVERIFY(!View()->CtrlHeld());
    }

    // The keys reach the real image view, and follow the toolbar: nothing without an image.
    void ZoomAndSelectionKeysWorkOnTheImage()
    {
        Show(false);
        TConvertImagePage* page = form->ConvertImagePage();
        TImageView* view = page->View();
        Page(1);
        QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!page->Document().HasSelection());  // nothing to see without an image

        QVERIFY(page->Commands()->LoadImageFile(QStringLiteral(HUEBENCH_TEST_DATA "/codecs/rgb24.png")));
        const float fitted = view->Scale();
        QTest::keyClick(form.get(), Qt::Key_Slash);
        QCOMPARE(view->Scale(), 1.0f);
        QVERIFY(!view->IsBestFit());
        QTest::keyClick(form.get(), Qt::Key_Equal);
        QVERIFY(view->Scale() > 1.0f);
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::KeypadModifier);
        // One step out has to undo one step in. QCOMPARE allows floats a small relative
        // difference, so rounding in the steps does not matter.
        QCOMPARE(view->Scale(), 1.0f);
        QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
        QVERIFY(view->IsBestFit());
        QCOMPARE(view->Scale(), fitted);

        QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(page->Document().SelectionVisible());
        const TFloatRect all = page->Document().Selection();
        QCOMPARE(QRectF(all.Left, all.Top, all.Right - all.Left, all.Bottom - all.Top),
                 QRectF(0, 0, page->Document().Width(), page->Document().Height()));
    }

    // Open and Save run a modal dialog from inside the key press, and the focus is elsewhere when
    // it closes. The key, not consumed, then goes on to the parents of the control that had the
    // focus: the command must not run again for them.
    void ACommandThatMovesTheFocusRunsOncePerKey()
    {
        Show();
        QWidget* page = Page(1);
        auto* edit = new QLineEdit(page);  // a control of the page that leaves Ctrl+O alone
        edit->show();
        // The two passes leave the focus in different places: first nothing has it, then the page
        // has it, which is itself one of the parents the unconsumed key goes on to.
        for (const bool clear : {true, false}) {
            QAction* open = form->ConvertImagePage()->Action(TImageCommand::Open);
            // Does to the focus what a real dialog would, as DialogExec returns at once in this
            // test. Show() connected its recorder earlier, so the call is already noted when this
            // runs.
            const auto moved = connect(open, &QAction::triggered, form.get(), [clear, page] {
                if (clear && QApplication::focusWidget())
                    QApplication::focusWidget()->clearFocus();
                else if (!clear)
                    page->setFocus();
            });
            page->setFocusPolicy(Qt::StrongFocus);
            // The second press guards the other side: a window that remembers a key it has handled
            // must not ignore the next, separate press.
            for (int press = 1; press <= 2; ++press) {
                calls.clear();
                edit->setFocus();
                QTRY_COMPARE(QApplication::focusWidget(), edit);
                QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
                QCOMPARE(calls, QStringList{"Open"});
            }
            disconnect(moved);
        }
    }

    // A mark's text being typed in the view keeps its keys: "-" is typed, not a zoom, and Escape
    // gives the text up without hiding the window; Ctrl+S still saves, with the text laid in.
    void TypingAMarkTextKeepsItsKeys()
    {
        Show();
        TConvertImagePage* page = form->ConvertImagePage();
        Page(1);
        page->SelectMarkTool(TMarkToolKind::Text);
        // Returns the line edit that the click opened, or null if there is none, so the callers
        // check it before use.
        const auto typeAt = [&](QPoint at) {
            QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, at);
            QLineEdit* edit = page->MarkTool()->TextEditor();
            if (edit)
                edit->setFocus();
            return edit;
        };
        QLineEdit* edit = typeAt(QPoint(40, 40));
        QVERIFY(edit);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // On the edit page "-" zooms out and "=" zooms in; an unchanged scale shows that neither
        // was also taken as a command.
        const float scale = View()->Scale();
        QTest::keyClicks(edit, QStringLiteral("a-b=c"));
        QCOMPARE(edit->text(), QStringLiteral("a-b=c"));
        QCOMPARE(View()->Scale(), scale);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(!page->MarkTool()->TextEditor());
        QVERIFY(page->Document().Marks().empty());

        edit = typeAt(QPoint(60, 60));
        QVERIFY(edit);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("ok"));
        calls.clear();
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(calls, QStringList{"Save"});
        // The dialog was cancelled: the text is a mark, still over the pixels.
        QCOMPARE(page->Document().Marks().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(page->Document().Marks()[0].Text), QStringLiteral("ok"));
    }

    void OtherPagesLeaveKeysToTheControl()
    {
        Show();
        Page(0);
        auto* edit = Child<QLineEdit>(form.get(), "Edit_R");
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        const int before = edit->text().toInt();
        QTest::keyClick(edit, Qt::Key_Up);  // the field's own step
        // The field's range ends at 255, so a start value of 255 must stay as it is.
        QCOMPARE(edit->text().toInt(), std::min(before + 1, 255));
        for (auto key : {Qt::Key_Equal, Qt::Key_Left, Qt::Key_0})
            QTest::keyClick(edit, key, Qt::ControlModifier);
        // Sent to the window and not to the field, so the empty list also covers a key that no
        // control had a chance to take.
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(calls.isEmpty());
    }
};

QTEST_MAIN(TKeysTest)
#include "keys_test.moc"
