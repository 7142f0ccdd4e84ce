// The Resize, Trim and JPEG options dialogs: their number rules, their keys and wheel, and the
// settings they read when made and write only on OK.
#include "editor/dlg_jpeg.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "settings/my_ini.h"
#include "support/find_child.h"
#include "settings/settings_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

using namespace huebench;

namespace {

// Sends one wheel turn to the middle of w. sendEvent delivers the event before it returns, so a
// caller can check the new value on its next line. A positive delta turns the wheel away from the
// user, and 120 is one notch of an ordinary mouse.
void Wheel(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // The turn goes into the angle delta and the pixel delta stays null, as with a plain mouse
    // wheel and not a touchpad.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Replaces the text through key events, so the box's own key handling sees every character, which
// setText would bypass. The box passes through unfinished values on the way: typing 320 gives 3,
// then 32, then 320, and a linked box is checked after the last one.
void Retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Answers the next refusal message of the Resize dialog with OK and keeps its text in *text.
void AnswerRefusal(QString* text)
{
    text->clear();
    // Must be armed before the click that brings up the message, because that click does not
    // return until the message is closed. The timer keeps firing inside the message's own event
    // loop. Until a message is answered the timer goes on polling and holds the text pointer, so
    // the string has to live that long.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        // There is no active modal widget until the message is up, so early ticks do nothing. The
        // object name keeps other message boxes from being answered by mistake.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("Form_ResizeRefusal"))
            return;
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
        // The timer has no parent and frees itself. Deleting it at once would destroy it, and this
        // lambda with it, while its own signal is still being handled.
        timer->deleteLater();
    });
    timer->start();
}

}  // namespace

// Qt Test calls init() before each test slot, so every test begins with the US English locale and
// a store without saved values. A test writes settings first if it needs them, then makes the
// dialog on that store, drives its child widgets by object name, and finally compares the dialog's
// getters with the stored values. The JPEG dialog takes no store and gets its value through a
// setter.
class DialogsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<TMyIniFile> store_;
    // Reads through the same store object the dialogs were given, so a value written by OK can be
    // checked at once.
    int IniInt(const TIntegerSetting& s) { return ReadSetting(*store_, s); }

private slots:
    void init()
    {
        // The default locale belongs to the whole process and one test switches it to German.
        // Setting it here keeps the other tests independent of the order in which they run.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The file has to go before the new store is made on the same path, or values saved by the
        // previous test would show up as this test's starting settings.
        QFile::remove(dir_.filePath(QStringLiteral("t.ini")));
        store_ = std::make_unique<TMyIniFile>(false, dir_.filePath(QStringLiteral("t.ini")).toStdString());
    }

    void resizeShowsTheSizeAndKeepsProportions()
    {
        TForm_Resize dlg(*store_);
        QCOMPARE(dlg.objectName(), QStringLiteral("Form_Resize"));
        QCOMPARE(Child<QComboBox>(&dlg, "ComboBox_Resampler")->count(), 15);
        // Nothing is stored yet, so this is the default choice.
        QCOMPARE(Child<QComboBox>(&dlg, "ComboBox_Resampler")->currentText(), QStringLiteral("Lanczos"));
        dlg.SetImageSize(640, 480);
        dlg.show();
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("640"));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("480"));

        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("320"));
        // The other side follows the image's proportions: 480 x 320 / 640 = 240.
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("240"));
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("641"));
        // 480 x 641 / 640 = 480.75, which rounds to the nearest pixel and is not cut to 480.
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("481"));
        Retype(Child<QLineEdit>(&dlg, "Edit_Height"), QStringLiteral("240"));
        // The link works in both directions: 640 x 240 / 480 = 320.
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("320"));

        // Letters are dropped, and so is "." in pixels.
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("1a2.5"));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("125"));

        // Without the lock the other side stays; checking it again starts from the image's size.
        Child<QCheckBox>(&dlg, "CheckBox_ConstraintProportions")->setChecked(false);
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("100"));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("94"));  // 125's partner, 480 x 125 / 640 = 93.75
        Child<QCheckBox>(&dlg, "CheckBox_ConstraintProportions")->setChecked(true);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("640"));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("480"));

        // Percent: both boxes start at 100, follow each other, and both unit boxes switch.
        Child<QComboBox>(&dlg, "ComboBox_HeightUnits")->setCurrentIndex(0);
        // Index 0 is percent and index 1 is pixels, in both unit boxes.
        QCOMPARE(Child<QComboBox>(&dlg, "ComboBox_WidthUnits")->currentIndex(), 0);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("100"));
        Retype(Child<QLineEdit>(&dlg, "Edit_Height"), QStringLiteral("50"));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("50"));
    }

    void resizeKeysAndWheelStepToWholeNumbers()
    {
        TForm_Resize dlg(*store_);
        dlg.SetImageSize(640, 480);
        Child<QComboBox>(&dlg, "ComboBox_WidthUnits")->setCurrentIndex(0);
        dlg.show();
        // With the lock off, a step in one box leaves the other alone, so the height is still at
        // its starting 100 for the wheel checks below.
        Child<QCheckBox>(&dlg, "CheckBox_ConstraintProportions")->setChecked(false);
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("10,4"));  // "," becomes the separator
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("10.4"));
        QTest::keyClick(Child<QLineEdit>(&dlg, "Edit_Width"), Qt::Key_Up);
        // Up goes to the next whole number, 11, and does not add one to give 11.4. Down from 10.4
        // likewise gives 10, not 9.4.
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("11"));
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("10.4"));
        QTest::keyClick(Child<QLineEdit>(&dlg, "Edit_Width"), Qt::Key_Down);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("10"));
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("1"));
        QTest::keyClick(Child<QLineEdit>(&dlg, "Edit_Width"), Qt::Key_Down);
        // Down stops at 1, so stepping cannot reach zero.
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("1"));
        Wheel(Child<QLineEdit>(&dlg, "Edit_Height"), 120);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("101"));
        Wheel(Child<QLineEdit>(&dlg, "Edit_Height"), -360);  // one step per event, whatever the delta
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Height")->text(), QStringLiteral("100"));
    }

    void resizeOkAcceptsOnlyASizeOfAtLeastOnePixel()
    {
        // German writes a decimal comma, so "0,05" and "33,3" below are fractions.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Settings are read when the dialog is made, so both values must be in the store before
        // that.
        store_->WriteInteger("Resize", "Units", 0);
        store_->WriteInteger("Resize", "Resampler", 2);
        TForm_Resize dlg(*store_);
        QCOMPARE(Child<QComboBox>(&dlg, "ComboBox_Resampler")->currentText(), QStringLiteral("Box"));
        dlg.SetImageSize(640, 480);
        dlg.show();
        // The checks below depend on keyboard focus, which a widget holds only in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Width")->text(), QStringLiteral("100"));

        // 0,05 % of 640 is below one pixel: OK is refused and the box has the focus.
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("0,05"));
        // Moves the focus away from the faulty box first, so finding it on the width afterwards
        // shows that the refusal put it there. The width comes to 640 x 0.05 / 100 = 0.32 pixel.
        Child<QLineEdit>(&dlg, "Edit_Height")->setFocus();
        QString message;
        AnswerRefusal(&message);
        QTest::mouseClick(Child<QPushButton>(&dlg, "Button_OK"), Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("The new size must be at least 1 pixel wide and 1 pixel high."));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.focusWidget(), Child<QLineEdit>(&dlg, "Edit_Width"));
        // A refused OK leaves the size at the one given to SetImageSize.
        QCOMPARE(dlg.NewWidth(), 640);
        // Pasted text that is no number is refused the same way.
        Child<QLineEdit>(&dlg, "Edit_Width")->setText(QStringLiteral("33,3"));
        // setText gets letters past the filtering that typed keys go through. The width holds a
        // valid number this time, so the height is the box to correct.
        Child<QLineEdit>(&dlg, "Edit_Height")->setText(QStringLiteral("abc"));
        AnswerRefusal(&message);
        QTest::mouseClick(Child<QPushButton>(&dlg, "Button_OK"), Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("Enter a number."));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.focusWidget(), Child<QLineEdit>(&dlg, "Edit_Height"));
        QCOMPARE(IniInt(settings::ResizeUnits), 0);

        Child<QLineEdit>(&dlg, "Edit_Height")->setText(QStringLiteral("33,3"));
        Child<QComboBox>(&dlg, "ComboBox_Resampler")->setCurrentIndex(11);
        // No timer is armed here because no message is expected; one that did appear would hold up
        // the test at this click.
        QTest::mouseClick(Child<QPushButton>(&dlg, "Button_OK"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // 33.3 % of 640 is 213.12 and of 480 is 159.84, so rounding each side to the nearest pixel
        // gives 213 x 160.
        QCOMPARE(dlg.NewWidth(), 213);
        QCOMPARE(dlg.NewHeight(), 160);
        QCOMPARE(dlg.Resampler()->Name, std::string_view("Mitchell"));
        QCOMPARE(IniInt(settings::ResizeResampler), 11);
        QCOMPARE(IniInt(settings::ResizeUnits), 0);
    }

    // Beyond the largest image the program holds: the message names the size and the limit, and
    // the dialog stays with the box to correct.
    void resizeSaysWhenTheSizeIsTooLarge()
    {
        TForm_Resize dlg(*store_);
        dlg.SetImageSize(640, 480);
        Child<QComboBox>(&dlg, "ComboBox_WidthUnits")->setCurrentIndex(1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Unlocked, so that typing the height does not recalculate the width of 40000.
        Child<QCheckBox>(&dlg, "CheckBox_ConstraintProportions")->setChecked(false);
        Retype(Child<QLineEdit>(&dlg, "Edit_Width"), QStringLiteral("40000"));
        Retype(Child<QLineEdit>(&dlg, "Edit_Height"), QStringLiteral("30000"));
        QString message;
        AnswerRefusal(&message);
        QTest::mouseClick(Child<QPushButton>(&dlg, "Button_OK"), Qt::LeftButton);
        QVERIFY(message.contains(QLatin1String("40000 x 30000")));
        QVERIFY(message.contains(QLatin1String("268435456")));
        QVERIFY(dlg.isVisible());
        // Retype sets no focus itself, so the focus found here comes from the dialog.
        QCOMPARE(dlg.focusWidget(), Child<QLineEdit>(&dlg, "Edit_Height"));
        QCOMPARE(dlg.NewWidth(), 640);
        // init() removed the file, so its absence shows that neither making the dialog nor the
        // refused OK wrote anything.
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("t.ini"))));
    }

    void resizeCancelWritesNothing()
    {
        TForm_Resize dlg(*store_);
        dlg.SetImageSize(64, 48);
        dlg.show();
        // This and the next change both differ from the defaults, percent instead of pixels and
        // the lock off instead of on, so a write on Cancel would show in the checks below.
        Child<QComboBox>(&dlg, "ComboBox_WidthUnits")->setCurrentIndex(0);
        Child<QCheckBox>(&dlg, "CheckBox_ConstraintProportions")->setChecked(false);
        QTest::mouseClick(Child<QPushButton>(&dlg, "Button_Cancel"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.NewWidth(), 64);
        QCOMPARE(IniInt(settings::ResizeUnits), 1);  // still the default
        QVERIFY(ReadSetting(*store_, settings::ResizeConstraintProportions));
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("t.ini"))));
    }

    void trimOpensOnTheLastChoiceAndDoubleClickConfirms()
    {
        // The store keeps the choice as a number: 2 is bottom right and 1 is top left.
        store_->WriteInteger("Trim", "Color", 2);
        {
            TForm_Trim dlg(*store_);
            QCOMPARE(dlg.objectName(), QStringLiteral("Form_Trim"));
            QVERIFY(Child<QRadioButton>(&dlg, "RadioButton_BottomRight")->isChecked());
            QCOMPARE(dlg.TrimMode(), TTrimMode::BottomRight);
            dlg.show();
            QTest::mouseClick(Child<QRadioButton>(&dlg, "RadioButton_TopLeft"), Qt::LeftButton);
            // The double click alone accepts the dialog; no OK button is pressed.
            QTest::mouseDClick(Child<QRadioButton>(&dlg, "RadioButton_TopLeft"), Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.TrimMode(), TTrimMode::TopLeft);
        }
        QCOMPARE(IniInt(settings::TrimColor), 1);
        {
            TForm_Trim dlg(*store_);
            QVERIFY(Child<QRadioButton>(&dlg, "RadioButton_TopLeft")->isChecked());
            dlg.show();
            // A changed choice followed by Cancel: the stored value must still be the 1 written by
            // the double click.
            Child<QRadioButton>(&dlg, "RadioButton_Transparent")->setChecked(true);
            QTest::mouseClick(Child<QPushButton>(&dlg, "Button_Cancel"), Qt::LeftButton);
        }
        QCOMPARE(IniInt(settings::TrimColor), 1);
    }

    void jpegQualityBoxAndTrackBarStayInStep()
    {
        TForm_JpegOptions dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("Form_JpegOptions"));
        // This dialog starts at 80 by itself, and the caller supplies another value with
        // SetQuality.
        QCOMPARE(dlg.Quality(), 80);
        dlg.SetQuality(90);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->text(), QStringLiteral("90"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));

        Child<QSlider>(&dlg, "TrackBar_Quality")->setValue(35);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->text(), QStringLiteral("35"));
        // Typing 0 puts the track bar at 1; the box follows when editing is done.
        Child<QLineEdit>(&dlg, "Edit_Quality")->setFocus();
        Retype(Child<QLineEdit>(&dlg, "Edit_Quality"), QStringLiteral("0"));
        // Quality() already reports the lowest allowed value while the box still shows the typed
        // 0, so text is not rewritten under the user's hands.
        QCOMPARE(dlg.Quality(), 1);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->text(), QStringLiteral("0"));
        // Emitted by hand in place of Return or a loss of focus, which normally raise this signal.
        emit Child<QLineEdit>(&dlg, "Edit_Quality")->editingFinished();
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->text(), QStringLiteral("1"));
        // Only digits get in.
        Retype(Child<QLineEdit>(&dlg, "Edit_Quality"), QStringLiteral("7x5-"));
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->text(), QStringLiteral("75"));
        QCOMPARE(dlg.Quality(), 75);
        // Up and Down, and the wheel over either control, move one step.
        QTest::keyClick(Child<QLineEdit>(&dlg, "Edit_Quality"), Qt::Key_Up);
        QCOMPARE(dlg.Quality(), 76);
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->text(), QStringLiteral("76"));
        // Four notches in one event still count as one step: 76 becomes 75.
        Wheel(Child<QSlider>(&dlg, "TrackBar_Quality"), -480);
        QCOMPARE(dlg.Quality(), 75);
        Child<QSlider>(&dlg, "TrackBar_Quality")->setValue(100);
        Wheel(Child<QLineEdit>(&dlg, "Edit_Quality"), 120);
        QCOMPARE(dlg.Quality(), 100);
        // At the upper limit the value stays at 100, and the whole text is selected, so the next
        // typed digit replaces it.
        QCOMPARE(Child<QLineEdit>(&dlg, "Edit_Quality")->selectedText(), QStringLiteral("100"));

        Child<QCheckBox>(&dlg, "CheckBox_ProgressiveEncoding")->setChecked(true);
        QVERIFY(dlg.Progressive());
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The .moc include
// is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
