/*
 * Drives the color page of the main window through its widgets and compares what the user sees
 * with the numbers the page holds. Input goes in as key, mouse and wheel events or as direct calls
 * to the page, and results are read from three places: the field and box texts, the color drawer
 * behind them, and the ini file. Screen picks read from a fake screen whose color function a test
 * can replace. Before each test the directory, the platform and the screen are renewed, so no
 * settings carry over between tests. Windows made one after another inside a test share one ini
 * file and act as successive starts of the program.
 */
#include "app/color_page_widgets.h"
#include "app/convert_image_page.h"
#include "app/edit_page_widgets.h"
#include "app/main_window.h"
#include "app/pipette.h"
#include "app/select_color_page.h"
#include "controls/magnifier.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "editor/image_view.h"
#include "support/fake_platform.h"
#include "support/find_child.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace huebench;

namespace {

TSelectColorPage& Page(const TForm_Main& f)
{
    return *f.SelectColorPage();
}

QLineEdit* Edit(const TForm_Main& f, const char* name)
{
    return Child<QLineEdit>(&f, name);
}

QRadioButton* Radio(const TForm_Main& f, const char* name)
{
    return Child<QRadioButton>(&f, name);
}

TColorShape* Shape(const TForm_Main& f, const char* name)
{
    return Child<TColorShape>(&f, name);
}

TLayeredImage* Image(const TForm_Main& f, const char* name)
{
    return Child<TLayeredImage>(&f, name);
}

TMyButton* Button(const TForm_Main& f, const char* name)
{
    return Child<TMyButton>(&f, name);
}

QComboBox* ColorCombo(const TForm_Main& f)
{
    return Child<QComboBox>(&f, "ComboBox_Color");
}

// Joins the texts as shown, in the order H, S, V, R, G, B, so one comparison covers the whole row.
// It reads the widgets only; during a pick they may show another color than the drawer holds, and
// Drawer gives that other side.
QString Fields(const TForm_Main& f)
{
    QStringList parts;
    for (const char* name : {"Edit_H", "Edit_S", "Edit_V", "Edit_R", "Edit_G", "Edit_B"})
        parts << Edit(f, name)->text();
    return parts.join(QLatin1Char(','));
}

// Formats the drawer's own numbers in the same order and with the same commas as Fields, so the
// same expected string fits both. A tolerated text such as "01" would still appear here as 1.
QString Drawer(const TForm_Main& f)
{
    const TColorDrawer& d = Page(f).ColorDrawer();
    return QStringLiteral("%1,%2,%3,%4,%5,%6").arg(d.H).arg(d.S).arg(d.V).arg(d.R).arg(d.G).arg(d.B);
}

// Types text into a field key by key, as the user would.
void Type(QLineEdit* edit, const QString& text)
{
    // Nothing is cleared first: the keys are added to what the field already holds. The hue test
    // relies on this when it types 3, 6 and 0 in separate calls to build 360.
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// Replaces the text the slow way, so the field passes through the empty text and every prefix,
// each a change of its own. "256" arrives as "", "2", "25" and "256"; tests that count changes or
// expect the last accepted prefix depend on this.
void SetField(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // Backspace removes the selection as a separate step, so an empty text argument leaves the
    // field empty. Typing over the selection would do nothing in that case.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

constexpr BgrColor kPicked = 0x563412;  // red 0x12, green 0x34, blue 0x56

}  // namespace

// The fixture object lives through all the tests, so anything a test changes in its members has to
// be reset in init. The windows are local to the tests and are gone before the next init.
class SelectColorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Must be declared before the reference below, which binds to a part of it; members are
    // initialised in the order of declaration.
    TFakePlatform platform;
    // A short name for the screen inside the platform. init assigns new values into the same
    // object and does not replace it, so the reference stays valid from test to test.
    TFakeScreenPixels& screen = platform.screen;
    QString iniPath;

    // Each call builds a whole window on the shared platform. A second call after the first window
    // is gone reads the settings that the first one left in the directory.
    std::unique_ptr<TForm_Main> MakeForm() { return std::make_unique<TForm_Main>(platform); }

    // A point on the screen outside the window.
    static QPointF Outside(const TForm_Main& f)
    {
        // Forty pixels right of and below the corner of the frame, title bar and borders included,
        // in screen coordinates. No part of the window lies there, so the pick has to read the
        // screen.
        return QPointF(f.frameGeometry().bottomRight() + QPoint(40, 40));
    }

    // Sends a move to the drag button even when the point is far outside it, as happens while a
    // pressed widget holds the mouse. The pick has to be started with a press first.
    static void MoveButton(TForm_Main& f, const QPointF& global)
    {
        TMyButton* drag = Button(f, "Button_Drag");
        const QPointF local = drag->mapFromGlobal(global);
        // A move names no button as its cause but lists the left one as held down. The local and
        // the global position describe the same point, so a handler may use either.
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(drag, &move);
    }

private slots:
    // Qt Test runs this before every test function. The order matters: the directory has to exist
    // before the platform is made from it, and the screen is reset before its color function is
    // set.
    void init()
    {
        // Replacing the pointer destroys the previous test's directory and its ini file, so the
        // next window starts with defaults.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        platform = FakePlatformIn(*dir);
        iniPath = dir->filePath(QStringLiteral("huebench.ini"));
        // Clears what the last test left, such as the read count and a replaced color function.
        // The function has to be set after this line, since the assignment overwrites it.
        screen = TFakeScreenPixels();
        screen.Color = [](const QPointF&) { return std::optional<BgrColor>(kPicked); };
    }

    // With no ini file present the window shows its built-in defaults. Many later tests start from
    // these values, so a changed default breaks their expected numbers too.
    void DefaultStartup()
    {
        auto f = MakeForm();
        // The hex value is written blue first: 0xB5 is blue 181, 0x80 green 128 and 0xED red 237.
        // The # text lower down has the same bytes in the opposite order.
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));
        QCOMPARE(Page(*f).StoredColor(), BgrColor(0x9E69D6));
        QCOMPARE(Shape(*f, "Shape_Color1")->Color(), BgrColor(0xB580ED));
        QCOMPARE(Shape(*f, "Shape_Color2")->Color(), BgrColor(0x9E69D6));
        // Traced for 237, 128, 181: the largest channel gives value 237/255 = 93 %, the spread of
        // 109 gives saturation 109/237 = 46 %, and the hue is 360 - 60 * 53/109, rounded to 331.
        QCOMPARE(Fields(*f), QStringLiteral("331,46,93,237,128,181"));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#ED80B5"));
        QCOMPARE(ColorCombo(*f)->count(), 13);  // the six classic notations, then seven of CSS
        QCOMPARE(Page(*f).ColorDrawer().Mode, 3);
        QVERIFY(Radio(*f, "RadioButton_H")->isChecked());
        // The ring is centred on the cursor's base pixel, the bar marker on its row.
        QCOMPARE(Image(*f, "MapImage")->LayerLocation(Page(*f).MapCursorLayer()), QRect(117, 18, 15, 15));
        // The base area starts 7 pixels inside the image. The ring is 15 wide, so placed at x 117
        // its middle is at 124, which is base column 117. The marker is 9 high, so its top is the
        // base row plus 3: 23 stands for row 20.
        QCOMPARE(Image(*f, "BarImage")->LayerLocation(Page(*f).BarCursorLayer()), QRect(0, 23, 40, 9));
        // 270 is the 256 base pixels plus a margin of 7 on both sides, which leaves room for the
        // ring when its centre is on an edge.
        QCOMPARE(Image(*f, "MapImage")->geometry(), QRect(10, 18, 270, 270));
        QCOMPARE(Button(*f, "Button_Drag")->geometry(), QRect(464, 24, 136, 32));
        QCOMPARE(ColorCombo(*f)->geometry(), QRect(464, 259, 136, 23));
    }

    // The "Color" settings are read at start without writing anything back; what the user then
    // keeps (the color, its alpha, both swatches, the notation, the recent colors) the next start shows.
    void ColorsRememberedAcrossStarts()
    {
        // The values are blue-first numbers in decimal: 16711680 is 0xFF0000, pure blue, and 255
        // is 0x0000FF, pure red. Mode 1 is the index of the rgb item. The alpha is kept as text,
        // so ".5" comes back without a leading zero.
        const QByteArray stored = "[Color]\r\nMode=1\r\nAlpha=.5\r\nValue=16711680\r\nValue2=255\r\n";
        QFile out(iniPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(stored);
        // The file has to be closed before the window is made, or buffered bytes might not be on
        // disk when the settings are read.
        out.close();
        {
            // The inner scope stands for one run of the program: the window is destroyed at its
            // closing brace, and only then are the final values in the file checked.
            auto f = MakeForm();
            QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xFF0000));
            QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("rgb(0, 0, 255)"));
            QCOMPARE(ColorCombo(*f)->itemText(2), QStringLiteral("rgba(0, 0, 255, .5)"));
            QVERIFY(Page(*f).History().Empty());
            QFile unchanged(iniPath);
            QVERIFY(unchanged.open(QIODevice::ReadOnly));
            // Compared byte for byte, so even a rewrite with equal values but another key order or
            // spelling would fail.
            QCOMPARE(unchanged.readAll(), stored);  // reading writes nothing

            // A color kept for a moment goes into the history and the settings.
            ColorCombo(*f)->lineEdit()->setText(QStringLiteral("oklch(0.7 0.1 200 / 50%)"));
            QVERIFY(Page(*f).DwellPending());
            // The wait runs the event loop, which the page's timer needs in order to fire. The
            // time limit only bounds a failure; the loop ends as soon as the color has been kept.
            QTRY_VERIFY_WITH_TIMEOUT(!Page(*f).DwellPending(), 5000);
            QCOMPARE(Page(*f).History().Colors().size(), std::size_t(1));
            // Read from the file while the window is still open, which shows that the resting
            // color is saved at that moment and not only on closing. 11 is the index of the oklch
            // item.
            QCOMPARE(QSettings(iniPath, QSettings::IniFormat).value(QStringLiteral("Color/Mode")).toInt(), 11);

            SetField(Edit(*f, "Edit_R"), QStringLiteral("64"));
            SetField(Edit(*f, "Edit_G"), QStringLiteral("9"));
            // Stores the color as it is between the edits: red 64 and green 9 are in, blue is
            // still 0xB7 from the oklch color. The edit of blue that follows must therefore change
            // the current color only.
            Page(*f).Shape_Color1DblClick();
            SetField(Edit(*f, "Edit_B"), QStringLiteral("7"));
            // Closing the window writes what it shows, kept for a moment or not.
        }
        QSettings check(iniPath, QSettings::IniFormat);
        // 461120 is 0x070940: blue 7, green 9, red 64. The stored swatch below differs only in its
        // blue byte, 0xB7, which gives 11995456.
        QCOMPARE(check.value(QStringLiteral("Color/Value")).toString(), QStringLiteral("461120"));  // $070940
        QCOMPARE(check.value(QStringLiteral("Color/Value2")).toString(), QStringLiteral("11995456"));  // $B70940
        QCOMPARE(check.value(QStringLiteral("Color/Alpha")).toString(), QStringLiteral("0.5"));
        QCOMPARE(check.value(QStringLiteral("Color/Mode")).toString(), QStringLiteral("11"));
        {
            auto f = MakeForm();
            QCOMPARE(Page(*f).CurrentColor(), BgrColor(0x070940));
            QCOMPARE(Page(*f).StoredColor(), BgrColor(0xB70940));
            QCOMPARE(int(Page(*f).SelectedNotation()), 11);
            QCOMPARE(ColorCombo(*f)->currentText(), ColorCombo(*f)->itemText(11));
            QVERIFY(ColorCombo(*f)->currentText().startsWith(QStringLiteral("oklch(")));
            // Still one entry: the edits made just before closing were saved as the current color
            // but had not rested long enough to join the history.
            QCOMPARE(Page(*f).History().Colors().size(), std::size_t(1));
            // The 50 % is held as a byte: 0.5 * 255 = 127.5, rounded up to 128.
            QCOMPARE(AlphaComponent(Page(*f).History().Colors().front()), std::uint8_t(128));
        }
    }

    void HistoryTakeRemoveAndClear()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        auto* view = Child<TColorHistoryView>(f.get(), "History_Colors");
        // Copying keeps the color at once; the same color again stays one entry.
        for (const char* text : {"#102030", "rgba(1, 2, 3, .5)", "#102030", "lab(50 20 -30)"}) {
            QVERIFY(Page(*f).ParseColorText(QString::fromLatin1(text), true));
            QTest::mouseClick(Button(*f, "Button_Clipboard"), Qt::LeftButton);
        }
        // Four copies leave three entries, newest first. The repeated #102030 moves to the front
        // instead of being added, and the lab color then pushes it to place 1, with the rgba color
        // behind it at place 2.
        QCOMPARE(view->Colors().size(), std::size_t(3));
        QCOMPARE(view->Colors()[1], MakeColor32(0x10, 0x20, 0x30));
        QCOMPARE(view->Colors()[2], MakeColor32(1, 2, 3, 128));

        // A click takes a color back whole, alpha included, in the chosen notation.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->CellRect(2).center());
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(1, 2, 3));
        // The text is made from the stored byte, 128/255, rounded to 0.5. The spelling ".5" that
        // was typed is not kept in the history.
        QCOMPARE(Page(*f).AlphaText(), QStringLiteral("0.5"));
        // Small channels make the rounding visible: the largest is 3, so value is 3/255, about 1
        // %, while saturation is 2/3 = 67 %.
        QCOMPARE(Fields(*f), QStringLiteral("210,67,1,1,2,3"));
        QCOMPARE(ColorCombo(*f)->currentText(), ColorCombo(*f)->itemText(Page(*f).SelectedNotation()));

        // A right click removes one; Clear the rest, and the settings follow.
        const QPoint at = view->CellRect(0).center();
        // The event goes straight to the view and carries the same point twice, in the view's own
        // coordinates and in those of the screen.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &menu);
        QCOMPARE(view->Colors().size(), std::size_t(2));
        // Each entry is written with one # sign, so counting the signs counts the entries that
        // reached the file.
        QVERIFY(QSettings(iniPath, QSettings::IniFormat).value(QStringLiteral("Color/History")).toString().count(QLatin1Char('#')) == 2);
        QTest::mouseClick(Child<QToolButton>(f.get(), "Button_ClearHistory"), Qt::LeftButton);
        QVERIFY(view->Colors().empty());
        QCOMPARE(QSettings(iniPath, QSettings::IniFormat).value(QStringLiteral("Color/History")).toString(), QString());
    }

    void ContrastOfTheSwatches()
    {
        auto f = MakeForm();
        auto* ratio = Child<QLabel>(f.get(), "Label_ContrastRatio");
        QVERIFY(Page(*f).ParseColorText(QStringLiteral("#767676"), true));
        // The ratio is taken between the current and the stored color, so setting either one has
        // to refresh the label.
        Page(*f).SetStoredColor(MakeBgrColor(255, 255, 255));
        QCOMPARE(ratio->text(), QStringLiteral("4.54:1"));
        const TContrast c = Page(*f).SwatchContrast();
        // 4.54 lies just above 4.5, the WCAG limit for normal text at level AA and for large text
        // at AAA. It is below the 7 that AAA asks for normal text, so exactly one of the four
        // flags is false.
        QVERIFY(c.AaNormal && c.AaLarge && !c.AaaNormal && c.AaaLarge);
        // A translucent current color lies over the stored one: alpha .5 of black on white is #7F7F7F.
        QVERIFY(Page(*f).ParseColorText(QStringLiteral("rgba(0, 0, 0, .5)"), true));
        QCOMPARE(ratio->text(), QStringLiteral("4.00:1"));
        Page(*f).Shape_Color1DblClick();  // both the same now
        // The stored color has no alpha. Half transparent black over the stored black is black
        // again, so the ratio is exactly one although the current color is still translucent.
        QCOMPARE(ratio->text(), QStringLiteral("1.00:1"));
    }

    void TheBoxSaysWhenItsTextIsNoColor()
    {
        auto f = MakeForm();
        QLineEdit* box = ColorCombo(*f)->lineEdit();
        auto* mark = Child<QLabel>(f.get(), "Label_ColorMark");
        const BgrColor before = Page(*f).CurrentColor();
        // Setting the text of the line edit takes the same path as typing. The text is not yet a
        // color, so the page marks it and leaves the current color alone.
        box->setText(QStringLiteral("lab(50 20"));
        QCOMPARE(Page(*f).ColorMark(), TSelectColorPage::TColorMark::NotAColor);
        // The window is never shown in this test, so isVisible would be false for every child.
        // isHidden tells whether the label itself was hidden.
        QVERIFY(!mark->isHidden());
        QCOMPARE(mark->toolTip(), QStringLiteral("The closing parenthesis is missing"));
        QCOMPARE(Page(*f).CurrentColor(), before);
        box->setText(QStringLiteral("lab(50 20 -30)"));
        QCOMPARE(Page(*f).ColorMark(), TSelectColorPage::TColorMark::None);
        QVERIFY(mark->isHidden());
        // A color outside sRGB is shown mapped into it, and the mark says so.
        box->setText(QStringLiteral("color(display-p3 0 1 0)"));
        QCOMPARE(Page(*f).ColorMark(), TSelectColorPage::TColorMark::OutOfGamut);
        // The display-p3 green has no exact place in sRGB, so the page takes the mapped color but
        // still reports the notation as recognised: index 12, the last item of the list.
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(0, 251, 41));
        QCOMPARE(int(Page(*f).SelectedNotation()), 12);
        // An empty box is no claim; a color from elsewhere clears the mark.
        box->setText(QStringLiteral("nonsense"));
        QCOMPARE(Page(*f).ColorMark(), TSelectColorPage::TColorMark::NotAColor);
        box->clear();
        QCOMPARE(Page(*f).ColorMark(), TSelectColorPage::TColorMark::None);
        box->setText(QStringLiteral("nonsense"));
        // Taking the stored color back makes the box show a valid text, and the mark that belonged
        // to the old text has to go with it.
        Page(*f).Shape_Color2DblClick();
        QCOMPARE(Page(*f).ColorMark(), TSelectColorPage::TColorMark::None);
    }

    void FieldEdgeCases()
    {
        auto f = MakeForm();
        f->show();
        // Focus and visibility are checked below, and both need a window that is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // Hue: 3, 36, then 360 taken as 0; the text stays until editing is done.
        SetField(Edit(*f, "Edit_H"), QString());
        Type(Edit(*f, "Edit_H"), QStringLiteral("3"));
        QCOMPARE(Page(*f).ColorDrawer().H, 3);
        Type(Edit(*f, "Edit_H"), QStringLiteral("6"));
        QCOMPARE(Page(*f).ColorDrawer().H, 36);
        Type(Edit(*f, "Edit_H"), QStringLiteral("0"));
        QCOMPARE(Page(*f).ColorDrawer().H, 0);
        QCOMPARE(Edit(*f, "Edit_H")->text(), QStringLiteral("360"));
        // Return ends the editing, and only then is the accepted text replaced by the value's own:
        // 360 becomes 0. Rewriting it earlier would disturb the user between two keys.
        QTest::keyClick(Edit(*f, "Edit_H"), Qt::Key_Return);
        QCOMPARE(Edit(*f, "Edit_H")->text(), QStringLiteral("0"));

        // 256 is refused: red keeps 25, and leaving the field shows it again.
        SetField(Edit(*f, "Edit_R"), QStringLiteral("256"));
        // The prefixes 2 and 25 were accepted on the way, then 256 went past the limit of 255, so
        // the drawer stays at the last good value while the text keeps what was typed.
        QCOMPARE(Page(*f).ColorDrawer().R, 25);
        QCOMPARE(Edit(*f, "Edit_R")->text(), QStringLiteral("256"));
        Edit(*f, "Edit_G")->setFocus();
        QCOMPARE(Edit(*f, "Edit_R")->text(), QStringLiteral("25"));

        // Only digits are typed; minus, letters, paste and cut are dropped.
        QApplication::clipboard()->setText(QStringLiteral("77"));
        // The clipboard holds 77, so a paste that got through would show up in the final text.
        // Both paste shortcuts are tried, and the cut must leave the digits in place.
        SetField(Edit(*f, "Edit_B"), QStringLiteral("1-a2"));
        QTest::keyClick(Edit(*f, "Edit_B"), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(Edit(*f, "Edit_B"), Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(Edit(*f, "Edit_B"), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Edit(*f, "Edit_B")->text(), QStringLiteral("12"));
        QCOMPARE(Page(*f).ColorDrawer().B, 12);

        // Up and Down step the drawer's value, clamped without wrapping, and select the text.
        Page(*f).ColorDrawer().SetHue(359);
        Edit(*f, "Edit_H")->setFocus();
        QTest::keyClick(Edit(*f, "Edit_H"), Qt::Key_Up);
        // 359 is the top of the hue range when stepping. Up does not go on to 0, although hue is a
        // circle and a typed 360 is taken as 0.
        QCOMPARE(Page(*f).ColorDrawer().H, 359);
        QCOMPARE(Edit(*f, "Edit_H")->selectedText(), QStringLiteral("359"));
        QTest::keyClick(Edit(*f, "Edit_H"), Qt::Key_Down);
        QCOMPARE(Page(*f).ColorDrawer().H, 358);
        // Puts red at its lower end through the drawer, so the Down key that follows tests the
        // clamp at 0.
        Page(*f).ColorDrawer().SetRed(0);
        Edit(*f, "Edit_R")->setFocus();
        QTest::keyClick(Edit(*f, "Edit_R"), Qt::Key_Down);
        QCOMPARE(Page(*f).ColorDrawer().R, 0);
        QCOMPARE(Edit(*f, "Edit_R")->text(), QStringLiteral("0"));

        // One wheel notch forward, however large, focuses the field and raises value by one.
        Edit(*f, "Edit_H")->setFocus();
        const int value = Page(*f).ColorDrawer().V;
        // An angle of 360 is three times the usual 120 of one notch, yet the expected step is one.
        // The focus was put on the hue field before, so the last check shows that the wheel moved
        // it.
        QWheelEvent wheel(QPointF(5, 5), Edit(*f, "Edit_V")->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Edit(*f, "Edit_V"), &wheel);
        QCOMPARE(Page(*f).ColorDrawer().V, value + 1);
        QCOMPARE(QApplication::focusWidget(), Edit(*f, "Edit_V"));
    }

    // Escape has two meanings here. If the text differs from the value's own spelling, it restores
    // that spelling; only when there is nothing to restore does it go on to the window.
    void EscapeInAField()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // Two digits are typed and one is taken off again, so the field has been edited and still
        // ends with a text equal to its value. It is the difference in text that counts, not
        // whether keys were pressed.
        SetField(Edit(*f, "Edit_S"), QStringLiteral("12"));
        QTest::keyClick(Edit(*f, "Edit_S"), Qt::Key_Backspace);  // "1": saturation 1, text "1"
        QCOMPARE(Edit(*f, "Edit_S")->text(), QStringLiteral("1"));
        // Typed text equal to the value: Escape asks the window to close (it hides to the tray).
        QTest::keyClick(Edit(*f, "Edit_S"), Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // "07" differs from "7": Escape restores the value's text and keeps the window.
        SetField(Edit(*f, "Edit_S"), QStringLiteral("07"));
        // The value is already 7 from typing "07", so only the spelling changes here. The window
        // stays, and another Escape would find the text equal.
        QTest::keyClick(Edit(*f, "Edit_S"), Qt::Key_Escape);
        QCOMPARE(Edit(*f, "Edit_S")->text(), QStringLiteral("7"));
        QVERIFY(f->isVisible());
    }

    // A setter reports to the other groups only, and a value written back ends there.
    void FeedbackStops()
    {
        auto f = MakeForm();
        int colorChanges = 0, hsvChanges = 0, rgbChanges = 0;
        // Puts a counter in front of a handler and then calls the handler, so the page reacts as
        // usual while being counted.
        const auto wrap = [](TDrawerNotifyEvent& e, int& count) {
            // The old handler is copied into the lambda before the member is overwritten. Held by
            // reference, it would end up calling itself without end.
            e = [old = e, &count](TColorDrawer* s) {
                ++count;
                old(s);
            };
        };
        wrap(Page(*f).ColorDrawer().OnColorChange, colorChanges);
        wrap(Page(*f).ColorDrawer().OnHsvChange, hsvChanges);
        wrap(Page(*f).ColorDrawer().OnRgbChange, rgbChanges);
        SetField(Edit(*f, "Edit_R"),
                 QStringLiteral("01"));  // Backspace empties (refused), then 0, then 01 = 1
        QCOMPARE(Page(*f).ColorDrawer().R, 1);
        QCOMPARE(colorChanges, 2);
        QCOMPARE(hsvChanges, 2);
        // Typing red changes the color and the HSV group, but the RGB group caused the change and
        // is not told. Otherwise the field would be rewritten while the user types in it.
        QCOMPARE(rgbChanges, 0);
        QCOMPARE(Edit(*f, "Edit_R")->text(), QStringLiteral("01"));  // the typed field is not rewritten
        QCOMPARE(Edit(*f, "Edit_H")->text(), QString::number(Page(*f).ColorDrawer().H));
        // Only red changed: green 128 and blue 181 are still the defaults.
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(1, 128, 181));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#0180B5"));

        // The HSV count is not reset, because it is not checked again; the hue field belongs to
        // that group.
        colorChanges = rgbChanges = 0;
        SetField(Edit(*f, "Edit_H"), QStringLiteral("120"));  // 1, 12, 120 after the empty text
        QCOMPARE(colorChanges, 3);
        QCOMPARE(rgbChanges, 3);
        // Takes the last three of the six texts, the RGB fields, which have to follow every
        // accepted hue value.
        QCOMPARE(Fields(*f).section(QLatin1Char(','), 3), QStringLiteral("%1,%2,%3")
                                                              .arg(Page(*f).ColorDrawer().R)
                                                              .arg(Page(*f).ColorDrawer().G)
                                                              .arg(Page(*f).ColorDrawer().B));
    }

    void ModesKeepTheColor()
    {
        auto f = MakeForm();
        const QString fields = Fields(*f);
        // The hue button comes last because it is the mode at start. Clicking it first would
        // change nothing, whereas in this order every click switches the mode.
        for (QRadioButton* r :
             {Radio(*f, "RadioButton_R"), Radio(*f, "RadioButton_G"), Radio(*f, "RadioButton_B"),
              Radio(*f, "RadioButton_S"), Radio(*f, "RadioButton_V"), Radio(*f, "RadioButton_H")}) {
            r->click();
            // The drawer's mode number is stored on each button as the Tag property, so the
            // buttons and the drawer have to agree on the numbering.
            QCOMPARE(Page(*f).ColorDrawer().Mode, std::uint8_t(r->property("Tag").toInt()));
            QCOMPARE(Fields(*f), fields);
            // A mode only chooses which channels lie on the map and the bar. Neither the color nor
            // the rounded texts may shift when it changes.
            QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));
        }
        Radio(*f, "RadioButton_R")->click();
        // Red mode: blue across, green down, red on the bar.
        QCOMPARE(Image(*f, "MapImage")->LayerLocation(Page(*f).MapCursorLayer()), QRect(181, 127, 15, 15));
        // Red 237 is 255 - 237 = 18 rows from the top, and 3 more put the middle of the 9 pixel
        // marker on that row. On the map, blue 181 is the column and green 128 the row 255 - 128 =
        // 127.
        QCOMPARE(Image(*f, "BarImage")->LayerLocation(Page(*f).BarCursorLayer()), QRect(0, 18 + 3, 40, 9));
    }

    void MapAndBarMouse()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // Outside the base area nothing happens.
        QTest::mousePress(Image(*f, "MapImage"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        // The point (3, 3) lies in the 7 pixel margin, so no drag starts and the map position
        // keeps its default column of 117.
        QVERIFY(!Page(*f).MapDragging());
        QCOMPARE(Page(*f).ColorDrawer().MapX, 117);
        QTest::mouseRelease(Image(*f, "MapImage"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));

        Radio(*f, "RadioButton_R")->click();
        // The sevens skip the margin: the press is on base column 40 and row 60. Columns count
        // blue upwards and rows count green downwards, so blue is 40 and green 255 - 60 = 195.
        QTest::mousePress(Image(*f, "MapImage"), Qt::LeftButton, Qt::NoModifier, QPoint(7 + 40, 7 + 60));
        QVERIFY(Page(*f).MapDragging());
        QCOMPARE(Page(*f).ColorDrawer().B, 40);
        QCOMPARE(Page(*f).ColorDrawer().G, 195);
        QCOMPARE(Edit(*f, "Edit_B")->text(), QStringLiteral("40"));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#EDC328"));
        // Dragged far outside: clamped to the edge.
        QTest::mouseMove(Image(*f, "MapImage"), QPoint(900, -300));
        QCOMPARE(Page(*f).ColorDrawer().MapX, 255);
        QCOMPARE(Page(*f).ColorDrawer().MapY, 0);
        // With the ring's centre on the top right base pixel, its rectangle ends exactly at the
        // edge of the 270 pixel image: 255 + 15 = 270.
        QCOMPARE(Image(*f, "MapImage")->LayerLocation(Page(*f).MapCursorLayer()), QRect(255, 0, 15, 15));
        QTest::mouseRelease(Image(*f, "MapImage"), Qt::LeftButton, Qt::NoModifier, QPoint(900, -300));
        QVERIFY(!Page(*f).MapDragging());

        QTest::mousePress(Image(*f, "BarImage"), Qt::RightButton, Qt::NoModifier, QPoint(10, 50));
        QVERIFY(!Page(*f).BarDragging());
        QTest::mousePress(Image(*f, "BarImage"), Qt::LeftButton, Qt::NoModifier, QPoint(10, 7 + 100));
        // Row 100 of the bar, counted from the top, gives red 255 - 100 = 155. The marker below
        // sits at 100 + 3.
        QCOMPARE(Page(*f).ColorDrawer().R, 155);
        QCOMPARE(Image(*f, "BarImage")->LayerLocation(Page(*f).BarCursorLayer()), QRect(0, 103, 40, 9));
        QTest::mouseMove(Image(*f, "BarImage"), QPoint(10, 1000));
        QCOMPARE(Page(*f).ColorDrawer().R, 0);
        QTest::mouseRelease(Image(*f, "BarImage"), Qt::LeftButton, Qt::NoModifier, QPoint(10, 1000));
        // Red 0 comes from dragging below the end of the bar. Green and blue are both 255 from the
        // earlier drag to the map's top right corner.
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(0, 255, 255));
    }

    // A drag step on the map redraws the two ring positions, not the map; the bar is redrawn whole.
    void DragStepRepaintsOnlyWhatChanged()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        Radio(*f, "RadioButton_G")->click();
        QTest::mousePress(Image(*f, "MapImage"), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // Lets the paint caused by the press finish first, so the counts read next do not include
        // it.
        QCoreApplication::processEvents();
        const long mapBefore = Image(*f, "MapImage")->ComposedPixels(),
                   barBefore = Image(*f, "BarImage")->ComposedPixels();
        // The ring moves by 4 columns and 3 rows, so the old and the new 15 by 15 squares together
        // fit in a rectangle of 19 by 18. That is the limit used below for the map.
        QTest::mouseMove(Image(*f, "MapImage"), QPoint(104, 103));
        // Painting happens later in the event loop, so the test waits until the bar's count has
        // grown before it judges either image.
        QTRY_VERIFY(Image(*f, "BarImage")->ComposedPixels() > barBefore);
        QVERIFY(Image(*f, "MapImage")->ComposedPixels() - mapBefore <= 19 * 18);
        QVERIFY(Image(*f, "BarImage")->ComposedPixels() - barBefore >= 20 * 256);
        // What is shown is the base with the overlay blended by its alpha and the ring on top.
        const TBitmap32& shown = Image(*f, "MapImage")->Buffer();
        // The pixel (6, 6) is the last one of the margin before the base area begins at 7. It must
        // keep the plain frame color whatever is drawn on the map.
        QCOMPARE(shown.Pixel(6, 6), 0xFFA0A0A0u);
        QTest::mouseRelease(Image(*f, "MapImage"), Qt::LeftButton, Qt::NoModifier, QPoint(104, 103));
    }

    void Swatches()
    {
        auto f = MakeForm();
        // The upper swatch's double click only stores the current color.
        Page(*f).Shape_Color1DblClick();
        QCOMPARE(Page(*f).StoredColor(), BgrColor(0xB580ED));
        QCOMPARE(Shape(*f, "Shape_Color2")->Color(), BgrColor(0xB580ED));
        QCOMPARE(Page(*f).ColorDrawer().R, 237);

        Page(*f).SetStoredColor(MakeBgrColor(18, 52, 86));
        QTest::mouseDClick(Shape(*f, "Shape_Color2"), Qt::LeftButton);
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(18, 52, 86));
        QCOMPARE(Shape(*f, "Shape_Color1")->Color(), MakeBgrColor(18, 52, 86));
        // Traced for 18, 52, 86: value is 86/255 = 34 %, saturation is 68/86 = 79 %, and with blue
        // the largest the hue is 240 - 60 * 34/68 = 210. The pick tests expect the same six
        // numbers.
        QCOMPARE(Fields(*f), QStringLiteral("210,79,34,18,52,86"));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#123456"));
        QCOMPARE(Image(*f, "MapImage")->LayerLocation(Page(*f).MapCursorLayer()).topLeft(),
                 QPoint(Page(*f).ColorDrawer().MapX, Page(*f).ColorDrawer().MapY));

        // Drops go from one swatch to the other only.
        QVERIFY(Page(*f).Shape_ColorDragOver(Shape(*f, "Shape_Color2"), Shape(*f, "Shape_Color1")));
        // The first argument is the swatch under the pointer, the second the one the drag came
        // from. A swatch does not accept itself, no source, or a widget that is not the other
        // swatch.
        QVERIFY(Page(*f).Shape_ColorDragOver(Shape(*f, "Shape_Color1"), Shape(*f, "Shape_Color2")));
        QVERIFY(!Page(*f).Shape_ColorDragOver(Shape(*f, "Shape_Color1"), Shape(*f, "Shape_Color1")));
        QVERIFY(!Page(*f).Shape_ColorDragOver(Shape(*f, "Shape_Color2"), nullptr));
        QVERIFY(!Page(*f).Shape_ColorDragOver(Shape(*f, "Shape_Color2"), Edit(*f, "Edit_R")));
        Page(*f).ColorDrawer().SetRed(200);
        // The lower swatch receives the current color, whose red was just set to 200. The next
        // call names one swatch as both source and target, and the colors stay as they are.
        Page(*f).Shape_ColorDragDrop(Shape(*f, "Shape_Color2"), Shape(*f, "Shape_Color1"));
        QCOMPARE(Page(*f).StoredColor(), MakeBgrColor(200, 52, 86));
        Page(*f).Shape_ColorDragDrop(Shape(*f, "Shape_Color1"), Shape(*f, "Shape_Color1"));  // refused
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(200, 52, 86));
    }

    void ColorBox()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QComboBox* box = ColorCombo(*f);
        // Picking the rgb item remembers rgb; later color changes show the rgb text.
        box->setCurrentIndex(1);
        // Choosing an item changes how the color is written, not the color. The page remembers the
        // index, so the texts built for later colors use the same notation.
        QCOMPARE(Page(*f).SelectedNotation(), 1);
        Page(*f).ColorDrawer().SetBlue(0);
        QCOMPARE(box->currentText(), QStringLiteral("rgb(237, 128, 0)"));

        // A typed list text in other letter case selects that notation without parsing.
        Page(*f).ColorDrawer().SetColor(MakeColor32(0, 0, 255));
        // The page's handler is called here by hand after the drawer was given a color, so the
        // list is built for that color before the next steps compare against it.
        Page(*f).ColorDrawerColorChange();
        // Moves away from rgb first; otherwise the typed rgb text below could not show that it
        // selects the notation.
        box->setCurrentIndex(0);
        QCOMPARE(Page(*f).SelectedNotation(), 0);
        box->setEditText(QStringLiteral(" RGB(0, 0, 255) "));
        QCOMPARE(Page(*f).SelectedNotation(), 1);
        // The typed spelling stays, spaces and capitals included, because it matched a list text
        // and needed no rewriting.
        QCOMPARE(box->currentText(), QStringLiteral(" RGB(0, 0, 255) "));
        // Other text is parsed; the list is rebuilt without selecting, the typed text stays.
        box->lineEdit()->setText(QStringLiteral("red"));
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0x0000FF));
        QCOMPARE(box->currentText(), QStringLiteral("red"));
        QCOMPARE(box->itemText(0), QStringLiteral("#FF0000"));
        QCOMPARE(Fields(*f), QStringLiteral("0,100,100,255,0,0"));
        // Copy takes exactly what the box shows.
        Page(*f).Button_ClipboardClick();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("red"));
        box->lineEdit()->setText(QStringLiteral("rgba(1, 2, 3, .5)"));
        // Alpha is kept as the user spelled it, ".5" and not "0.5", and that spelling is used
        // again when the rgba text is built for another color.
        QCOMPARE(Page(*f).AlphaText(), QStringLiteral(".5"));
        QCOMPARE(Page(*f).SelectedNotation(), 2);
        QCOMPARE(box->itemText(2), QStringLiteral("rgba(1, 2, 3, 1)"));  // rebuilt before the alpha was set
        QTest::mouseClick(Button(*f, "Button_Clipboard"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("rgba(1, 2, 3, .5)"));
        // Unrecognised text stays and changes nothing.
        box->lineEdit()->setText(QStringLiteral("light gray"));
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(1, 2, 3));

        // The upper-case setting changes only the # item.
        Page(*f).ColorDrawer().SetColor(MakeColor32(0xED, 0x80, 0xB5));
        Page(*f).ColorDrawerColorChange();
        Child<QCheckBox>(f.get(), "CheckBox_ColorInUpperCase")->setChecked(false);
        QCOMPARE(box->itemText(0), QStringLiteral("#ed80b5"));
        // The $ item is written blue first and keeps its capitals; the check box affects only the
        // item with the # sign.
        QCOMPARE(box->itemText(5), QStringLiteral("$B580ED"));
        QCOMPARE(box->currentText(), QStringLiteral("rgba(237, 128, 181, .5)"));
    }

    // The cases run on one window, and their order matters: bare hex digits are read in the
    // notation chosen last, so the fourth case needs the third before it.
    void TypedAndPickedNotations()
    {
        auto f = MakeForm();
        struct Case {
            QString text;
            BgrColor color;
            int notation;
        };
        // A short # form doubles every digit, so #abc is AA BB CC, or 170, 187, 204. A hue of -120
        // wraps around to 240, which is blue. After $ the bytes go blue, green, red, so 0000FF is
        // pure red.
        const Case cases[] = {
            {QStringLiteral("#abc"), MakeBgrColor(170, 187, 204), 0},
            {QStringLiteral("hsl(-120, 100%, 50%)"), MakeBgrColor(0, 0, 255), 3},
            {QStringLiteral("$0000FF"), MakeBgrColor(255, 0, 0), 5},
            {QStringLiteral("0000FF"), MakeBgrColor(255, 0, 0), 5},  // after the $ notation: read blue-first
        };
        for (const Case& c : cases) {
            // The message names the text that failed, since all cases share this line.
            QVERIFY2(Page(*f).ParseColorText(c.text, true), qPrintable(c.text));
            QCOMPARE(Page(*f).CurrentColor(), c.color);
            QCOMPARE(int(Page(*f).SelectedNotation()), c.notation);
            QCOMPARE(Page(*f).ColorDrawer().GetColor(), ToColor32(c.color));
        }
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("$0000FF"));
        // Two channels are too few for any notation, so the text is refused and the color of the
        // last case stays. With three channels the next text is accepted and 300 is clamped to
        // 255.
        QVERIFY(!Page(*f).ParseColorText(QStringLiteral("rgb(300, 0)"), true));
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(255, 0, 0));
        // Text the classic notations refuse is read as a CSS color: out-of-range channels clamp.
        QVERIFY(Page(*f).ParseColorText(QStringLiteral("rgb(300, 0, 128)"), true));
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(255, 0, 128));
        QCOMPARE(int(Page(*f).SelectedNotation()), 1);
    }

    void PickWithoutMovingChangesNothing()
    {
        auto f = MakeForm();
        // A typed hue leaves rounded numbers in all six fields. If the release fed the color back
        // through RGB, a rounding step could shift one of them, and the comparison of fields and
        // drawer would show it.
        SetField(Edit(*f, "Edit_H"), QStringLiteral("210"));
        const QString fields = Fields(*f), drawer = Drawer(*f);
        const BgrColor color = Page(*f).CurrentColor();
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(Page(*f).Pipette().IsPicking());
        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(!Page(*f).Pipette().IsPicking());
        QCOMPARE(Fields(*f), fields);
        QCOMPARE(Drawer(*f), drawer);
        QCOMPARE(Page(*f).CurrentColor(), color);
        // The press alone must not read the screen. Reading starts with the first move, so a
        // simple click costs nothing and changes no color.
        QCOMPARE(screen.Reads, 0);
        QCOMPARE(f->TabStrip()->ActiveTabIndex(), 0);
    }

    void PickOutsideTheWindow()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // A copy of the button's picture, because the button shows another one while the pick runs
        // and has to get this one back at the end.
        const TBitmap32 icon = Button(*f, "Button_Drag")->Icon();
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(HasState(Button(*f, "Button_Drag")->State(), TMyButtonState::bsDown));
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(Button(*f, "Button_Drag")->Icon() != icon);
        MoveButton(*f, Outside(*f));
        QVERIFY(screen.IsOpen);
        QCOMPARE(Page(*f).CurrentColor(), kPicked);
        QCOMPARE(Shape(*f, "Shape_Color1")->Color(), kPicked);
        QVERIFY(!f->ConvertImagePage()->PickPreview()->isHidden());
        // The picked color is shown in two places during a pick: on this page and in the preview
        // on the image page.
        QCOMPARE(f->ConvertImagePage()->PickPreview()->Color(), kPicked);
        QCOMPARE(Fields(*f), QStringLiteral("210,79,34,18,52,86"));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#123456"));
        // The drawer is untouched while picking, and typing does not reach it.
        QCOMPARE(Page(*f).ColorDrawer().R, 237);
        // Typing has no effect on the drawer while a pick runs, and the next move overwrites the
        // field with the picked red, 18.
        Edit(*f, "Edit_R")->setText(QStringLiteral("5"));
        QCOMPARE(Page(*f).ColorDrawer().R, 237);
        MoveButton(*f, Outside(*f));
        QCOMPARE(Edit(*f, "Edit_R")->text(), QStringLiteral("18"));

        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(!Page(*f).Pipette().IsPicking());
        // The end of a pick undoes everything the press and the moves set up: the screen reader,
        // the override cursor, the button's picture and the preview.
        QVERIFY(!screen.IsOpen);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(Button(*f, "Button_Drag")->Icon() == icon);
        QVERIFY(f->ConvertImagePage()->PickPreview()->isHidden());
        // Only the release hands the color to the drawer. Until then it kept the old one, which is
        // what lets a pick be given up without loss.
        QCOMPARE(Drawer(*f), QStringLiteral("210,79,34,18,52,86"));
        QCOMPARE(Image(*f, "MapImage")->LayerLocation(Page(*f).MapCursorLayer()).topLeft(),
                 QPoint(Page(*f).ColorDrawer().MapX, Page(*f).ColorDrawer().MapY));
        QCOMPARE(f->TabStrip()->ActiveTabIndex(), 0);
        // The fields work again.
        SetField(Edit(*f, "Edit_R"), QStringLiteral("5"));
        QCOMPARE(Page(*f).ColorDrawer().R, 5);
    }

    // A screen whose every pixel tells where it is: red = x, green = y (low bytes), blue 0x40.
    static std::optional<BgrColor> PositionColor(const QPointF& p)
    {
        // The position is rounded down to the pixel that contains it, and the casts keep the low
        // byte: x 300 becomes red 44. The tests apply the same casts, so the wrap does not matter.
        const int x = int(std::floor(p.x())), y = int(std::floor(p.y()));
        return MakeBgrColor(std::uint8_t(x), std::uint8_t(y), 0x40);
    }

    void MagnifierShowsThePixelsAroundThePickWithTheCentreFramed()
    {
        // With a color that depends on the position, a pixel taken from the wrong place gives a
        // wrong color. A screen of one color could not show that.
        screen.Color = PositionColor;
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        TPipette& pipette = Page(*f).Pipette();
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        // A quarter of a pixel inside, so that the position is not whole and has to be rounded
        // down to find its pixel.
        const QPointF at = Outside(*f) + QPointF(0.25, 0.25);
        MoveButton(*f, at);
        const int x = int(std::floor(at.x())), y = int(std::floor(at.y()));
        QCOMPARE(Page(*f).CurrentColor(), *PositionColor(at));
        TMagnifier* magnifier = pipette.Magnifier();
        QVERIFY(magnifier && magnifier->isVisible());
        // At zoom 8 the picture is 15 blocks of 8 pixels wide, so the pick is block 7, with seven
        // blocks on either side.
        QCOMPARE(magnifier->Zoom(), 8);
        const TBitmap32& picture = magnifier->Picture();
        QCOMPARE(picture.Width(), 15 * 8);
        // Block (col, row) shows the screen pixel (x - 7 + col, y - 7 + row); the centre is the pick.
        auto block = [&](int col, int row) { return picture.Pixel(col * 8 + 4, row * 8 + 4); };
        QCOMPARE(block(7, 7), ToColor32(*PositionColor(at)));
        QCOMPARE(block(8, 7), ToColor32(MakeBgrColor(std::uint8_t(x + 1), std::uint8_t(y), 0x40)));
        // The top left block is seven pixels left of and above the pick, which proves that the
        // picture is centred and neither shifted nor mirrored.
        QCOMPARE(block(0, 0), ToColor32(MakeBgrColor(std::uint8_t(x - 7), std::uint8_t(y - 7), 0x40)));
        // The frame sits just outside the centre block, in a color that stands out against it.
        QCOMPARE(picture.Pixel(7 * 8 - 1, 7 * 8 + 4), MagnifierFrameColor(block(7, 7)));
        QCOMPARE(magnifier->Text(), ColorCombo(*f)->currentText());
        // Beside the pointer, not over it.
        QVERIFY(!magnifier->frameGeometry().contains(at.toPoint()));

        // The wheel magnifies more (fewer pixels, bigger blocks) and less, within 4..16.
        QWheelEvent wheel(QPointF(), at, QPoint(), QPoint(0, 120), Qt::LeftButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Button(*f, "Button_Drag"), &wheel);
        // One notch of 120 raises the zoom by one, from 8 to 9. The picture's width is then the
        // number of blocks for that zoom times 9.
        QCOMPARE(pipette.MagnifierZoom(), 9);
        QCOMPARE(magnifier->Picture().Width(), MagnifierPixelCount(9) * 9);
        // More steps than are needed to get from 9 to 16, so the last ones run into the upper
        // limit.
        for (int i = 0; i < 20; ++i)
            pipette.ZoomMagnifier(1);
        QCOMPARE(pipette.MagnifierZoom(), 16);

        // The arrow keys move the pick by one device pixel, ten with Shift; the colors follow.
        QTest::keyClick(f.get(), Qt::Key_Right);
        QCOMPARE(pipette.PickedDevicePixel(), QPoint(x + 1, y));
        QCOMPARE(Page(*f).CurrentColor(), MakeBgrColor(std::uint8_t(x + 1), std::uint8_t(y), 0x40));
        QTest::keyClick(f.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(f.get(), Qt::Key_Left);
        QTest::keyClick(f.get(), Qt::Key_Left);
        // One to the right, ten down with Shift, then two to the left: x + 1 - 2 = x - 1 and y +
        // 10.
        QCOMPARE(pipette.PickedDevicePixel(), QPoint(x - 1, y + 10));
        const BgrColor nudged = MakeBgrColor(std::uint8_t(x - 1), std::uint8_t(y + 10), 0x40);
        QCOMPARE(Page(*f).CurrentColor(), nudged);
        // At zoom 16 the middle block is number 3 in both directions, and adding 8 samples the
        // centre of that block, away from the frame.
        QCOMPARE(ToColor32(nudged), magnifier->Picture().Pixel(3 * 16 + 8, 3 * 16 + 8));
        QVERIFY(pipette.IsPicking());

        // The release takes the nudged pixel; the magnifier goes.
        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(!magnifier->isVisible());
        // The release event carries a point on the button, yet the color has to be that of the
        // pixel reached with the arrow keys.
        QCOMPARE(Page(*f).CurrentColor(), nudged);
        QCOMPARE(Page(*f).ColorDrawer().R, int(RedOf(nudged)));
    }

    void MagnifierSettingTurnsItOff()
    {
        {
            auto f = MakeForm();
            auto* box = f->findChild<QCheckBox*>(QStringLiteral("CheckBox_ShowMagnifier"));
            QVERIFY(box);
            QVERIFY(box->isChecked());
            box->setChecked(false);
            QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
            MoveButton(*f, Outside(*f));
            QCOMPARE(Page(*f).CurrentColor(), kPicked);
            // With the setting off the magnifier is not even created, so its pointer is null; code
            // using it has to check for that.
            QVERIFY(!Page(*f).Pipette().Magnifier());
            QCOMPARE(screen.Reads, 1);  // one pixel a move without the magnifier
            QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        }
        QSettings check(iniPath, QSettings::IniFormat);
        QCOMPARE(check.value(QStringLiteral("Settings/ShowMagnifier")).toString(), QStringLiteral("0"));
        auto f = MakeForm();
        // The check box and the pipette are tested separately, because a restored box does not by
        // itself prove that the pipette was told.
        QVERIFY(!f->findChild<QCheckBox*>(QStringLiteral("CheckBox_ShowMagnifier"))->isChecked());
        QVERIFY(!Page(*f).Pipette().ShowMagnifier());
    }

    void PickBackOverTheWindowKeepsTheDrawerColor()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        MoveButton(*f, Outside(*f));
        QCOMPARE(Page(*f).CurrentColor(), kPicked);
        // A point on a field of the program's own window. There the pick shows the drawer's color
        // again, and a release at that place leaves everything as it was before the press.
        MoveButton(*f, Edit(*f, "Edit_R")->mapToGlobal(QPointF(3, 3)));
        QVERIFY(f->ConvertImagePage()->PickPreview()->isHidden());
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));
        QCOMPARE(Fields(*f), QStringLiteral("331,46,93,237,128,181"));
        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#ED80B5"));
    }

    void EscapeAndOtherButtonsEndAPick()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const TBitmap32 icon = Button(*f, "Button_Drag")->Icon();
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        MoveButton(*f, Outside(*f));
        QCOMPARE(Page(*f).CurrentColor(), kPicked);
        // The key goes to the window, not to the button that holds the mouse. The window has to
        // pass it to the running pick before it applies its usual meaning of hiding.
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QVERIFY(!Page(*f).Pipette().IsPicking());
        QVERIFY(Page(*f).Pipette().PickCancelled());
        QVERIFY(f->isVisible());  // Escape ended the pick, it did not hide the window
        // The drawer never took the picked color, so cancelling only has to show the drawer's
        // color again.
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));
        QCOMPARE(Fields(*f), QStringLiteral("331,46,93,237,128,181"));
        QCOMPARE(ColorCombo(*f)->currentText(), QStringLiteral("#ED80B5"));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(Button(*f, "Button_Drag")->Icon() == icon);
        // The left button's own release afterwards finds no pick.
        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));

        // A right-button release during a left-button pick ends it and takes the color.
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
        // The second press alone does not disturb the pick; it is the release of that other button
        // that ends it and takes the color, unlike Escape.
        QVERIFY(Page(*f).Pipette().IsPicking());
        MoveButton(*f, Outside(*f));
        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
        QVERIFY(!Page(*f).Pipette().IsPicking());
        QCOMPARE(Page(*f).ColorDrawer().GetColor(), ToColor32(kPicked));
    }

    // Destroying the window moves the focus out of a field while the renderer is going away, and
    // may happen during a pick: neither may crash or leave the pipette cursor behind.
    void DestroyedWithAFieldFocusedOrDuringAPick()
    {
        // The same steps run with and without a pick, and the checks after the window is destroyed
        // apply to both.
        for (const bool picking : {false, true}) {
            auto f = MakeForm();
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.get()));
            SetField(Edit(*f, "Edit_R"), QStringLiteral("12"));
            // Makes sure the field really has the focus, otherwise destroying the window would not
            // go through the focus change this test is about.
            QCOMPARE(QApplication::focusWidget(), Edit(*f, "Edit_R"));
            if (picking) {
                QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
                MoveButton(*f, Outside(*f));
            }
            // Destroys the window at a fixed point, so the override cursor and the screen reader
            // can be checked afterwards.
            f.reset();
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(!screen.IsOpen);
        }
    }

    void PickOverTheImageView()
    {
        auto f = MakeForm();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // Gives the image view a picture of 900 by 600 to show before the pick moves over it.
        QVERIFY(f->ConvertImagePage()->Editor().NewImage(TDiscardReason::NewImage,
                                                         TNewImage{TBitmap32(900, 600), false, {}, false}));
        QWidget* view = f->ConvertImagePage()->View();
        QTest::mousePress(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        f->TabStrip()->SetActiveTabIndex(1);  // as the delayed switch would
        QCOMPARE(f->Notebook()->currentWidget(), f->ConvertImagePage());
        // Replaces the color only after the press, so the green seen below must have been read
        // during the moves.
        screen.Color = [](const QPointF&) { return std::optional<BgrColor>(0x00FF00); };
        // The image view is the one place inside the window where a pick reads the screen;
        // elsewhere in the window the drawer's color is shown.
        MoveButton(*f, view->mapToGlobal(QPointF(10, 10)));
        QVERIFY(!f->ConvertImagePage()->PickPreview()->isHidden());
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0x00FF00));
        // Elsewhere over the window the drawer's color shows.
        MoveButton(*f, view->mapToGlobal(QPointF(10, -20)));  // on the toolbar
        QVERIFY(f->ConvertImagePage()->PickPreview()->isHidden());
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0xB580ED));
        // The last pixel in the lower right corner still belongs to the view. One more in either
        // direction would be outside it.
        MoveButton(*f, view->mapToGlobal(QPointF(view->width() - 1, view->height() - 1)));
        QTest::mouseRelease(Button(*f, "Button_Drag"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        // The release brings the color page back to the front, although the pick ended over
        // another tab.
        QCOMPARE(f->TabStrip()->ActiveTabIndex(), 0);
        QCOMPARE(Page(*f).CurrentColor(), BgrColor(0x00FF00));
        QCOMPARE(Fields(*f), QStringLiteral("120,100,100,0,255,0"));
    }
};

// Supplies the main function with a QApplication and runs all the private slots as tests. The
// class is declared in a source file, so the generated moc code has to be included below it.
QTEST_MAIN(SelectColorTest)
#include "select_color_test.moc"
