// The program started with an image file: it opens in the editor once the window runs, and an
// unreadable one gives "Cannot open image." and leaves the placeholder.
#include "app/convert_image_page.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "controls/my_tabs.h"
#include "editor/image_view.h"
#include "support/fake_platform.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace huebench;

// Each test fills in the platform before it builds the form. The form is local to the test, so it
// is gone before the platform and the directory are replaced.
class StartupFileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    TFakePlatform platform;

private slots:
    void init()
    {
        // Runs before every test; replacing the pointer deletes the previous directory with its
        // contents.
        dir = std::make_unique<QTemporaryDir>();
        platform = TFakePlatform();
        platform.executablePath = dir->filePath(QStringLiteral("huebench"));
        // Points the configuration folder into the temporary directory, so settings saved by the
        // user cannot change the outcome.
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toLocal8Bit());
    }

    void commandLineFileOpensInTheEditor()
    {
        const QString png = QStringLiteral(HUEBENCH_TEST_DATA "/codecs/pal8-trns.png");
        platform.arguments = {png};
        TForm_Main form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TConvertImagePage* page = form.ConvertImagePage();
        // Opening waits for the event loop, so the width is polled until the file is in.
        QTRY_COMPARE(page->Document().Width(), 4);
        QCOMPARE(form.TabStrip()->ActiveTabIndex(), 1);
        QVERIFY(page->View()->isVisible());
        QVERIFY(page->Document().ImageHasAlpha());
        QVERIFY(!page->Document().ImageModified());
        QCOMPARE(QString::fromStdString(page->Document().ImageFileName()), png);
        QVERIFY(page->View()->IsBestFit());  // the setting's default
    }

    void unreadableFileSaysSoAndKeepsThePlaceholder()
    {
        platform.arguments = {QStringLiteral(HUEBENCH_TEST_DATA "/codecs/garbage.bin")};
        TForm_Main form(platform);
        QStringList messages;
        // Takes the place of the modal dialog, which would block the test. It is set before the
        // event loop runs, because the message comes from there.
        form.MessageDialogExec = [&](TMessageDialog& dialog) {
            messages << dialog.MessageLabel()->text();
            return QMessageBox::Ok;
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The whole list is compared, so a second message would fail too.
        QTRY_COMPARE(messages, QStringList{QStringLiteral("Cannot open image.")});
        QVERIFY(form.ConvertImagePage()->Document().Empty());
        QVERIFY(!form.ConvertImagePage()->View()->isVisible());
    }
};

QTEST_MAIN(StartupFileTest)
#include "startup_file_test.moc"
