// The painted controls as widgets: mouse handling, events, captions over the buffer, hints.
#include "controls/my_button.h"
#include "controls/my_hint.h"
#include "controls/my_tabs.h"
#include "controls/paint_widget.h"
#include "resources/embedded_images.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>

using namespace huebench;

namespace {

// QColor::rgb() always returns alpha 0xFF, so the result compares directly with pixels whose alpha
// is forced to 0xFF.
QRgb Rgb(BgrColor c) { return ToQColor(c).rgb(); }

// Does the image hold a pixel of exactly 'above' directly over one of exactly 'below'?
bool HasPixelOver(const QImage& img, QRgb above, QRgb below, QRect area)
{
    // The last image row is cut off because each test also reads row y + 1: in a 24 pixel high
    // image the scan ends at 22 and compares it with 23. An area outside the image becomes empty,
    // the loops do not run and the result is false.
    area &= img.rect().adjusted(0, 0, 0, -1);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) == above && (img.pixel(x, y + 1) | 0xFF000000u) == below)
                return true;
    return false;
}

// RGB32 reads back with alpha 0xFF, so grabbed images match Rgb() values and can be compared whole
// with other images converted to the same format.
QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Moves the real pointer and tells the widget, as a hover does.
void PointerTo(QWidget& w, QPoint p, Qt::MouseButtons held = Qt::NoButton)
{
    // The pointer itself is moved too, so code that asks QCursor::pos() instead of reading the
    // event sees the same place.
    QCursor::setPos(w.mapToGlobal(p));
    // A move names no button of its own; buttons still down go into 'held', which is how a drag is
    // told from a hover. The point may lie outside the widget. sendEvent delivers at once, so
    // callers can check the result on the next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w.mapToGlobal(p)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

void Click(QWidget& w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    QCursor::setPos(w.mapToGlobal(p));
    QTest::mouseClick(&w, button, Qt::NoModifier, p);
}

}  // namespace

// Qt Test runs each private slot as a test, and each builds its own widgets. MakeTabs is under
// plain private so that it is not run as one.
class ControlsTest : public QObject {
    Q_OBJECT

private:
    // Returns a shown strip with three tabs, the first active. The change handler keeps the
    // 'changes' pointer, so the counter has to outlive the strip; the tests declare it first for
    // that reason.
    std::unique_ptr<TMyTabs> MakeTabs(int* changes)
    {
        auto tabs = std::make_unique<TMyTabs>();
        tabs->resize(500, 24);
        tabs->setFixedHeight(24);
        QFont bold = tabs->font();
        bold.setBold(true);
        tabs->setFont(bold);
        tabs->SetTextIndent(16);
        for (const char* caption : {"SELECT COLOR", "CONVERT IMAGE", "SETTINGS"})
            tabs->AddTab(caption);
        // The handler takes the raw pointer because the unique_ptr is moved out to the caller. A
        // failed QCOMPARE returns from the handler only: the failure is recorded, the count is
        // skipped and the test goes on.
        tabs->OnTabChange = [changes, t = tabs.get()](QObject* sender) {
            QCOMPARE(sender, t);
            ++*changes;
        };
        tabs->move(50, 50);
        tabs->show();
        // QVERIFY leaves the function with a bare return, which a function with a result cannot
        // use, so a failure here is only logged.
        if (!QTest::qWaitForWindowExposed(tabs.get()))
            qWarning("tab strip not exposed");
        tabs->grab();  // one rendering, so hit testing has its rectangles
        return tabs;
    }

private slots:
    void tabs_clickSelectsOnlyANewTabWithTheLeftButton()
    {
        int changes = 0;
        auto tabs = MakeTabs(&changes);
        const std::vector<TRect> r = tabs->TabRects();
        QCOMPARE(int(r.size()), 3);
        const QFontMetrics fm(tabs->font());
        // The expected width is measured with the strip's own font, so it holds for whatever bold
        // font the machine supplies. The fixed part, 33, is twice the indent of 16 plus 1.
        QCOMPARE(r[0].Width(), fm.horizontalAdvance("SELECT COLOR") + 33);
        // Tabs meet without a gap: Right of one is Left of the next. That is why r[2].Right + 10
        // below is past the last tab.
        QCOMPARE(r[1].Left, r[0].Right);

        Click(*tabs, {r[1].Left + 3, 10});
        QCOMPARE(tabs->ActiveTabIndex(), 1);
        QCOMPARE(changes, 1);

        Click(*tabs, {r[1].Left + 3, 10});                    // already active
        Click(*tabs, {r[0].Left + 3, 10}, Qt::RightButton);   // not the left button
        Click(*tabs, {r[0].Left + 3, 10}, Qt::MiddleButton);
        Click(*tabs, {r[2].Right + 10, 10});                  // right of the tabs
        // The index alone could not reveal a repeated event for the tab that is already active, so
        // the count is checked as well.
        QCOMPARE(tabs->ActiveTabIndex(), 1);
        QCOMPARE(changes, 1);
    }

    void tabs_selectNextAndPreviousWrapAround()
    {
        int changes = 0;
        auto tabs = MakeTabs(&changes);
        // Going back from index 0 wraps to 2, and going forward from 2 wraps to 0, which makes two
        // changes.
        tabs->SelectPreviousTab();
        QCOMPARE(tabs->ActiveTabIndex(), 2);
        tabs->SelectNextTab();
        QCOMPARE(tabs->ActiveTabIndex(), 0);
        QCOMPARE(changes, 2);
        tabs->SetActiveTabIndex(0);  // same value: no event
        QCOMPARE(changes, 2);

        // With no tabs there is nothing to wrap around, and a remainder by the tab count would
        // divide by zero. Both calls must leave the index at 0 and raise no event.
        tabs->ClearTabs();
        // Hit testing works on the rectangles of the last rendering, so the emptied strip is
        // rendered before the cursor is looked up.
        tabs->grab();
        tabs->SelectNextTab();
        tabs->SelectPreviousTab();
        QCOMPARE(tabs->ActiveTabIndex(), 0);
        QCOMPARE(changes, 2);
        // This point lay in the first tab before the clear; -1 shows that no old rectangle answers
        // for it.
        QCursor::setPos(tabs->mapToGlobal(QPoint(5, 5)));
        QCOMPARE(tabs->TabAtCursor(), -1);
    }

    void tabs_hoverFollowsThePointerAndCaptionsHaveAShadow()
    {
        int changes = 0;
        auto tabs = MakeTabs(&changes);
        const std::vector<TRect> r = tabs->TabRects();
        const TMyTabsColors c;

        PointerTo(*tabs, {r[1].Left + 2, 5});
        QCOMPARE(tabs->HoverTabIndex(), 1);
        QImage img = Grab(*tabs);
        QCOMPARE(img.pixel(r[1].Left + 1, 0), Rgb(c.HoverTabColor1));
        // Row 23 is the last of the 24. The bottom line runs under an inactive tab even while it
        // is hovered.
        QCOMPARE(img.pixel(r[1].Left + 1, 23), Rgb(c.BottomLineColor));
        // No colour is named for the active tab here; the screen only has to show what the buffer
        // holds. The buffer's alpha is forced to 0xFF because the grabbed pixel has that value.
        QCOMPARE(img.pixel(r[0].Left + 1, 23), tabs->Buffer().Pixel(r[0].Left + 1, 23) | 0xFF000000u);

        PointerTo(*tabs, {r[2].Right + 20, 5});  // onto the empty area
        QCOMPARE(tabs->HoverTabIndex(), -1);
        // A new grab is needed because the earlier image still shows the hovered tab.
        img = Grab(*tabs);
        QCOMPARE(img.pixel(r[1].Left + 1, 0), Rgb(c.BackgroundColor1));

        // Dark caption with a light shadow one pixel below, on the active and an inactive tab.
        auto area = [&](int i) { return QRect(r[i].Left, 0, r[i].Width(), 24); };
        // The colours must match exactly, so softened glyph edges do not count. One solid text
        // pixel with a pure shadow pixel right under it is enough.
        QVERIFY(HasPixelOver(img, Rgb(c.ActiveTabTextColor), Rgb(c.ActiveTabTextShadowColor), area(0)));
        QVERIFY(HasPixelOver(img, Rgb(c.TabTextColor), Rgb(c.TabTextShadowColor), area(1)));
    }

    void button_pressDragOffAndReleaseFollowTheMouse()
    {
        QWidget parent;
        parent.resize(200, 100);
        TMyButton button(&parent);
        // The button is 29 pixels wide, so x = 10 is inside it and x = 60 is outside in the steps
        // below.
        button.setGeometry(20, 20, 29, 26);
        int clicks = 0, downs = 0, ups = 0;
        button.OnClick = [&](QObject*) { ++clicks; };
        Qt::MouseButton lastButton = Qt::NoButton;
        QPoint lastDown;
        button.OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            ++downs;
            lastButton = b;
            lastDown = QPoint(x, y);
        };
        button.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++ups; };
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        PointerTo(button, {10, 10});
        QCOMPARE(button.Look(), TButtonLook::Hover);
        QTest::mousePress(&button, Qt::LeftButton, {}, {10, 10});
        QCOMPARE(button.Look(), TButtonLook::Pressed);
        QCOMPARE(lastButton, Qt::LeftButton);
        QCOMPARE(lastDown, QPoint(10, 10));
        PointerTo(button, {60, 10}, Qt::LeftButton);  // dragged off, still held
        // While the button is held outside, the look falls back to Hover, not Normal, and it
        // returns to Pressed when the pointer comes back.
        QCOMPARE(button.Look(), TButtonLook::Hover);
        PointerTo(button, {12, 12}, Qt::LeftButton);  // and back
        QCOMPARE(button.Look(), TButtonLook::Pressed);
        PointerTo(button, {60, 10}, Qt::LeftButton);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, {60, 10});
        // The release happens with the pointer outside, so no hover is left over from the drag.
        QCOMPARE(button.Look(), TButtonLook::Normal);
        QCOMPARE(clicks, 0);  // released outside
        QCOMPARE(downs, 1);
        // OnMouseUp reports the release wherever it happens, while OnClick needs it inside the
        // button.
        QCOMPARE(ups, 1);

        PointerTo(button, {10, 10});
        QTest::mouseClick(&button, Qt::LeftButton, {}, {10, 10});
        QCOMPARE(clicks, 1);
        // What the platform sends for a double click: press, release, double click, release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // A release event names the button in button() but no longer lists it in buttons(), so
            // the two arguments differ for that type.
            const bool up = type == QEvent::MouseButtonRelease;
            QMouseEvent e(type, QPointF(10, 10), QPointF(button.mapToGlobal(QPoint(10, 10))), Qt::LeftButton,
                          up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&button, &e);
        }
        // One click came from mouseClick and two from the sequence. The double click event takes
        // the place of the second press; a button that ignored it would stop at 2.
        QCOMPARE(clicks, 3);  // a double click is two clicks
        QTest::mouseClick(&button, Qt::RightButton, {}, {10, 10});
        QCOMPARE(clicks, 3);

        button.SetState(TMyButtonStates(TMyButtonState::bsDown));
        PointerTo(button, {60, 60});
        // bsDown latches the pressed look: no mouse button is held and the pointer is outside, yet
        // it stays Pressed.
        QCOMPARE(button.Look(), TButtonLook::Pressed);
        QCOMPARE(Grab(button).pixel(10, 1), Rgb(button.Colors().PressedColor_Shadow));
    }

    // Tab reaches the button, a dotted mark shows the focus, Space and Enter press it (a held
    // action ends with the key; one the press left running, as the pipette's, does not), and a
    // screen reader finds it by caption or hint and can press it.
    void button_keyboardFocusMarkPressAndAccessibleName()
    {
        QWidget parent;
        parent.resize(200, 60);
        // Tab order follows the order of creation, so this widget is made first and Tab then moves
        // from it to the button.
        QWidget before(&parent);
        before.setFocusPolicy(Qt::StrongFocus);
        TMyButton button(&parent);
        button.setGeometry(20, 20, 90, 26);
        button.SetCaption(QStringLiteral("COPY"));
        // Event names go into one list so that their order is checked along with their number.
        QStringList events;
        button.OnClick = [&](QObject*) { events << QStringLiteral("click"); };
        button.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            events << QStringLiteral("down");
        };
        button.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            events << QStringLiteral("up");
        };
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // hasFocus() is true only in the active window, so the window is activated before any
        // focus check.
        QApplication::setActiveWindow(&parent);
        before.setFocus();
        // Taken before Tab is sent, as the reference that the focused picture must differ from.
        const QImage unfocused = Grab(button);
        QTest::keyClick(&before, Qt::Key_Tab);
        QVERIFY(button.hasFocus());
        QVERIFY2(Grab(button) != unfocused, "no focus mark");

        // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them
        // separately, so both are tried.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            events.clear();
            QTest::keyClick(&button, key);
            QCOMPARE(events,
                     (QStringList{QStringLiteral("down"), QStringLiteral("click"), QStringLiteral("up")}));
        }
        // A press that latched the button down (a pick running) keeps it going after the key.
        events.clear();
        // The handler sets bsDown during the press, so the button has to look at its state after
        // calling it. The click still follows, but the "up" is left out.
        button.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            events << QStringLiteral("down");
            button.SetState(TMyButtonStates(TMyButtonState::bsDown));
        };
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(events, (QStringList{QStringLiteral("down"), QStringLiteral("click")}));
        // Clears the latch, so the next checks start from a button that is not held down.
        button.SetState(0);
        // Disabled: nothing; a modified key is not a press.
        events.clear();
        QTest::keyClick(&button, Qt::Key_Space, Qt::ControlModifier);
        button.setEnabled(false);
        // Called directly, so that the button's own check of its enabled state is tested, whatever
        // Qt does with keys for a disabled widget.
        button.PressByKey();
        QVERIFY(events.isEmpty());
        button.setEnabled(true);

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("COPY"));
        button.SetCaption(QString());
        button.SetHint(QStringLiteral("Open"));
        // The same interface object now answers with the hint, so the name is worked out when
        // asked for and not stored. The caption comes first and the hint is used when it is empty.
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Open"));
        QVERIFY(a->actionInterface());
        events.clear();
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The latching OnMouseDown is still installed, so the check asks only for the click and
        // not for a full press sequence.
        QVERIFY(events.contains(QStringLiteral("click")));
        // The mouse does not take the focus away from where the user types.
        before.setFocus();
        QTest::mouseClick(&button, Qt::LeftButton, {}, {10, 10});
        QVERIFY(before.hasFocus());
    }

    void button_disabledIconIsGreyAndFollowsIconChanges()
    {
        QWidget parent;
        TMyButton button(&parent);
        button.setGeometry(0, 0, 30, 26);
        TBitmap32 red(16, 16, 0xFFE02020);
        button.SetIcon(red);
        // Overwrites the source with black. If the button shared these pixels, the next check
        // would read black instead of red.
        red.SetSize(16, 16, 0xFF000000);  // the button holds its own copy
        button.RenderBuffer();
        // A 16 x 16 icon centred in 30 x 26 covers x 7 to 22 and y 5 to 20, so (15, 13) lies well
        // within it.
        QCOMPARE(button.Buffer().Pixel(15, 13), 0xFFE02020u);
        // The grey copy is made on demand: it does not exist until the button is rendered while
        // disabled.
        QVERIFY(!button.HasDisabledIcon());

        button.setEnabled(false);
        button.RenderBuffer();
        QVERIFY(button.HasDisabledIcon());
        const TColor32 face = ToColor32(button.Colors().Color_Disabled);
        QCOMPARE(button.Buffer().Pixel(15, 13), BlendRegMaster(Grayscale(0xFFE02020), face, 170));

        button.SetIcon(TBitmap32(16, 16, 0xFF20E020));  // while disabled: a fresh grey copy
        // SetIcon must drop the old grey copy, or the disabled button would go on showing the red
        // icon's grey. The new copy appears with the next rendering.
        QVERIFY(!button.HasDisabledIcon());
        button.RenderBuffer();
        QCOMPARE(button.Buffer().Pixel(15, 13), BlendRegMaster(Grayscale(0xFF20E020), face, 170));

        button.setEnabled(true);
        button.RenderBuffer();
        QCOMPARE(button.Buffer().Pixel(15, 13), 0xFF20E020u);
    }

    void button_captionWithShadowAndCornersInTheParentColor()
    {
        QWidget parent;
        QPalette pal = parent.palette();
        // An unusual window colour, so that corner pixels blended over it cannot be mistaken for a
        // default background.
        pal.setColor(QPalette::Window, QColor(0x11, 0x99, 0x33));
        parent.setPalette(pal);
        TMyButton button(&parent);
        button.setGeometry(0, 0, 140, 26);
        QFont bold = button.font();
        bold.setBold(true);
        // A size in pixels keeps the text width independent of the screen's resolution setting, so
        // the caption fits the 140 pixels.
        bold.setPixelSize(14);
        button.setFont(bold);
        button.SetCaption("COPY TO CLIPBOARD");
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage img = Grab(button);
        const int w = QFontMetrics(bold).horizontalAdvance("COPY TO CLIPBOARD");
        // The division rounds down, so with an odd remainder the spare pixel goes to the right of
        // the caption.
        QCOMPARE(button.TextLeft(), (140 - w) / 2);
        // Outer corner pixels are the border half blended over the parent's colour.
        QCOMPARE(button.Buffer().Pixel(0, 0),
                 BlendReg(SetAlpha(ToColor32(button.Colors().Color_Border), 127), 0xFF119933));
        // The caption takes its colour from the palette's WindowText, so the expected value is
        // read from there.
        const QRgb text = button.palette().color(QPalette::WindowText).rgb();
        QVERIFY(HasPixelOver(img, text, Rgb(button.Colors().TextShadowColor), QRect(button.TextLeft(), 0, w, 26)));
    }

    void highDensityScreensGetWholeDevicePixelsPerBufferPixel()
    {
        QWidget parent;
        TMyButton button(&parent);
        button.setGeometry(0, 0, 30, 26);
        button.RenderBuffer();
        QImage device(60, 52, QImage::Format_ARGB32);
        // At a ratio of 2 the 60 x 52 device pixels stand for 30 x 26 logical ones. Buffer pixel
        // (29, 13) must fill device columns 58 and 59 in rows 26 and 27; exact equality rules out
        // smoothing between neighbours.
        device.setDevicePixelRatio(2);
        button.render(&device);
        for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {15, 0}, {15, 12}, {29, 13}, {10, 24}})
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                QCOMPARE(device.pixel(2 * x + dx, 2 * y + dy), button.Buffer().Pixel(x, y));
    }

    void hint_drawsGradientFrameAndWrappedTextInsideItsMargins()
    {
        TMyHintWindow hint;
        hint.resize(120, 30);
        hint.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hint));
        // No caption is set yet, so the whole picture must equal the plain background.
        QImage empty = Grab(hint);
        TBitmap32 expected;
        RenderHintBackground(expected, 120, 30);
        QCOMPARE(empty, BufferImage(expected).convertToFormat(QImage::Format_RGB32));

        hint.SetCaption("Drag the selection's corners to resize it");
        // A window without a caption gives the smallest size to compare with; the wrapped text has
        // to be taller.
        const QSize one = TMyHintWindow().CalcHintRect();
        const QSize size = hint.CalcHintRect(140);
        QVERIFY(size.width() <= 140);
        // The sentence does not fit in 140 pixels, so at least two lines are needed, with
        // HintMargin above and below them.
        QVERIFY(size.height() >= 2 * hint.fontMetrics().height() + 2 * HintMargin);
        QVERIFY(one.height() < size.height());
        hint.resize(size);
        const QImage img = Grab(hint);
        // The background is rendered again for the new size, since the first one was made for 120
        // x 30.
        RenderHintBackground(expected, size.width(), size.height());
        const QImage background = BufferImage(expected).convertToFormat(QImage::Format_RGB32);
        int textPixels = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixel(x, y) == background.pixel(x, y))
                    continue;
                ++textPixels;
                // Each pixel that differs from the background counts as text and must lie in
                // TextRect, which proves that the margins stay clear.
                QVERIFY2(hint.TextRect().contains(x, y), qPrintable(QString("text at %1,%2").arg(x).arg(y)));
            }
        // Without this, a hint that drew no text at all would pass the loop above.
        QVERIFY(textPixels > 50);
    }

    void hint_filterPlacesButtonHintsBelowTheButton()
    {
        // Yellow is set as the platform's tool tip colour so that a hint which borrowed it would
        // fail the pixel check below.
        QToolTip::setPalette([] {
            QPalette p;
            p.setColor(QPalette::ToolTipBase, Qt::yellow);
            return p;
        }());
        // Installed on the application, the filter sees the help events of every widget, so one
        // filter serves both the button and the label.
        TMyHintFilter* filter = InstallMyHints(*qApp);
        QWidget window;
        window.resize(300, 200);
        window.move(100, 100);
        TMyButton button(&window);
        button.setGeometry(10, 10, 29, 26);
        button.SetHint("Open... (Ctrl+O)");
        QLabel label("x", &window);
        label.setGeometry(100, 100, 50, 20);
        label.setToolTip("A label");
        QWidget silent(&window);
        silent.setGeometry(200, 100, 20, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Sends the tool tip event straight to the widget, so the test does not have to wait for
        // the hover delay.
        auto help = [](QWidget& w, QPoint p) {
            QHelpEvent e(QEvent::ToolTip, p, w.mapToGlobal(p));
            QApplication::sendEvent(&w, &e);
        };
        help(button, {5, 5});
        QVERIFY(filter->Window() && filter->Window()->isVisible());
        QCOMPARE(filter->Window()->Caption(), QString("Open... (Ctrl+O)"));
        // A button's hint is placed from the button's lower left corner, 6 pixels down, wherever
        // the pointer was. The label's hint below is placed from the pointer, 2 right and 16 down.
        QCOMPARE(filter->Window()->pos(), button.mapToGlobal(QPoint(0, 26)) + QPoint(0, 6));
        // The filter has to consume the event, or Qt would show its own tool tip as well.
        QVERIFY(!QToolTip::isVisible());
        // White to lavender, whatever the platform's tool tip colour.
        TBitmap32 expected;
        RenderHintBackground(expected, filter->Window()->width(), filter->Window()->height());
        QCOMPARE(Grab(*filter->Window()).pixel(2, 1), expected.Pixel(2, 1));

        help(label, {3, 4});
        QCOMPARE(filter->Window()->Caption(), QString("A label"));
        QCOMPARE(filter->Window()->pos(), label.mapToGlobal(QPoint(3, 4)) + QPoint(2, 16));

        QTest::mouseClick(&label, Qt::LeftButton);
        QVERIFY(!filter->Window()->isVisible());

        help(silent, {2, 2});  // no hint text here or in its parent: nothing shows
        QVERIFY(!filter->Window()->isVisible());
        // The application outlives this test, so the filter is taken off again and later tests run
        // without it.
        qApp->removeEventFilter(filter);
        delete filter;
    }

    void registry_picturesForThePlatformClasses()
    {
        const QCursor cross = LoadResourceCursor("cursor-cross");
        // Without a given hot spot Qt would use the centre, (16, 16) for a 32 x 32 picture, so (9,
        // 9) shows that the stored one is applied.
        QCOMPARE(cross.hotSpot(), QPoint(9, 9));
        QCOMPARE(cross.pixmap().size(), QSize(32, 32));
        QCOMPARE(LoadResourceCursor("cursor-pipette").hotSpot(), QPoint(2, 17));
        QCOMPARE(LoadResourceCursor("cursor-drag2").hotSpot(), QPoint(9, 11));
        QCOMPARE(LoadResourceImage("folder-large").size(), QSize(102, 94));
        QVERIFY(!LoadResourceIcon("trayicon-16").isNull());
        // value(0) yields an invalid size when the icon is empty, so a missing picture fails the
        // comparison instead of reading past the list.
        QCOMPARE(LoadResourceIcon("trayicon-32").availableSizes().value(0), QSize(32, 32));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
