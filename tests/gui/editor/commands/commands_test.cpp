// The editor's commands against a document and a host that answers like the window: open, save
// with its file type rules and warnings, each editing command with its undo, close.
#include "codecs/image_file.h"
#include "editor/dlg_jpeg.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "editor/image_commands.h"
#include "settings/my_ini.h"
#include "settings/settings_keys.h"
#include "support/dialog_answers.h"
#include "support/find_child.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace huebench;

namespace {

// Stands in for the window: it answers from fields that a test sets and records what it was asked,
// so no real dialog appears.
class TFakeHost : public TImageCommandsHost {
public:
    // Not part of the host interface; init passes it to the editor through SetQuestion.
    bool ConfirmDiscard(const QString& message)
    {
        Questions << message;
        return ConfirmAnswer;
    }
    QMessageBox::StandardButton ShowMessageDialog(const QString& message, QMessageBox::Icon,
                                                  QMessageBox::StandardButtons) override
    {
        Messages << message;
        return MessageAnswer;
    }
    // Transparent pixels are composed over this colour when the file type cannot keep them.
    TColor32 CurrentColor() const override { return 0xFF0000FFu; }  // blue
    void ShowEditorPage() override { ++EditorPageShown; }
    QWidget* DialogParent() const override { return nullptr; }

    bool ConfirmAnswer = true;
    QMessageBox::StandardButton MessageAnswer = QMessageBox::Ok;
    QStringList Questions, Messages;
    int Presented = 0, Closed = 0, EditorPageShown = 0;
};

// Distinct pixels, half transparent in the right column when asked.
TBitmap32 Numbered(int w, int h, bool alpha = false)
{
    // Red counts columns and green counts rows in steps of 20, so pixel (1, 1) is (20, 20, 7). A
    // flip, rotation or crop that moves pixels wrongly therefore shows up in a comparison.
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(
                x, y,
                MakeColor32(std::uint8_t(x * 20), std::uint8_t(y * 20), 7, alpha && x == w - 1 ? 128 : 255));
    return b;
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

private:
    // One directory serves all tests of the run, so init writes the fixtures again and removes the
    // settings file.
    QTemporaryDir dir_;
    std::unique_ptr<TMyIniFile> store_;
    std::unique_ptr<TImageEditor> editor_;
    // Borrowed from editor_ and set again whenever init replaces the editor. It is const, so tests
    // that change the selection go through the editor instead.
    const TImageDocument* doc_ = nullptr;
    std::unique_ptr<TFakeHost> host_;
    int presented_ = 0, closed_ = 0;
    // Declared after the editor and the host because it is built on references to both; members
    // are destroyed in reverse order, so it goes first.
    std::unique_ptr<TImageCommands> cmd_;
    TDialogAnswers answers_;

    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    void WriteFixture(const char* name, const TBitmap32& b, bool alpha)
    {
        QCOMPARE(SaveImageAs(Path(name).toStdString(), b, alpha, TSaveOptions{}), TSaveResult::Ok);
    }

    // The file dialog answered with a name (and a filter index, 1-based; 0 keeps the preset).
    void AnswerFileDialog(const QString& file, int filterIndex = 0, QStringList* shown = nullptr)
    {
        // The dialog opens after this function has returned, so name and index are captured by
        // value. 'shown' is copied as a pointer, and its list must still exist when the dialog
        // runs.
        answers_.File = [=](QFileDialog& d) {
            // Recorded before anything is selected, so the list holds what the command preset:
            // title, filter, folder and file name, in that order.
            if (shown)
                *shown = {d.windowTitle(), d.selectedNameFilter(), d.directory().absolutePath(),
                          d.selectedFiles().value(0)};
            // An empty name stands for the user cancelling the dialog.
            if (file.isEmpty())
                return int(QDialog::Rejected);
            if (filterIndex > 0)
                d.selectNameFilter(d.nameFilters().value(filterIndex - 1));
            d.selectFile(file);
            return int(QDialog::Accepted);
        };
    }

    // Opens through the dialog as a user would, so questions about unsaved changes and error
    // messages take part too.
    void Open(const char* name)
    {
        AnswerFileDialog(Path(name));
        cmd_->OpenImage();
    }

private slots:
    void init()
    {
        // Removed before the store is opened, so each test starts from default settings and not
        // from those the last test saved.
        QFile::remove(Path("t.ini"));
        store_ = std::make_unique<TMyIniFile>(false, Path("t.ini").toStdString());
        editor_ = std::make_unique<TImageEditor>();
        doc_ = &editor_->Document();
        host_ = std::make_unique<TFakeHost>();
        editor_->SetQuestion([this](const QString& m) { return host_->ConfirmDiscard(m); });
        presented_ = closed_ = 0;
        connect(editor_.get(), &TImageEditor::ImageReplaced, this, [this] { ++presented_; });
        connect(editor_.get(), &TImageEditor::ImageClosed, this, [this] { ++closed_; });
        cmd_ = std::make_unique<TImageCommands>(*editor_, *host_);
        answers_ = {};
        // std::ref makes the commands call this very member. A copy would keep the empty answers
        // of this moment and miss those the tests assign later.
        cmd_->DialogExec = std::ref(answers_);
        // The commands also write to this store: the tests read the remembered file type and JPEG
        // options back from it.
        cmd_->LoadSettings(*store_);
        WriteFixture("a.png", Numbered(5, 3), false);
        WriteFixture("alpha.png", Numbered(4, 4, true), true);
    }

    void openCancelAndBrokenFileKeepTheImage()
    {
        QStringList shown;
        AnswerFileDialog(QString(), 0, &shown);
        cmd_->OpenImage();
        QCOMPARE(shown.value(0), QStringLiteral("Open Image"));
        QVERIFY(shown.value(1).startsWith(QStringLiteral("All Images (*.bmp *.dib *.jpg")));
        QVERIFY(doc_->Empty());

        Open("a.png");
        // The count is 1 and not 2, so the cancelled dialog announced no image.
        QCOMPARE(presented_, 1);
        QCOMPARE(doc_->Bitmap(), Numbered(5, 3));
        QVERIFY(!doc_->ImageHasAlpha());
        QCOMPARE(doc_->ImageFileName(), Path("a.png").toStdString());

        QFile broken(Path("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file begins with the genuine PNG signature, so it looks like a PNG and only fails
        // when its content is decoded.
        broken.write("\x89PNG\r\n\x1a\n garbage");
        broken.close();
        Open("broken.png");
        QCOMPARE(host_->Messages, QStringList{QStringLiteral("Cannot open image.")});
        QCOMPARE(doc_->Bitmap(), Numbered(5, 3));
        QCOMPARE(doc_->ImageFileName(), Path("a.png").toStdString());

        // The next open starts in the image's folder.
        AnswerFileDialog(QString(), 0, &shown);
        cmd_->OpenImage();
        QCOMPARE(shown.value(2), QFileInfo(Path("a.png")).absolutePath());
    }

    void unsavedChangesAreAskedAboutBeforeOpenDropAndClose()
    {
        Open("a.png");
        // The 5 x 3 image becomes 3 x 5, so a width of 3 identifies it after the refused commands.
        cmd_->RotateImage();
        QVERIFY(doc_->ImageModified());
        host_->Questions.clear();
        // Every question is now answered with no, so open, drop and close must each ask once and
        // then leave the image alone.
        host_->ConfirmAnswer = false;
        Open("alpha.png");
        cmd_->FormDropFiles({Path("alpha.png")});
        cmd_->CloseImage();
        QCOMPARE(host_->Questions.size(), 3);
        QVERIFY(host_->Questions[0].contains(QStringLiteral("open another image")));
        QVERIFY(host_->Questions[2].contains(QStringLiteral("close it")));
        QCOMPARE(doc_->Width(), 3);  // still the rotated image
        QVERIFY(doc_->ImageModified());

        host_->ConfirmAnswer = true;
        // Of several dropped files the first is used: the result is the 4 x 4 image and not a.png.
        cmd_->FormDropFiles({Path("alpha.png"), Path("a.png"), Path("a.png")});
        // The count is 1 although two drops were made, so the refused drop did not switch pages.
        QCOMPARE(host_->EditorPageShown, 1);
        QVERIFY(doc_->ImageHasAlpha());
        QCOMPARE(doc_->Bitmap(), Numbered(4, 4, true));
        QVERIFY(!editor_->CanUndo());  // a new image starts a new history

        cmd_->CloseImage();
        QVERIFY(doc_->Empty());
        // Only the confirmed close raised the signal; the refused one did not.
        QCOMPARE(closed_, 1);
        QVERIFY(doc_->ImageFileName().empty());
        QVERIFY(!doc_->ImageModified());
    }

    void modifiedFollowsTheHistory()
    {
        Open("a.png");
        cmd_->RotateImage();
        cmd_->FlipImageHorz();
        QVERIFY(doc_->ImageModified());
        // The rotation is still in effect after this undo, so the image stays modified until the
        // second one.
        cmd_->Undo();
        QVERIFY(doc_->ImageModified());
        cmd_->Undo();
        // Back at the file as opened: nothing unsaved, so opening another asks nothing.
        QVERIFY(!doc_->ImageModified());
        host_->Questions.clear();
        // The answer no would stop the open below, so the test fails in two ways if a question is
        // asked: by the list and by the old image staying.
        host_->ConfirmAnswer = false;
        cmd_->Redo();
        QVERIFY(doc_->ImageModified());
        cmd_->Undo();
        Open("alpha.png");
        QVERIFY(host_->Questions.isEmpty());
        QVERIFY(doc_->ImageHasAlpha());

        // Saved after a step: undoing it is a change again, redoing it is the saved state.
        cmd_->RotateImage();
        // Saving moves the unmodified point to the current step of the history, here the one after
        // the rotation.
        AnswerFileDialog(Path("saved.png"), 1);
        cmd_->SaveImageAs();
        QVERIFY(!doc_->ImageModified());
        cmd_->Undo();
        QVERIFY(doc_->ImageModified());
        cmd_->Redo();
        QVERIFY(!doc_->ImageModified());
        // A new step after an undo drops the saved state's redo: no way back to unmodified by redo.
        cmd_->Undo();
        cmd_->FlipImageVert();
        QVERIFY(doc_->ImageModified());
        QVERIFY(!editor_->CanRedo());

        // A picture that is no file (a screenshot, a paste) stays unsaved all the way back.
        host_->ConfirmAnswer = true;
        // The flip above left unsaved changes, so the editor asks first. The list was empty until
        // now, which is why its first entry must carry the screenshot wording.
        QVERIFY(editor_->NewImage(TDiscardReason::Screenshot, TNewImage{Numbered(3, 2), false, {}, true}));
        QVERIFY(doc_->ImageModified());
        cmd_->RotateImage();
        cmd_->Undo();
        QVERIFY(doc_->ImageModified());
        QVERIFY(host_->Questions.value(0).contains(QStringLiteral("screenshot")));
    }

    void actionsFollowTheEditorsState()
    {
        using C = TImageCommand;
        // Writes one digit per command in enum order, so a single comparison covers all the
        // actions and a failure shows which one is wrong.
        const auto enabled = [this] {
            QString on;
            for (int i = 0; i < kImageCommandCount; ++i)
                on += cmd_->Action(C(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return on;
        };
        // Open Save Copy Paste Crop Resize Rotate FlipH FlipV Close Undo Redo ZoomIn ZoomOut Actual Fit
        QCOMPARE(enabled(), QStringLiteral("1000000000000000"));
        cmd_->SetPasteAvailable(true);
        // Pasting needs no open image, so the fourth digit is set although the editor is empty.
        QCOMPARE(enabled(), QStringLiteral("1001000000000000"));
        Open("a.png");
        // With an image open everything is on but the eleventh and twelfth digits, undo and redo,
        // as there is no history yet.
        QCOMPARE(enabled(), QStringLiteral("1111111111001111"));
        // Triggered through the action, not by calling the command, so the connection between them
        // is tested as well.
        cmd_->Action(C::Rotate)->trigger();
        QCOMPARE(doc_->Width(), 3);
        QCOMPARE(enabled(), QStringLiteral("1111111111101111"));
        cmd_->Action(C::Undo)->trigger();
        QCOMPARE(doc_->Width(), 5);
        QCOMPARE(enabled(), QStringLiteral("1111111111011111"));
        cmd_->Action(C::Close)->trigger();
        QVERIFY(doc_->Empty());
        // Paste stays available after the close because it does not depend on the open image.
        QCOMPARE(enabled(), QStringLiteral("1001000000000000"));
        // A disabled action does not run its command.
        cmd_->Action(C::Undo)->trigger();
        QVERIFY(doc_->Empty());
    }

    void saveAsPresetsTheTypeAndRemembersIt()
    {
        Open("a.png");
        QStringList shown;
        // Name and filter disagree on purpose: the file keeps the name out.bmp with nothing
        // appended, while the remembered type is the filter's index, 1.
        AnswerFileDialog(Path("out.bmp"), 1, &shown);
        cmd_->SaveImageAs();
        QCOMPARE(shown.value(0), QStringLiteral("Save Image"));
        QCOMPARE(shown.value(1), QStringLiteral("Portable Network Graphics (*.png)"));
        QVERIFY(shown.value(3).endsWith(QStringLiteral("/a.png")));
        QCOMPARE(ReadSetting(*store_, settings::SaveImageFormat), 1);
        QCOMPARE(doc_->ImageFileName(), Path("out.bmp").toStdString());
        QVERIFY(!doc_->ImageModified());
        TLoadedImage back;
        QVERIFY(LoadImageFile(Path("out.bmp").toStdString(), back));
        QCOMPARE(back.Bitmap, Numbered(5, 3));
        QVERIFY(!back.HasAlpha);  // an opaque image is written without alpha

        // An extension we cannot write: nothing written, the user told, the type still remembered.
        cmd_->RotateImage();
        AnswerFileDialog(Path("out.dds"), 5);
        cmd_->SaveImageAs();
        QVERIFY(!QFile::exists(Path("out.dds")));
        QCOMPARE(host_->Messages.size(), 1);
        QCOMPARE(ReadSetting(*store_, settings::SaveImageFormat), 5);
        QVERIFY(doc_->ImageModified());
        // The failed save must not rename the document, so it still points to the file written
        // before.
        QCOMPARE(doc_->ImageFileName(), Path("out.bmp").toStdString());

        // A failed write says why and changes nothing.
        AnswerFileDialog(Path("no/such/folder/x.png"));
        cmd_->SaveImageAs();
        QCOMPARE(host_->Messages.size(), 2);
        QVERIFY(doc_->ImageModified());
    }

    void transparencyWarningAndJpegOptions()
    {
        Open("alpha.png");
        QVERIFY(doc_->ImageHasAlpha());
        int jpegShown = 0;
        answers_.Jpeg = [&](TForm_JpegOptions& d) {
            ++jpegShown;
            // QCOMPARE returns without a value when it fails, which this handler with an int
            // result cannot do, so the check sits in a void lambda of its own.
            [&] { QCOMPARE(d.Quality(), 90); }();  // from the settings, not the form's 80
            d.SetQuality(35);
            d.SetProgressive(true);
            return int(QDialog::Accepted);
        };
        host_->MessageAnswer = QMessageBox::No;
        AnswerFileDialog(Path("x.jpg"), 2);
        cmd_->SaveImageAs();
        QCOMPARE(host_->Messages.size(), 1);
        QVERIFY(host_->Messages[0].contains(QStringLiteral("alpha channel")));
        // The transparency question comes before the options dialog, so the answer no ends the
        // save before it is shown.
        QCOMPARE(jpegShown, 0);
        QVERIFY(!QFile::exists(Path("x.jpg")));
        // The chosen type is remembered even though the save was given up.
        QCOMPARE(ReadSetting(*store_, settings::SaveImageFormat), 2);

        host_->MessageAnswer = QMessageBox::Yes;
        AnswerFileDialog(Path("x.gif"), 4);
        cmd_->SaveImageAs();
        TLoadedImage gif;
        QVERIFY(LoadImageFile(Path("x.gif").toStdString(), gif));
        // The half-transparent column composed over the current color (blue).
        const TColor32 right = gif.Bitmap.Pixel(3, 0);
        // The column has a blue of 7 and alpha 128. Over blue 255 that gives about 7 x 0.5 + 255 x
        // 0.5 = 131; without the composition it would stay near 7. The limit of 100 leaves room
        // for the GIF palette.
        QVERIFY((right & 0xFF) > 100);
        QCOMPARE(right >> 24, 0xFFu);
        QCOMPARE(gif.Bitmap.Pixel(0, 0) >> 24, 0xFFu);

        AnswerFileDialog(Path("x.jpg"), 2);
        cmd_->SaveImageAs();
        QCOMPARE(jpegShown, 1);
        QVERIFY(QFile::exists(Path("x.jpg")));
        // Values accepted in the dialog go into the settings and become the preset of the next
        // save.
        QCOMPARE(ReadSetting(*store_, settings::JpegQuality), 35);
        QCOMPARE(ReadSetting(*store_, settings::JpegProgressive), 1);

        // Cancelled options write nothing.
        answers_.Jpeg = [](TForm_JpegOptions&) { return int(QDialog::Rejected); };
        AnswerFileDialog(Path("y.jpg"), 2);
        cmd_->SaveImageAs();
        QVERIFY(!QFile::exists(Path("y.jpg")));
    }

    void everyCommandChangesPixelsAndUndoRestoresThem()
    {
        Open("alpha.png");
        // A copy, because the document's bitmap changes with every command.
        const TBitmap32 original = doc_->Bitmap();

        answers_.Resize = [](TForm_Resize& d) {
            d.show();
            Child<QLineEdit>(&d, "Edit_Width")->setText(QStringLiteral("2"));  // the lock makes it 2 x 2
            d.accept();
            return d.result();
        };
        answers_.Trim = [](TForm_Trim& d) {
            Child<QRadioButton>(&d, "RadioButton_TopLeft")->setChecked(true);
            d.accept();
            return d.result();
        };
        struct Step {
            const char* Name;
            // A pointer to the command's method, so one loop can run every row of the table.
            void (TImageCommands::*Run)();
            int Width, Height;
        };
        const Step steps[] = {
            {"rotate", &TImageCommands::RotateImage, 4, 4},
            {"flip h", &TImageCommands::FlipImageHorz, 4, 4},
            {"flip v", &TImageCommands::FlipImageVert, 4, 4},
            {"trim", &TImageCommands::CropOrTrim, 4, 4},  // top left is (0,0)'s color: one pixel differs
            {"resize", &TImageCommands::ResizeImage, 2, 2},
        };
        std::vector<TBitmap32> states{original};
        for (const Step& s : steps) {
            // Marks the current state as saved before each step, so the modified flag afterwards
            // can only come from this step.
            editor_->MarkSaved(doc_->ImageFileName());
            (cmd_.get()->*s.Run)();
            QVERIFY2(doc_->ImageModified(), s.Name);
            // Trim is let off the comparison because its result may equal the state before it; it
            // must still count as a modification.
            QVERIFY2(!(doc_->Bitmap() == states.back()) || std::string(s.Name) == "trim", s.Name);
            states.push_back(doc_->Bitmap());
            QVERIFY(doc_->ImageHasAlpha());
        }
        QCOMPARE(doc_->Width(), 2);
        // Undo walks back through every state exactly; none of them is the one saved last.
        editor_->MarkSaved(doc_->ImageFileName());
        // The index is unsigned, so it is tested before it is lowered. With six states it starts
        // at 5 and the body sees 4 down to 0, one undo for each of the five steps.
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            cmd_->Undo();
            QCOMPARE(doc_->Bitmap(), states[i]);
            QVERIFY(doc_->ImageModified());
        }
        QVERIFY(!editor_->CanUndo());
        // Redo starts at the original, state 0, so the first result to compare is state 1.
        for (std::size_t i = 1; i < states.size(); ++i) {
            cmd_->Redo();
            QCOMPARE(doc_->Bitmap(), states[i]);
        }
    }

    void cropUsesTheSelectionAndTrimOfBackgroundOnlyChangesNothing()
    {
        Open("a.png");
        // The values are left, top, right and bottom, with the last two exclusive: 3 - 1 gives the
        // new width of 2, and the old pixel (1, 1) becomes (0, 0).
        editor_->Document().SetSelection({1, 1, 3, 3});
        editor_->Document().SetSelectionVisible(true);
        bool trimAsked = false;
        answers_.Trim = [&](TForm_Trim&) {
            trimAsked = true;
            return int(QDialog::Accepted);
        };
        cmd_->CropOrTrim();
        // A visible selection decides the area by itself, so the command crops without showing the
        // trim dialog.
        QVERIFY(!trimAsked);
        QCOMPARE(doc_->Width(), 2);
        QCOMPARE(doc_->Bitmap().Pixel(0, 0), Numbered(5, 3).Pixel(1, 1));
        QVERIFY(!doc_->SelectionVisible());
        QVERIFY(doc_->ImageModified());

        // An image of one color is background only: trimming it changes nothing.
        WriteFixture("flat.png", TBitmap32(3, 2, 0xFF336699u), false);
        // The crop left unsaved changes; the host answers yes by default, so this open goes ahead.
        Open("flat.png");
        answers_.Trim = [&](TForm_Trim& d) {
            trimAsked = true;
            Child<QRadioButton>(&d, "RadioButton_BottomRight")->setChecked(true);
            d.accept();
            return d.result();
        };
        trimAsked = false;
        cmd_->CropOrTrim();
        QVERIFY(trimAsked);
        // Every pixel matches the background colour, so trimming has nothing to keep. The image
        // must stay 3 wide and not shrink to nothing.
        QCOMPARE(doc_->Width(), 3);
        QVERIFY(!doc_->ImageModified());

        // Resize to the same size does nothing either, and a cancelled dialog nothing at all.
        answers_.Resize = [](TForm_Resize& d) {
            d.show();
            d.accept();
            return d.result();
        };
        cmd_->ResizeImage();
        QVERIFY(!doc_->ImageModified());
        answers_.Resize = [](TForm_Resize&) { return int(QDialog::Rejected); };
        cmd_->ResizeImage();
        QVERIFY(!doc_->ImageModified());
        // None of the three commands may leave a history entry, or the user would meet an undo
        // step that changes nothing.
        QVERIFY(!editor_->CanUndo());
    }

    void aSelectionKeepsItsCoordinatesThroughAResize()
    {
        Open("a.png");
        editor_->Document().SetSelection({1, 0, 2, 2});
        editor_->Document().SetSelectionVisible(true);
        answers_.Resize = [](TForm_Resize& d) {
            d.show();
            // The unit is chosen before the width is typed, so the 10 is not affected by a change
            // of unit.
            Child<QComboBox>(&d, "ComboBox_WidthUnits")->setCurrentIndex(1);
            Child<QLineEdit>(&d, "Edit_Width")->setText(QStringLiteral("10"));
            d.accept();
            return d.result();
        };
        cmd_->ResizeImage();
        QCOMPARE(doc_->Width(), 10);
        // Only the width is typed. The height follows the proportions: 3 x 10 / 5 = 6.
        QCOMPARE(doc_->Height(), 6);
        QVERIFY(doc_->SelectionVisible());
        // The image doubled, yet the selection is not scaled to {2, 0, 4, 4}; it keeps its numbers
        // and so covers a smaller share of the picture.
        QCOMPARE(doc_->Selection(), (TFloatRect{1, 0, 2, 2}));
    }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
