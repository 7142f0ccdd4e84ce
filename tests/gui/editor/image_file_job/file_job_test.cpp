// Opening and saving in the worker thread: results arrive as signals in the window's thread, a
// failure or a cancelled job hands nothing over, and one job runs at a time.
#include "codecs/image_file.h"
#include "editor/image_file_job.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

using namespace huebench;

Q_DECLARE_METATYPE(std::shared_ptr<huebench::TLoadedImage>)

namespace {

const QString kData = QStringLiteral(HUEBENCH_TEST_DATA "/codecs/");

// A PPM big enough that a decode is still running when it is cancelled right after the start.
QString WriteBigPpm(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("big.ppm");
    std::ofstream out(path.toStdString(), std::ios::binary);
    const int w = 2000, h = 6000;
    out << "P6\n" << w << " " << h << "\n255\n";
    const std::string row(std::size_t(w) * 3, '\x7f');
    for (int y = 0; y < h; ++y)
        out << row;
    return path;
}

}  // namespace

class TImageFileJobTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<std::shared_ptr<TLoadedImage>>(); }

    void LoadsInTheBackgroundAndHandsOverTheImage()
    {
        TImageFileJob loader;
        QSignalSpy loaded(&loader, &TImageFileJob::Loaded), finished(&loader, &TImageFileJob::Finished);
        QVERIFY(loader.Load(kData + "rgba32.png"));
        QVERIFY(loader.Running());
        QVERIFY(!loader.Load(kData + "rgb24.png"));  // one job at a time
        QVERIFY(finished.wait(10000));
        QCOMPARE(loaded.count(), 1);
        const auto image = loaded.at(0).at(1).value<std::shared_ptr<TLoadedImage>>();
        QVERIFY(image);
        QCOMPARE(image->Bitmap.Width(), 4);
        QVERIFY(image->HasAlpha);
        QVERIFY(!loader.Running());
    }

    void FailuresAndCancelsHandOverNothing()
    {
        TImageFileJob loader;
        QSignalSpy loaded(&loader, &TImageFileJob::Loaded), failed(&loader, &TImageFileJob::Failed),
            cancelled(&loader, &TImageFileJob::Cancelled), finished(&loader, &TImageFileJob::Finished);
        QVERIFY(loader.Load(kData + "truncated.png"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(1).toString(), QString("Cannot open image."));

        QTemporaryDir dir;
        QVERIFY(loader.Load(WriteBigPpm(dir)));
        loader.Cancel();
        QVERIFY(finished.wait(10000));
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(loaded.count(), 0);
    }

    void SavesACopyInTheBackground()
    {
        QTemporaryDir dir;
        TImageFileJob loader;
        QSignalSpy saved(&loader, &TImageFileJob::Saved), failed(&loader, &TImageFileJob::Failed),
            finished(&loader, &TImageFileJob::Finished);
        TBitmap32 image(300, 200, 0xFF336699);
        QVERIFY(loader.Save(dir.filePath("a.png"), image, false, {}));
        image.SetPixel(0, 0, 0xFFFFFFFF);  // the job works on its own copy
        QVERIFY(finished.wait(10000));
        QCOMPARE(saved.count(), 1);
        TLoadedImage back;
        QVERIFY(LoadImageFile(dir.filePath("a.png").toStdString(), back));
        QCOMPARE(back.Bitmap.Pixel(0, 0), 0xFF336699u);

        QVERIFY(loader.Save(dir.filePath("missing/a.png"), image, false, {}));
        QVERIFY(finished.wait(10000));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(1).toString().isEmpty());
    }
};

QTEST_MAIN(TImageFileJobTest)
#include "file_job_test.moc"
