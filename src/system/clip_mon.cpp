/*
 * Converts between the program's bitmaps and Qt's clipboard data, and passes on the clipboard's
 * change signal. For a copy, ImageToCopy picks the pixels and MakeClipboardImage packs them in one
 * or more formats. For a paste, CanPasteImage and ReadClipboardImage both ask ChoosePasteSource
 * with the same CanReadImageMime test, so they agree on what is on offer. Only the read decodes
 * anything, so it can still fail after CanPasteImage said yes.
 */
#include "system/clip_mon.h"

#include "codecs/image_file.h"
#include "codecs/library_codecs.h"
#include "imaging/bmp.h"
#include "imaging/operations.h"
#include "system/clipboard_formats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <cstring>

namespace huebench {

namespace {

// Qt's name for "a picture it can convert", offered beside the picture types themselves.
constexpr const char* kQtImageMime = "application/x-qt-image";

QByteArray Bytes(const std::vector<std::uint8_t>& v)
{
    // This constructor copies the bytes, so v may be a temporary.
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

std::span<const std::uint8_t> Span(const QByteArray& b)
{
    // Only a view: b must outlive the span. A temporary passed within a single call expression
    // lasts long enough.
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())};
}

std::vector<std::string> Offered(const QMimeData* data)
{
    std::vector<std::string> out;
    for (const QString& f : data->formats())
        out.push_back(f.toStdString());
    return out;
}

bool CanReadImageMime(const std::string& mime)
{
    // Qt's own label is no file format, so it is accepted by name instead of being looked up among
    // the reader's types.
    if (mime == kQtImageMime)
        return true;
    // Built on the first call and kept, as this runs for each offered type.
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    return readable.contains(QByteArray::fromStdString(mime));
}

TBitmap32 FromQImage(const QImage& source)
{
    // ARGB32 has straight alpha and 4 bytes per pixel, which is what the row copy below relies on.
    // Copying row by row allows the two images to have different row strides.
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    TBitmap32 out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.ScanLine(y), img.constScanLine(y), std::size_t(img.width()) * 4);
    return out;
}

void MakeOpaque(TBitmap32& bmp)
{
    for (int y = 0; y < bmp.Height(); ++y) {
        TColor32* row = bmp.ScanLine(y);
        // Sets alpha to 255 and leaves the colour alone: 0x00123456 becomes 0xFF123456.
        for (int x = 0; x < bmp.Width(); ++x)
            row[x] |= 0xFF000000;
    }
}

}  // namespace

TClipboardMonitor::TClipboardMonitor(QClipboard* clipboard, QObject* parent) : QObject(parent)
{
    if (!clipboard)
        clipboard = QGuiApplication::clipboard();
    // Signal connected to signal: Changed is emitted directly, and Qt drops the connection when
    // either object is destroyed.
    connect(clipboard, &QClipboard::dataChanged, this, &TClipboardMonitor::Changed);
}

QMimeData* MakeClipboardImage(const TBitmap32& image, bool hasAlpha)
{
    // The caller owns the returned object until it hands it to the clipboard.
    auto* data = new QMimeData;
    QImage opaque(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y) {
        auto* out = reinterpret_cast<TColor32*>(opaque.scanLine(y));
        const TColor32* in = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x)
            out[x] = in[x] | 0xFF000000;
    }
    data->setImageData(opaque);
    if (hasAlpha && !image.Empty()) {
        data->setData(QString::fromLatin1(kAlphaBitmapMime), Bytes(WriteBmpStream(image)));
        // Explicit PNG data wins over the one Qt would make from the opaque image.
        data->setData(QString::fromLatin1(kPngMime), Bytes(EncodePng(image, true)));
    }
    return data;
}

TBitmap32 ImageToCopy(const TBitmap32& image, bool selectionVisible, double left, double top, double right,
                      double bottom)
{
    if (selectionVisible) {
        const TPixelRect r = SelectionCopyRect(left, top, right, bottom);
        // A selection can round to nothing, for example 1.2 to 1.4, where both edges become 1.
        // Then the whole image is copied.
        if (!r.IsEmpty())
            return CropBitmap(image, TRect{r.Left, r.Top, r.Right, r.Bottom});
    }
    return image;
}

bool CanPasteImage(const QMimeData* data)
{
    return data && ChoosePasteSource(Offered(data), CanReadImageMime) != TPasteSource::None;
}

std::optional<TPastedImage> ReadClipboardImage(const QMimeData* data, QString* error)
{
    // Sets the message, if the caller wants one, and returns the empty result, so each failure is
    // a single return.
    auto fail = [&](const QString& why) -> std::optional<TPastedImage> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString cannotOpen = QString::fromLatin1(kCannotOpenImage);
    if (!data)
        return fail(cannotOpen);
    const std::vector<std::string> offered = Offered(data);
    TLoadedImage loaded;
    switch (ChoosePasteSource(offered, CanReadImageMime)) {
    case TPasteSource::None:
        return fail(cannotOpen);
    case TPasteSource::AlphaBitmap: {
        const QByteArray bytes = data->data(QString::fromLatin1(kAlphaBitmapMime));
        try {
            // Pixels from the program's own format are reported as having alpha, without checking
            // them.
            return TPastedImage{ReadBmpStream(Span(bytes)), true};
        } catch (const TBmpError&) {
            // Not the 32-bit stream: any other bitmap the image reader knows.
        }
        if (!LoadImageFromMemory(Span(bytes), loaded))
            return fail(cannotOpen);
        return TPastedImage{std::move(loaded.Bitmap), true};
    }
    case TPasteSource::Png: {
        if (!LoadImageFromMemory(Span(data->data(QString::fromLatin1(kPngMime))), loaded))
            return fail(cannotOpen);
        // Unlike the own format, a PNG may lack alpha, so the loader's finding is passed on.
        return TPastedImage{std::move(loaded.Bitmap), loaded.HasAlpha};
    }
    case TPasteSource::AnyImage:
        break;
    }
    TPastedImage out;
    bool read = false;
    // Types are tried in the order offered, and one that fails to decode just gives way to the
    // next. Qt's converted picture is skipped here because it is the last resort below.
    for (const std::string& mime : offered) {
        if (mime == kQtImageMime || !CanReadImageMime(mime))
            continue;
        if (LoadImageFromMemory(Span(data->data(QString::fromStdString(mime))), loaded)) {
            out.Bitmap = std::move(loaded.Bitmap);
            read = true;
            break;
        }
    }
    // Reached when no offered type could be decoded from its bytes; Qt may still supply a picture
    // of its own.
    if (!read && data->hasImage()) {
        const QImage img = qvariant_cast<QImage>(data->imageData());
        if (!img.isNull()) {
            out.Bitmap = FromQImage(img);
            read = true;
        }
    }
    if (!read)
        return fail(cannotOpen);
    MakeOpaque(out.Bitmap);  // a picture from elsewhere is taken as opaque
    out.HasAlpha = false;
    return out;
}

}  // namespace huebench
