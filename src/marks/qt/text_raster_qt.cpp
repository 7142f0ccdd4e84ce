#include "marks/qt/text_raster_qt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace huebench {

namespace {

// Letters larger than this are not drawn: the largest mark a picture can hold is far below.
constexpr double kMaxPixelSize = 2000;

// The font at pixelSize for device (a fractional size: a zoomed view asks for any size).
QFont FontFor(double pixelSize, bool bold, const QPaintDevice& device)
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(std::clamp(pixelSize, 1.0, kMaxPixelSize) * 72.0 / device.logicalDpiY());
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);  // the same shapes at every zoom
    return f;
}

const QImage& MeasureDevice()
{
    static const QImage device(1, 1, QImage::Format_Alpha8);
    return device;
}

QStringList Lines(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).split(QLatin1Char('\n'));
}

TFloatPoint Measure(const QStringList& lines, const QFont& font, const QPaintDevice& device)
{
    const QFontMetricsF fm(font, &device);
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    return {w, fm.lineSpacing() * lines.size()};
}

}  // namespace

TFloatPoint TQtTextRasterizer::MeasureText(const std::string& utf8, double pixelSize) const
{
    return Measure(Lines(utf8), FontFor(pixelSize, false, MeasureDevice()), MeasureDevice());
}

TTextImage TQtTextRasterizer::RasterizeText(const std::string& utf8, double pixelSize, bool bold,
                                            TFloatPoint offset) const
{
    TTextImage out;
    const QStringList lines = Lines(utf8);
    const QFont font = FontFor(pixelSize, bold, MeasureDevice());
    const TFloatPoint size = Measure(lines, font, MeasureDevice());
    // Room for letters that lean past their advance (italics, a final 'f').
    const double slack = std::ceil(pixelSize * 0.25) + 1;
    out.Width = int(std::ceil(size.X + offset.X + slack));
    out.Height = int(std::ceil(size.Y + offset.Y + 1));
    if (out.Width <= 0 || out.Height <= 0)
        return {};
    QImage img(out.Width, out.Height, QImage::Format_Alpha8);
    img.setDotsPerMeterX(MeasureDevice().dotsPerMeterX());
    img.setDotsPerMeterY(MeasureDevice().dotsPerMeterY());
    img.fill(0);
    {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        const QFontMetricsF fm(font, &img);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(offset.X, offset.Y + fm.ascent() + i * fm.lineSpacing()), lines[i]);
    }
    out.Coverage.resize(std::size_t(out.Width) * std::size_t(out.Height));
    for (int y = 0; y < out.Height; ++y)
        std::copy_n(img.constScanLine(y), out.Width,
                    out.Coverage.data() + std::size_t(y) * std::size_t(out.Width));
    return out;
}

bool EnsureTextApplication()
{
    if (QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Never a window: the offscreen platform needs no display, and the letters are the same.
    static int argc = 3;
    static char arg0[] = "huebench-cli", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    // Start-up chatter of the platform (a missing runtime folder and the like) is no concern of a
    // command that only wants letters.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    qInstallMessageHandler(previous);
    return app != nullptr;
}

}  // namespace huebench
