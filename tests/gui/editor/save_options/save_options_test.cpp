// Saving as WebP and AVIF from the editor: no transparency warning, the options dialog with the
// remembered choices, its answer written to the file and the settings, Cancel writes nothing.
#include "codecs/image_file.h"
#include "editor/dlg_quality.h"
#include "editor/image_commands.h"
#include "settings/my_ini.h"
#include "settings/settings_keys.h"
#include "support/dialog_answers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace huebench;

namespace {

// Takes the place of the window around the image commands. Messages are collected instead of
// shown, so none can block a test, and the list tells afterwards whether a warning was raised.
class TFakeHost : public TImageCommandsHost {
public:
    QMessageBox::StandardButton ShowMessageDialog(const QString& message, QMessageBox::Icon,
                                                  QMessageBox::StandardButtons) override
    {
        Messages << message;
        // A question is answered with No, so a save that asked about transparency would be
        // declined as well as recorded.
        return QMessageBox::No;
    }
    TColor32 CurrentColor() const override { return 0xFF0000FFu; }
    void ShowEditorPage() override {}
    QWidget* DialogParent() const override { return nullptr; }

    QStringList Messages;
};

// What the options dialog showed when it came up.
struct TShown {
    // Stays empty when no options dialog came up, so the title check then fails.
    QString Title;
    int Quality = 0;
    bool LosslessVisible = false, LosslessChecked = false, QualityEnabled = false;
};

}  // namespace

// init() opens an image with transparency through the real open command. Each test then calls
// Save(), which answers the file dialog and the options dialog in turn, and compares three things:
// what the dialog showed, what the file holds and what the store remembers.
class SaveOptionsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<TMyIniFile> store_;
    std::unique_ptr<TImageEditor> editor_;
    // Points into editor_, so it has to be set again whenever the editor is replaced.
    const TImageDocument* doc_ = nullptr;
    std::unique_ptr<TFakeHost> host_;
    // Refers to editor_ and host_. Being declared after them, it is destroyed before them.
    std::unique_ptr<TImageCommands> cmd_;
    TDialogAnswers answers_;
    TBitmap32 image_;

    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    // Saves through the file dialog (answered with name and filter index) and the options dialog,
    // which answer() changes before it is accepted (or rejected when answer returns false).
    TShown Save(const char* name, int filterIndex, const std::function<bool(QDialog&)>& answer)
    {
        // Captures by value because this handler stays in answers_ after Save() has returned.
        answers_.File = [=, this](QFileDialog& d) {
            // filterIndex counts from 1, like the stored format setting, while the list counts
            // from 0: 7 picks element 6.
            d.selectNameFilter(d.nameFilters().value(filterIndex - 1));
            d.selectFile(Path(name));
            return int(QDialog::Accepted);
        };
        TShown shown;
        bool answered = false;
        auto* timer = new QTimer(this);
        // SaveImageAs() does not return while a dialog is open, so the options dialog is answered
        // from a timer that runs inside its event loop. Capturing locals by reference works
        // because they outlive that call.
        connect(timer, &QTimer::timeout, this, [&, timer] {
            auto* d = qobject_cast<TForm_QualityOptions*>(QApplication::activeModalWidget());
            if (!d || answered)
                return;
            // Set before answering, so a later tick cannot answer a second time.
            answered = true;
            timer->stop();
            shown.Title = d->windowTitle();
            // The state is read before answer() runs, so it shows what the dialog offered and not
            // what the test changed.
            shown.Quality = d->findChild<QSpinBox*>(QStringLiteral("Edit_Quality"))->value();
            auto* lossless = d->findChild<QCheckBox*>(QStringLiteral("CheckBox_Lossless"));
            // isVisible() is true only while the dialog itself is on screen, so it must be asked
            // here and not after closing.
            shown.LosslessVisible = lossless->isVisible();
            shown.LosslessChecked = lossless->isChecked();
            shown.QualityEnabled = d->findChild<QSlider*>(QStringLiteral("TrackBar_Quality"))->isEnabled();
            if (answer(*d))
                d->accept();
            else
                d->reject();
        });
        timer->start(10);
        cmd_->SaveImageAs();
        // If no options dialog appeared, the timer is still running. It goes now so that it cannot
        // act on a dialog of a later save.
        timer->deleteLater();
        return shown;
    }

private slots:
    void init()
    {
        QFile::remove(Path("t.ini"));
        store_ = std::make_unique<TMyIniFile>(false, Path("t.ini").toStdString());
        // The commands hold references to the old editor and host, so they must go before those
        // are replaced below.
        cmd_.reset();
        editor_ = std::make_unique<TImageEditor>();
        doc_ = &editor_->Document();
        host_ = std::make_unique<TFakeHost>();
        cmd_ = std::make_unique<TImageCommands>(*editor_, *host_);
        // std::ref passes answers_ itself and not a copy, so a File handler assigned later is the
        // one that gets called.
        cmd_->DialogExec = std::ref(answers_);
        cmd_->LoadSettings(*store_);
        // Every alpha value, and colours under transparent pixels.
        image_.SetSize(16, 16);
        // Pixel i has alpha i. Pixel 0 is fully transparent yet has green 255 and blue 0x40, so a
        // codec that clears hidden colours fails the exact comparison. Pixel 100 has alpha 100,
        // red 700 % 256 = 188 and green 155.
        for (int i = 0; i < 256; ++i)
            image_.Bits()[i] =
                TColor32(i) << 24 | TColor32(i * 7 % 256) << 16 | TColor32(255 - i) << 8 | 0x40;
        QCOMPARE(SaveImageAs(Path("alpha.png").toStdString(), image_, true, {}), TSaveResult::Ok);
        answers_.File = [this](QFileDialog& d) {
            d.selectFile(Path("alpha.png"));
            return int(QDialog::Accepted);
        };
        cmd_->OpenImage();
        // Without alpha in the document, the missing warning in the tests below would prove
        // nothing.
        QVERIFY(doc_->ImageHasAlpha());
    }

    void webpKeepsTransparencyAndRemembersLossless()
    {
        const TShown first = Save("a.webp", 7, [](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("CheckBox_Lossless"))->setChecked(true);
            return true;
        });
        QCOMPARE(host_->Messages, QStringList());  // no transparency warning
        QCOMPARE(first.Title, QStringLiteral("WebP Options"));
        // The store is new, so 90 and an unchecked lossless box are the defaults.
        QCOMPARE(first.Quality, 90);
        QVERIFY(first.LosslessVisible);
        QVERIFY(!first.LosslessChecked);
        TLoadedImage back;
        QVERIFY(LoadImageFile(Path("a.webp").toStdString(), back));
        QVERIFY(back.HasAlpha);
        QCOMPARE(back.Bitmap, image_);  // lossless: every byte
        QCOMPARE(ReadSetting(*store_, settings::WebpLossless), true);
        QCOMPARE(ReadSetting(*store_, settings::SaveImageFormat), 7);

        // Remembered, also by a new start; lossless sets the quality aside. Cancel writes nothing.
        cmd_ = std::make_unique<TImageCommands>(*editor_, *host_);
        cmd_->DialogExec = std::ref(answers_);
        cmd_->LoadSettings(*store_);
        const TShown second = Save("b.webp", 7, [](QDialog&) { return false; });
        QVERIFY(second.LosslessChecked);
        QVERIFY(!second.QualityEnabled);
        QVERIFY(!QFile::exists(Path("b.webp")));

        // The box is still checked from the first save, so it is cleared before a quality is
        // chosen.
        const TShown third = Save("c.webp", 7, [](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("CheckBox_Lossless"))->setChecked(false);
            d.findChild<QSpinBox*>(QStringLiteral("Edit_Quality"))->setValue(20);
            return true;
        });
        QCOMPARE(ReadSetting(*store_, settings::WebpQuality), 20);
        QCOMPARE(ReadSetting(*store_, settings::WebpLossless), false);
        TLoadedImage lossy;
        QVERIFY(LoadImageFile(Path("c.webp").toStdString(), lossy));
        QVERIFY(lossy.HasAlpha);
        QVERIFY(!(lossy.Bitmap == image_));  // written lossy this time
    }

    void avifAsksForQualityOnly()
    {
        const TShown shown = Save("a.avif", 8, [](QDialog& d) {
            // Moves the slider and not the number box; the stored 55 shows that the slider sets
            // the quality too.
            d.findChild<QSlider*>(QStringLiteral("TrackBar_Quality"))->setValue(55);
            return true;
        });
        QCOMPARE(host_->Messages, QStringList());
        QCOMPARE(shown.Title, QStringLiteral("AVIF Options"));
        QCOMPARE(shown.Quality, 70);
        QVERIFY(!shown.LosslessVisible);
        QCOMPARE(ReadSetting(*store_, settings::AvifQuality), 55);
        TLoadedImage back;
        QVERIFY(LoadImageFile(Path("a.avif").toStdString(), back));
        QVERIFY(back.HasAlpha);
        // AVIF is written lossy here, so size and alpha are checked and the pixels are not
        // compared.
        QCOMPARE(back.Bitmap.Width(), 16);
    }
};

QTEST_MAIN(SaveOptionsTest)
#include "save_options_test.moc"
