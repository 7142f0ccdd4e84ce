// Images through the clipboard: what a copy offers, what a paste takes, and the change notice.
#include "system/clip_mon.h"
#include "system/clipboard_formats.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <memory>

using namespace huebench;

namespace {

// Six ARGB pixels from fully transparent to opaque, with the alpha in the top byte. 0x01020304 has
// color bytes larger than its alpha of 1, so a path through premultiplied pixels would change it
// and fail the comparison in copyThenPasteRestoresEveryPixelWithAlpha.
TBitmap32 Translucent()
{
    TBitmap32 b(3, 2);
    b.SetPixel(0, 0, 0x00000000);
    b.SetPixel(1, 0, 0x80FF0000);
    b.SetPixel(2, 0, 0xFF00FF00);
    b.SetPixel(0, 1, 0x01020304);
    b.SetPixel(1, 1, 0xFE0A0B0C);
    b.SetPixel(2, 1, 0x7F7F7F7F);
    return b;
}

// Encodes in memory, to build clipboard data as another program would offer it.
QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

// Most cases build or read QMimeData directly; the monitor case is the one that goes through the
// real clipboard.
class TClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void copyWithAlphaOffersOurFormatPngAndTheOpaqueImage()
    {
        // The caller owns the returned object, so it is held in a unique_ptr until the test ends.
        std::unique_ptr<QMimeData> data(MakeClipboardImage(Translucent(), true));
        QVERIFY(data->hasFormat(QLatin1String(kAlphaBitmapMime)));
        QVERIFY(data->hasFormat(QLatin1String(kPngMime)));
        QVERIFY(data->hasImage());
        const QImage standard = qvariant_cast<QImage>(data->imageData());
        QVERIFY(!standard.hasAlphaChannel());
        // Other programs read the PNG with its alpha.
        const QImage png = QImage::fromData(data->data(QLatin1String(kPngMime)), "PNG");
        QVERIFY(png.hasAlphaChannel());
        // Pixel (1, 0) was set to 0x80FF0000, so its alpha must come back from the PNG as 0x80.
        QCOMPARE(qAlpha(png.pixel(1, 0)), 0x80);
    }

    void copyOfAnOpaqueImageOffersOnlyTheStandardImage()
    {
        // The flag decides, not the pixels: the same translucent bitmap passed with false offers
        // neither alpha format.
        std::unique_ptr<QMimeData> data(MakeClipboardImage(Translucent(), false));
        QVERIFY(!data->hasFormat(QLatin1String(kAlphaBitmapMime)));
        QVERIFY(!data->hasFormat(QLatin1String(kPngMime)));
        QVERIFY(data->hasImage());
    }

    void copyThenPasteRestoresEveryPixelWithAlpha()
    {
        std::unique_ptr<QMimeData> data(MakeClipboardImage(Translucent(), true));
        QString error;
        std::optional<TPastedImage> pasted = ReadClipboardImage(data.get(), &error);
        QVERIFY2(pasted, qPrintable(error));
        QVERIFY(pasted->HasAlpha);
        QVERIFY(pasted->Bitmap == Translucent());
    }

    void pngFromAnotherProgramKeepsItsAlpha()
    {
        QImage img(2, 1, QImage::Format_ARGB32);
        img.setPixel(0, 0, qRgba(10, 20, 30, 40));
        img.setPixel(1, 0, qRgba(1, 2, 3, 255));
        QMimeData data;
        data.setData(QStringLiteral("image/png"), Encode(img, "PNG"));
        // Both formats are on offer. The alpha of 40 found below shows that the PNG is preferred
        // to the BMP, whatever the order in which they were added.
        data.setData(QStringLiteral("image/bmp"), Encode(img, "BMP"));
        std::optional<TPastedImage> pasted = ReadClipboardImage(&data);
        QVERIFY(pasted);
        QVERIFY(pasted->HasAlpha);
        QCOMPARE(pasted->Bitmap.Pixel(0, 0) >> 24, 40u);
    }

    void anyOtherPictureIsTakenAsOpaque()
    {
        QImage img(2, 2, QImage::Format_ARGB32);
        img.fill(qRgba(200, 100, 50, 7));
        QMimeData data;
        data.setData(QStringLiteral("image/bmp"), Encode(img, "BMP"));
        std::optional<TPastedImage> pasted = ReadClipboardImage(&data);
        QVERIFY(pasted);
        QVERIFY(!pasted->HasAlpha);
        // The alpha of 7 in the source is not kept: the pixel comes back with 255.
        QCOMPARE(pasted->Bitmap.Pixel(1, 1) >> 24, 255u);
    }

    void brokenOwnFormatIsRefusedWithAMessage()
    {
        QMimeData data;
        // The bytes start with BM as a bitmap file does, so the two-letter signature alone must
        // not be enough to accept them.
        data.setData(QLatin1String(kAlphaBitmapMime), QByteArray("BM this is not a bitmap"));
        QString error;
        QVERIFY(!ReadClipboardImage(&data, &error));
        QCOMPARE(error, QStringLiteral("Cannot open image."));
        QMimeData text;
        text.setText(QStringLiteral("#ff0000"));
        QVERIFY(!CanPasteImage(&text));
        // The error argument may be left out; the result alone then tells of the refusal.
        QVERIFY(!ReadClipboardImage(&text));
    }

    void copyOfASelectionTakesItsRectangle()
    {
        const TBitmap32 image = Translucent();
        // The numbers are left, top, right and bottom, with right and bottom outside the
        // selection: 3 - 1 gives a width of 2, 1 - 0 a height of 1.
        TBitmap32 part = ImageToCopy(image, true, 1, 0, 3, 1);
        QCOMPARE(part.Width(), 2);
        QCOMPARE(part.Height(), 1);
        QCOMPARE(part.Pixel(0, 0), image.Pixel(1, 0));
        QVERIFY(ImageToCopy(image, true, 1, 0, 1, 2) == image);   // no width: the whole image
        QVERIFY(ImageToCopy(image, false, 1, 0, 3, 1) == image);  // hidden selection
    }

    void monitorReportsEveryChange()
    {
        TClipboardMonitor monitor;
        int changes = 0;
        QObject::connect(&monitor, &TClipboardMonitor::Changed, [&] { ++changes; });
        QGuiApplication::clipboard()->setText(QStringLiteral("one"));
        // At least one notice is asked for, not exactly one, so a desktop that signals a single
        // change twice still passes.
        QTRY_VERIFY(changes >= 1);
        QVERIFY(!CanPasteImage(QGuiApplication::clipboard()->mimeData()));
        const int before = changes;
        // setMimeData takes ownership of the object, so no unique_ptr holds it here.
        QGuiApplication::clipboard()->setMimeData(MakeClipboardImage(Translucent(), true));
        QTRY_VERIFY(changes > before);
        QVERIFY(CanPasteImage(QGuiApplication::clipboard()->mimeData()));
    }
};

// Stands in for QTEST_MAIN, as main.cpp creates the one application object and calls this. The
// result is 0 when all cases pass.
int RunClipboardTests(int argc, char** argv)
{
    TClipboardTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "clipboard_test.moc"
