#include "codecs/fmt_reader.h"
#include "codecs/xpm.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>
#include <algorithm>
#include <cstring>

namespace huebench {

namespace {

// Qt refuses larger decodes on its own as well, so a size it cannot tell up front stays bounded.
constexpr int kQtAllocationLimitMb = int((kMaxImagePixels * 4) >> 20);

// Qt and the libraries under it report every broken file on stderr; a file that fails just fails.
class TQuietQt {
public:
    TQuietQt()
        : previous_(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}))
    {
    }
    ~TQuietQt() { qInstallMessageHandler(previous_); }
    TQuietQt(const TQuietQt&) = delete;
    TQuietQt& operator=(const TQuietQt&) = delete;

private:
    QtMessageHandler previous_;
};

// Decodes the first image with the given Qt format plugin into out.Width/Height/Pixels.
// Returns the decoded QImage too (some formats read their palette from it).
bool DecodeWithQt(std::span<const std::uint8_t> data, const char* qtFormat, TImageRecord& out,
                  QImage* decoded = nullptr)
{
    if (data.empty() || data.size() > std::size_t(INT32_MAX))
        return false;
    const TQuietQt quiet;
    QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, qtFormat);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(false);
    const QSize announced = reader.size();
    if (announced.isValid() && !PixelBudgetAllows(std::uint64_t(std::max(0, announced.width())),
                                                  std::uint64_t(std::max(0, announced.height()))))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    if (!PixelBudgetAllows(std::uint64_t(image.width()), std::uint64_t(image.height())))
        return false;
    if (decoded)
        *decoded = image;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return false;
    out.Width = argb.width();
    out.Height = argb.height();
    out.Pixels.resize(std::size_t(out.Width) * std::size_t(out.Height));
    for (int y = 0; y < out.Height; ++y)
        std::memcpy(out.Pixels.data() + std::size_t(y) * std::size_t(out.Width), argb.constScanLine(y),
                    std::size_t(out.Width) * 4);
    return true;
}

// A palette from Qt's color table (XPM keeps its declared colors there).
void FormatFromQImage(const QImage& image, TImageRecord& out)
{
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        out.Format = TPixelFormat::Indexed;
        out.Palette.clear();
        for (QRgb c : image.colorTable())
            out.Palette.push_back(TColor32(c));
    } else if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) {
        out.Format = TPixelFormat::Gray;
    } else {
        out.Format = image.hasAlphaChannel() ? TPixelFormat::Rgba : TPixelFormat::Rgb;
    }
}

}  // namespace

// --- XPM ---------------------------------------------------------------------------------------

bool DecodeXpm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    QImage decoded;
    if (!SniffXpm(data) || !DecodeWithQt(data, "xpm", out, &decoded))
        return false;
    FormatFromQImage(decoded, out);
    return true;
}

}  // namespace huebench
