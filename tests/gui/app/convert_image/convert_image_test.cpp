// The Convert Image page with its editor: zoom buttons with press and hold, the Best Fit button's
// pressed look, a new image by the setting, and opening a file through the image file library.
#include "app/convert_image_page.h"
#include "app/edit_page_widgets.h"
#include "controls/my_button.h"
#include "editor/image_view.h"
#include "settings/my_ini.h"
#include "settings/qt/settings_model.h"
#include "settings/settings_keys.h"
#include "support/find_child.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace huebench;

namespace {

// Exercises the editor page on its own, without the main window, through its buttons, actions and
// file command. Each test calls Make() first, which builds the settings and then a page that loads
// them, and most then put in an image with Present(). A message log acts as the page's host, so
// error texts end up in a list instead of a dialog. Zoom repeats are mostly stepped by calling the
// timer's handler directly; only the last part of the hold test waits for real time.
bool Pressed(const TMyButton* b)
{
    return HasState(b->State(), TMyButtonState::bsDown);
}

// Keeps the messages the page shows.
struct TMessageLog : TConvertImagePageHost {
    QStringList Messages;
    QMessageBox::StandardButton ShowMessageDialog(const QString& text, QMessageBox::Icon,
                                                  QMessageBox::StandardButtons) override
    {
        // Answers at once, so no modal dialog can hold up a test.
        Messages << text;
        return QMessageBox::Ok;
    }
    TColor32 EditedColor() const override { return 0xFFFFFFFFu; }
};

}  // namespace

class ConvertImageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TMyIniFile> store;
    std::unique_ptr<TSettingsModel> model;
    std::unique_ptr<TConvertImagePage> page;
    // Declared after the page that points to it as host, so it would be destroyed first; cleanup()
    // therefore drops the page before the members go.
    TMessageLog log;
    // Another name for the log's list: clearing it in init() empties the log itself.
    QStringList& errors = log.Messages;

    // Searches the current page each time. Make() replaces the page, so a button pointer kept
    // across a second Make() dangles.
    TMyButton* Button(const char* name) { return Child<TMyButton>(page.get(), name); }

    // A page 600 x 400 with its settings; bestFit is the "open images in best fit" setting.
    void Make(bool bestFit)
    {
        // The old page goes before the settings it was loaded from are replaced.
        page.reset();
        store =
            std::make_unique<TMyIniFile>(false, dir->filePath(QStringLiteral("huebench.ini")).toStdString());
        model = std::make_unique<TSettingsModel>(*store);
        // Set before LoadSettings(), which is where the page takes it over.
        model->Set(settings::BestFitNewImages, bestFit);
        page = std::make_unique<TConvertImagePage>();
        page->LoadSettings(*model);
        page->SetHost(&log);
        // A fixed size keeps the view smaller than the large test images, which best fit and
        // centering need to have a visible effect.
        page->resize(600, 400);
        page->show();
        // A failure here returns from Make() only: it is recorded, but the calling test runs on.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    void Present(int w, int h, bool alpha = false)
    {
        // The pixels are opaque whatever alpha says; alpha only marks the image as having
        // transparency. An image put in this way counts as modified, unlike one opened from a
        // file.
        page->Editor().NewImage(TDiscardReason::Screenshot, TNewImage{TBitmap32(w, h, 0xFF336699), alpha, {}, true});
    }

    void PressAndRelease(TMyButton* b, bool onButton = true)
    {
        const QPoint mid = b->rect().center();
        // The real pointer has to move too, because a zoom tick checks whether the pointer is over
        // the button, which synthetic events alone do not change.
        QCursor::setPos(b->mapToGlobal(mid));
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, mid);
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, onButton ? mid : QPoint(-50, -50));
    }

private slots:
    void init()
    {
        // A new directory for each test keeps one test's settings file from reaching the next; two
        // Make() calls within a test share it.
        dir = std::make_unique<QTemporaryDir>();
        errors.clear();
    }
    void cleanup()
    {
        page.reset();
        store.reset();
    }

    void newImageShowsTheViewEnablesTheToolbarAndFollowsTheSetting()
    {
        Make(true);
        QVERIFY(!Button("Button_ZoomIn")->isEnabled());
        QVERIFY(page->Placeholder()->isVisible());
        QVERIFY(!page->View()->isVisible());
        // A visible selection on the still empty document gives the new image something to clear,
        // checked below.
        page->Editor().Document().SetSelection({1, 1, 5, 5});
        page->Editor().Document().SetSelectionVisible(true);
        Present(2000, 1000, true);
        QVERIFY(page->View()->isVisible());
        QVERIFY(!page->Placeholder()->isVisible());
        QVERIFY(Button("Button_ZoomIn")->isEnabled());
        QVERIFY(Button("Button_BestFit")->isEnabled());
        QVERIFY(page->View()->IsBestFit());
        QVERIFY(Pressed(Button("Button_BestFit")));
        QVERIFY(page->Document().ImageHasAlpha());
        QVERIFY(page->Document().ImageModified());
        QVERIFY(!page->Document().SelectionVisible());
        QCOMPARE(page->View()->Resampler(), TImageView::TResampler::Draft);

        // Setting off: 100 %, centered.
        Make(false);
        Present(2000, 1000);
        QVERIFY(!page->View()->IsBestFit());
        QVERIFY(!Pressed(Button("Button_BestFit")));
        QCOMPARE(page->View()->Scale(), 1.0f);
        const QSize v = page->View()->size();
        // Half of what does not fit lies to the left: a view 600 wide would start at (2000 - 600)
        // / 2 = 700.
        QCOMPARE(page->View()->Zoom().ScrollX(), (2000 - v.width()) / 2);
        QCOMPARE(page->View()->Zoom().ScrollY(), (1000 - v.height()) / 2);
        QCOMPARE(page->View()->Resampler(), TImageView::TResampler::Nearest);
    }

    void bestFitButtonShowsPressedExactlyInBestFitMode()
    {
        Make(true);
        Present(3000, 3000);
        TMyButton* bestFit = Button("Button_BestFit");
        QVERIFY(Pressed(bestFit));
        // One manual zoom step leaves best fit, and the button has to come up with it.
        PressAndRelease(Button("Button_ZoomIn"));
        QVERIFY(!Pressed(bestFit));
        QVERIFY(!page->View()->IsBestFit());
        PressAndRelease(bestFit);
        QVERIFY(Pressed(bestFit));
        PressAndRelease(bestFit);  // again: nothing changes, still pressed
        QVERIFY(Pressed(bestFit));
        PressAndRelease(Button("Button_ActualSize"));
        QVERIFY(!Pressed(bestFit));
        QCOMPARE(page->View()->Scale(), 1.0f);
        PressAndRelease(Button("Button_ZoomOut"));
        // Steps below 100 % are fractions: the first one out from 1 is 2/3, while steps in go 2,
        // 3, 4.
        QCOMPARE(page->View()->Scale(), 2.0f / 3);
    }

    void heldZoomButtonRepeatsAndItsClickAddsNoStep()
    {
        Make(false);
        Present(100, 100);
        TMyButton* zoomIn = Button("Button_ZoomIn");
        QTimer* timer = page->Timer_Zoom();
        const QPoint mid = zoomIn->rect().center();
        QCursor::setPos(zoomIn->mapToGlobal(mid));
        QTest::mousePress(zoomIn, Qt::LeftButton, Qt::NoModifier, mid);
        QVERIFY(timer->isActive());
        // The first repeat waits 300 ms, so a quick click stays a single step; after the first
        // tick the interval drops to 100 ms.
        QCOMPARE(timer->interval(), 300);
        QCOMPARE(page->View()->Scale(), 1.0f);  // nothing before the first tick
        // Called directly, so the number of steps does not depend on the machine's speed: three
        // ticks take the scale from 1 to 4.
        page->Timer_ZoomTimer();
        QCOMPARE(timer->interval(), 100);
        page->Timer_ZoomTimer();
        page->Timer_ZoomTimer();
        QCOMPARE(page->View()->Scale(), 4.0f);
        // Off the button the timer goes on but does not zoom.
        QCursor::setPos(zoomIn->mapToGlobal(QPoint(-20, -20)));
        page->Timer_ZoomTimer();
        QCOMPARE(page->View()->Scale(), 4.0f);
        QCursor::setPos(zoomIn->mapToGlobal(mid));
        // Released over the button, this is also a click, which would make the scale 5 if the
        // repeats had not marked it to be ignored.
        QTest::mouseRelease(zoomIn, Qt::LeftButton, Qt::NoModifier, mid);
        QVERIFY(!timer->isActive());
        QCOMPARE(page->View()->Scale(), 4.0f);  // the release's click was swallowed
        // The mark has to be gone now, or the next real click would be lost.
        QVERIFY(!page->ZoomRepeated());

        // A quick click zooms once.
        PressAndRelease(zoomIn);
        QCOMPARE(page->View()->Scale(), 5.0f);

        // A held press released off the button leaves no flag behind to eat the next click.
        QTest::mousePress(zoomIn, Qt::LeftButton, Qt::NoModifier, mid);
        page->Timer_ZoomTimer();
        QCOMPARE(page->View()->Scale(), 6.0f);
        // No click follows a release off the button, so the mark must be cleared by the release
        // itself; otherwise the next click would leave the scale at 6 instead of 7.
        QTest::mouseRelease(zoomIn, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
        PressAndRelease(zoomIn);
        QCOMPARE(page->View()->Scale(), 7.0f);

        // With the real timer: held for about a second, several steps, on the way out as well.
        TMyButton* zoomOut = Button("Button_ZoomOut");
        const QPoint outMid = zoomOut->rect().center();
        QCursor::setPos(zoomOut->mapToGlobal(outMid));
        QTest::mousePress(zoomOut, Qt::LeftButton, Qt::NoModifier, outMid);
        // Getting from 7 down to 4 takes repeats, not just the click. The five seconds are only an
        // upper limit for slow machines.
        QTRY_VERIFY_WITH_TIMEOUT(page->View()->Scale() <= 4.0f, 5000);
        QTest::mouseRelease(zoomOut, Qt::LeftButton, Qt::NoModifier, outMid);
        const float after = page->View()->Scale();
        // Longer than two repeat intervals of 100 ms, so a timer still running would show as a
        // changed scale.
        QTest::qWait(250);
        QCOMPARE(page->View()->Scale(), after);
    }

    void zoomCommandsDoNothingWithoutAnImage()
    {
        Make(false);
        // Triggering a disabled action does nothing in Qt, so this holds whether the action is
        // disabled or the command itself checks for an image.
        page->Action(TImageCommand::ZoomIn)->trigger();
        page->Action(TImageCommand::BestFit)->trigger();
        QCOMPARE(page->View()->Scale(), 1.0f);
        QVERIFY(!page->View()->IsBestFit());
    }

    void openingAFileShowsItAndAFailureKeepsTheImage()
    {
        Make(true);
        const QString png = QStringLiteral(HUEBENCH_TEST_DATA "/codecs/pal8-trns.png");
        QVERIFY(page->Commands()->LoadImageFile(png));
        QCOMPARE(page->Document().Width(), 4);
        QVERIFY(page->Document().ImageHasAlpha());
        QVERIFY(!page->Document().ImageModified());
        QCOMPARE(QString::fromStdString(page->Document().ImageFileName()), png);
        QVERIFY(page->View()->isVisible());
        QVERIFY(errors.isEmpty());

        // Copied before the failing load, so the comparison below is against the earlier pixels
        // and not the document's current ones.
        const TBitmap32 before = page->Document().Bitmap();
        QVERIFY(!page->Commands()->LoadImageFile(QStringLiteral(HUEBENCH_TEST_DATA "/codecs/garbage.bin")));
        QCOMPARE(errors, QStringList{QStringLiteral("Cannot open image.")});
        QVERIFY(page->Document().Bitmap() == before);
        QCOMPARE(QString::fromStdString(page->Document().ImageFileName()), png);
        QVERIFY(!QApplication::overrideCursor());  // the hourglass is gone again

        QVERIFY(!page->Commands()->LoadImageFile(dir->filePath(QStringLiteral("missing.png"))));
        // The list keeps the first failure's message, so two entries mean exactly one more for the
        // missing file.
        QCOMPARE(errors.size(), 2);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(ConvertImageTest)
#include "convert_image_test.moc"
