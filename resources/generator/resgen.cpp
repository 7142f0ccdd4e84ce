// Draws every built-in picture of the program and writes them, as files and as one C++ table of
// bytes, into the folder given on the command line. Run by the build; the output is deterministic.
//
//   huebench-resgen OUTDIR
//     OUTDIR/embedded_data.cpp           the registry table compiled into the program
//     OUTDIR/images/<name>.<png|cur|ico> the same pictures, for looking at
//     OUTDIR/icons/hicolor/<n>x<n>/apps/huebench.png, OUTDIR/huebench.ico   the application icon
#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "color_maps.h"
#include "icon_writer.h"

using namespace resgen;

namespace {

// One style for every icon: dark slate line work, a blue accent, white paper.
const QColor Ink(0x3b, 0x46, 0x52);
const QColor Accent(0x2f, 0x7e, 0xd8);
const QColor AccentLight(0xb4, 0xd3, 0xf4);
const QColor Paper(0xff, 0xff, 0xff);
const QColor Warn(0xd0, 0x43, 0x36);

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

struct Canvas {
    QImage Image;
    QPainter P;
    Canvas(int w, int h, bool antialias = true) : Image(Blank(w, h)), P(&Image)
    {
        P.setRenderHint(QPainter::Antialiasing, antialias);
    }
    QImage Done()
    {
        P.end();
        return Image;
    }
    void Stroke(const QColor& c, double width = 1.0)
    {
        P.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void NoPen() { P.setPen(Qt::NoPen); }
    void Fill(const QColor& c) { P.setBrush(c); }
    void NoFill() { P.setBrush(Qt::NoBrush); }
};

QImage IconOpen()
{
    Canvas c(16, 16);
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 2.5);
    back.lineTo(6.0, 2.5);
    back.lineTo(7.5, 4.5);
    back.lineTo(13.5, 4.5);
    back.lineTo(13.5, 13.5);
    back.closeSubpath();
    c.Stroke(Ink);
    c.Fill(AccentLight);
    c.P.drawPath(back);
    QPolygonF front({{1.5, 13.5}, {4.0, 7.5}, {15.5, 7.5}, {13.5, 13.5}});
    c.Fill(Accent);
    c.P.drawPolygon(front);
    return c.Done();
}

QImage IconSave()
{
    Canvas c(16, 16);
    c.Stroke(Ink);
    c.Fill(Accent);
    c.P.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    c.Fill(Paper);
    c.P.drawRect(QRectF(4.5, 1.5, 7, 4));
    c.P.drawRect(QRectF(3.5, 8.5, 9, 6));
    c.NoPen();
    c.Fill(Ink);
    c.P.drawRect(QRectF(9, 2, 1.5, 3));
    c.Fill(AccentLight);
    c.P.drawRect(QRectF(4, 10, 8, 1));
    c.P.drawRect(QRectF(4, 12, 8, 1));
    return c.Done();
}

QImage IconCopy()
{
    Canvas c(16, 16);
    c.Stroke(Ink);
    c.Fill(Paper);
    c.P.drawRect(QRectF(1.5, 1.5, 8, 10));
    c.Fill(AccentLight);
    c.P.drawRect(QRectF(6.5, 4.5, 8, 10));
    c.NoPen();
    c.Fill(Accent);
    for (int y : {7, 9, 11})
        c.P.drawRect(QRectF(8.5, y, 4, 1));
    return c.Done();
}

QImage IconPaste()
{
    Canvas c(16, 16);
    c.Stroke(Ink);
    c.Fill(QColor(0xd3, 0xda, 0xe1));
    c.P.drawRoundedRect(QRectF(1.5, 2.5, 11, 12), 1, 1);
    c.Fill(Accent);
    c.P.drawRect(QRectF(4.5, 1.5, 5, 3));
    c.Fill(Paper);
    c.P.drawRect(QRectF(6.5, 6.5, 8, 9));
    c.NoPen();
    c.Fill(Accent);
    for (int y : {9, 11, 13})
        c.P.drawRect(QRectF(8.5, y, 4, 1));
    return c.Done();
}

QImage IconCrop()
{
    Canvas c(16, 16);
    c.NoPen();
    c.Fill(AccentLight);
    c.P.drawRect(QRectF(5, 5, 6, 6));
    c.Fill(Ink);
    c.P.drawRect(QRectF(3, 0, 2, 13));   // first L: down...
    c.P.drawRect(QRectF(3, 11, 13, 2));  // ...then right
    c.P.drawRect(QRectF(0, 3, 13, 2));   // second L: right...
    c.P.drawRect(QRectF(11, 3, 2, 13));  // ...then down
    return c.Done();
}

QImage IconResize()
{
    Canvas c(16, 16);
    QPen dash(Ink, 1.0);
    dash.setDashPattern({2, 2});
    c.P.setPen(dash);
    c.NoFill();
    c.P.drawRect(QRectF(1.5, 1.5, 13, 13));
    c.Stroke(Ink);
    c.Fill(AccentLight);
    c.P.drawRect(QRectF(1.5, 8.5, 6, 6));
    c.Stroke(Accent, 1.6);
    c.P.drawLine(QPointF(7.5, 8.5), QPointF(12.5, 3.5));
    c.NoPen();
    c.Fill(Accent);
    c.P.drawPolygon(QPolygonF({{14, 2}, {14, 7.5}, {8.5, 2}}));
    return c.Done();
}

QImage IconRotate()
{
    Canvas c(16, 16);
    c.Stroke(Accent, 2.0);
    c.NoFill();
    c.P.drawArc(QRectF(2.5, 3, 11, 11), -60 * 16, 270 * 16);
    c.NoPen();
    c.Fill(Accent);
    // Arrow head at the arc's open end (top right), pointing clockwise.
    c.P.drawPolygon(QPolygonF({{9.0, 0.5}, {9.0, 7.5}, {14.0, 4.0}}));
    return c.Done();
}

QImage IconFlip(bool vertical)
{
    Canvas c(16, 16);
    if (vertical) {
        c.P.translate(16, 0);
        c.P.rotate(90);
    }
    c.NoPen();
    c.Fill(Ink);
    for (int y = 0; y < 16; y += 3)
        c.P.drawRect(QRectF(7.5, y, 1, 2));
    c.Stroke(Ink);
    c.Fill(Ink);
    c.P.drawPolygon(QPolygonF({{5.5, 3.5}, {5.5, 12.5}, {0.5, 12.5}}));
    c.Fill(AccentLight);
    c.P.drawPolygon(QPolygonF({{10.5, 3.5}, {10.5, 12.5}, {15.5, 12.5}}));
    return c.Done();
}

QImage IconCloseImage()
{
    Canvas c(16, 16);
    c.Stroke(Ink);
    c.Fill(Paper);
    c.P.drawRect(QRectF(2.5, 1.5, 11, 13));
    c.Stroke(Warn, 2.0);
    c.P.drawLine(QPointF(5.5, 5), QPointF(10.5, 11));
    c.P.drawLine(QPointF(10.5, 5), QPointF(5.5, 11));
    return c.Done();
}

QImage IconZoom(bool in)
{
    Canvas c(16, 16);
    c.Stroke(Ink, 2.5);
    c.P.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    c.Stroke(Ink, 1.2);
    c.Fill(Paper);
    c.P.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    c.NoPen();
    c.Fill(Accent);
    c.P.drawRect(QRectF(4, 6, 5, 1.2));
    if (in)
        c.P.drawRect(QRectF(5.9, 4, 1.2, 5));
    return c.Done();
}

QImage IconActualSize()
{
    Canvas c(18, 16);
    c.Stroke(Ink);
    c.Fill(Paper);
    c.P.drawRect(QRectF(0.5, 2.5, 17, 11));
    c.P.setRenderHint(QPainter::Antialiasing, false);
    c.NoPen();
    c.Fill(Accent);
    for (int x : {4, 12}) {  // the two ones of "1:1"
        c.P.drawRect(x, 5, 2, 6);
        c.P.drawRect(x - 1, 5, 1, 1);
        c.P.drawRect(x - 1, 10, 4, 1);
    }
    c.P.drawRect(8, 6, 2, 1);  // the colon
    c.P.drawRect(8, 9, 2, 1);
    return c.Done();
}

QImage IconBestFit()
{
    Canvas c(16, 16);
    c.Stroke(Ink);
    c.Fill(AccentLight);
    c.P.drawRect(QRectF(4.5, 4.5, 7, 7));
    c.P.setRenderHint(QPainter::Antialiasing, false);
    c.NoPen();
    c.Fill(Accent);
    // Corner brackets at the four corners of the icon.
    const int s = 4;
    c.P.drawRect(0, 0, s, 1), c.P.drawRect(0, 0, 1, s);
    c.P.drawRect(16 - s, 0, s, 1), c.P.drawRect(15, 0, 1, s);
    c.P.drawRect(0, 15, s, 1), c.P.drawRect(0, 16 - s, 1, s);
    c.P.drawRect(16 - s, 15, s, 1), c.P.drawRect(15, 16 - s, 1, s);
    return c.Done();
}

// An eyedropper lying from the tip (tipX, tipY) up to the right, scaled to 'scale' pixels per unit.
void DrawPipette(QPainter& p, QPointF tip, double scale, const QColor& outline, const QColor& body)
{
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.scale(scale, scale);
    // Along +x from the tip: glass tube, collar, bulb.
    p.setPen(QPen(outline, 1.0 / scale * 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(body);
    QPainterPath tube;
    tube.moveTo(0, 0);
    tube.lineTo(2.0, -1.1);
    tube.lineTo(9.0, -1.1);
    tube.lineTo(9.0, 1.1);
    tube.lineTo(2.0, 1.1);
    tube.closeSubpath();
    p.drawPath(tube);
    p.setBrush(outline);
    p.drawRect(QRectF(9.0, -2.2, 1.6, 4.4));
    p.drawRoundedRect(QRectF(10.6, -1.6, 4.2, 3.2), 1.5, 1.5);
    p.restore();
}

QImage IconPipette()
{
    Canvas c(16, 16);
    DrawPipette(c.P, QPointF(1.5, 14.5), 1.0, Ink, AccentLight);
    return c.Done();
}

// Markers and thumbs: white line work with a black edge, readable on any colour.
QImage MapCursor()
{
    Canvas c(15, 15);
    c.NoFill();
    c.Stroke(Qt::black, 1.0);
    c.P.drawEllipse(QPointF(7.5, 7.5), 6.5, 6.5);
    c.P.drawEllipse(QPointF(7.5, 7.5), 4.5, 4.5);
    c.Stroke(Qt::white, 1.0);
    c.P.drawEllipse(QPointF(7.5, 7.5), 5.5, 5.5);
    return c.Done();
}

QImage BarCursor()
{
    Canvas c(40, 9);
    c.Stroke(Qt::black, 1.0);
    c.Fill(Qt::white);
    c.P.drawPolygon(QPolygonF({{0.5, 0.5}, {7.5, 4.5}, {0.5, 8.5}}));
    c.P.drawPolygon(QPolygonF({{39.5, 0.5}, {32.5, 4.5}, {39.5, 8.5}}));
    return c.Done();
}

QImage ScrollThumb(bool vertical)
{
    Canvas c(vertical ? 9 : 27, vertical ? 27 : 9);
    c.Stroke(QColor(255, 255, 255, 150), 1.0);
    c.Fill(QColor(40, 40, 40, 150));
    c.P.drawRoundedRect(vertical ? QRectF(1.5, 0.5, 6, 26) : QRectF(0.5, 1.5, 26, 6), 3, 3);
    return c.Done();
}

QImage FolderLarge()
{
    Canvas c(102, 94);
    const QColor line(0x9a, 0xab, 0xbd), back(0xc9, 0xd6, 0xe4), front(0xdf, 0xe8, 0xf2);
    c.Stroke(line, 2.0);
    c.Fill(back);
    QPainterPath p;
    p.moveTo(4, 86);
    p.lineTo(4, 12);
    p.lineTo(36, 12);
    p.lineTo(44, 22);
    p.lineTo(92, 22);
    p.lineTo(92, 86);
    p.closeSubpath();
    c.P.drawPath(p);
    // A picture sticking out of the folder.
    c.Fill(Qt::white);
    c.P.drawRect(QRectF(18, 8, 62, 46));
    c.NoPen();
    c.Fill(QColor(0xf2, 0xc1, 0x4e));
    c.P.drawEllipse(QPointF(64, 20), 6, 6);
    c.Fill(QColor(0x8f, 0xb8, 0x7c));
    c.P.drawPolygon(QPolygonF({{20, 52}, {38, 26}, {52, 44}, {60, 36}, {78, 52}}));
    c.Stroke(line, 2.0);
    c.Fill(front);
    c.P.drawPolygon(QPolygonF({{4, 86}, {14, 40}, {98, 40}, {92, 86}}));
    return c.Done();
}

// The application and tray icon: a hue wheel with a white centre.
QImage AppIcon(int size)
{
    Canvas c(size, size);
    const double s = size / 16.0;
    const QPointF centre(size / 2.0, size / 2.0);
    QConicalGradient g(centre, 90);
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 245));
    c.P.setPen(QPen(Ink, std::max(1.0, s * 0.9)));
    c.P.setBrush(g);
    const double r = size / 2.0 - std::max(0.5, s * 0.6);
    c.P.drawEllipse(centre, r, r);
    c.P.setBrush(Qt::white);
    c.P.drawEllipse(centre, r * 0.42, r * 0.42);
    return c.Done();
}

// Cursors. The two hands are one-bit-transparent palette images, drawn without smoothing.
QImage CursorCross()
{
    QImage img = Blank(32, 32);
    auto put = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < 32 && y < 32)
            img.setPixel(x, y, c);
    };
    const int hx = 9, hy = 9, arm = 9;
    for (int d = 2; d <= arm; ++d)  // white edge first, black line on top
        for (int sgn : {-1, 1})
            for (int o : {-1, 1}) {
                put(hx + sgn * d, hy + o, qRgba(255, 255, 255, 255));
                put(hx + o, hy + sgn * d, qRgba(255, 255, 255, 255));
            }
    for (int sgn : {-1, 1}) {
        put(hx + sgn * (arm + 1), hy, qRgba(255, 255, 255, 255));
        put(hx, hy + sgn * (arm + 1), qRgba(255, 255, 255, 255));
    }
    for (int d = 2; d <= arm; ++d)
        for (int sgn : {-1, 1}) {
            put(hx + sgn * d, hy, qRgba(0, 0, 0, 255));
            put(hx, hy + sgn * d, qRgba(0, 0, 0, 255));
        }
    put(hx, hy, qRgba(0, 0, 0, 255));  // the hot spot itself
    return img;
}

QImage CursorPipette()
{
    Canvas c(32, 32);
    DrawPipette(c.P, QPointF(2.5, 17.5), 1.25, Qt::black, Qt::white);
    c.P.end();
    c.Image.setPixel(2, 17, qRgba(0, 0, 0, 255));  // the tip is the hot spot
    return c.Image;
}

QImage CursorHand(bool closed)
{
    // Pixel-drawn: a white shape with a one-pixel black edge, fingers divided by black lines.
    bool in[32][32] = {};
    auto rect = [&](int x1, int y1, int x2, int y2) {  // both ends included
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                in[y][x] = true;
    };
    const int tops[4] = {closed ? 7 : 2, closed ? 6 : 0, closed ? 6 : 1, closed ? 7 : 3};
    rect(4, 9, 16, 20);  // palm
    for (int i = 0; i < 4; ++i)
        rect(4 + 3 * i, tops[i], 7 + 3 * i, 10);
    if (closed)
        rect(2, 11, 5, 15);  // tucked thumb
    else
        rect(0, 10, 5, 14);  // spread thumb
    // Round the finger tips, the thumb and the heel of the hand.
    for (int i = 0; i < 4; ++i) {
        in[tops[i]][4 + 3 * i] = false;
        in[tops[i]][7 + 3 * i] = false;
    }
    in[closed ? 11 : 10][closed ? 2 : 0] = false;
    in[closed ? 15 : 14][closed ? 2 : 0] = false;
    in[20][4] = in[20][16] = false;

    QImage img = Blank(32, 32);
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < 32 && y < 32 && in[y][x]; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!in[y][x])
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            img.setPixel(x, y, edge ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255));
        }
    for (int i = 1; i < 4; ++i)  // between the fingers
        for (int y = std::max(tops[i - 1], tops[i]) + 2; y <= 10; ++y)
            img.setPixel(4 + 3 * i, y, qRgba(0, 0, 0, 255));
    if (!closed)  // the thumb's joint with the palm
        for (int y = 11; y <= 13; ++y)
            img.setPixel(4, y, qRgba(0, 0, 0, 255));
    return img;
}

QImage ToPalette(const QImage& argb)
{
    // Exact palette of the image's colours (alpha included), so nothing is dithered. The table
    // must exist before any index is set.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    auto key = [](QRgb p) { return qAlpha(p) == 0 ? QRgb(0) : p; };
    std::map<QRgb, int> index;
    QList<QRgb> table;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (index.emplace(key(src.pixel(x, y)), int(table.size())).second)
                table.append(key(src.pixel(x, y)));
    if (table.size() > 256)
        throw std::runtime_error("palette overflow");
    QImage out(src.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            out.setPixel(x, y, uint(index[key(src.pixel(x, y))]));
    return out;
}

struct Entry {
    std::string Name, Type;
    QByteArray Bytes;
};

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "huebench-resgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray DataSource(const std::vector<Entry>& entries)
{
    QByteArray s;
    s += "// Generated by huebench-resgen; do not edit.\n#include \"resources/embedded_images.h\"\n\n";
    s += "namespace huebench::embedded_data {\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        s += "static const unsigned char k" + QByteArray::number(qulonglong(i)) + "[] = {";
        const QByteArray& b = entries[i].Bytes;
        for (int j = 0; j < b.size(); ++j) {
            if (j % 24 == 0)
                s += "\n";
            s += QByteArray::number(uint(uchar(b[j]))) + ",";
        }
        s += "\n};\n";
    }
    s += "\nextern const TEmbeddedImage kImages[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i));
        s += "    {\"" + QByteArray::fromStdString(entries[i].Name) + "\", \"" +
             QByteArray::fromStdString(entries[i].Type) + "\", {k" + n + ", sizeof k" + n + "}},\n";
    }
    s += "};\nextern const std::size_t kImageCount = " + QByteArray::number(qulonglong(entries.size())) + ";\n\n";
    s += "}  // namespace huebench::embedded_data\n";
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: huebench-resgen OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out + "/images");

    std::vector<Entry> entries;
    auto png = [&](const char* name, const QImage& img) { entries.push_back({name, "PNG", PngBytes(img)}); };
    auto cur = [&](const char* name, const QImage& img, int bits, int hx, int hy) {
        entries.push_back({name, "CUR", IconFile({IconImage{img, bits, false, hx, hy}}, 2)});
    };
    auto ico = [&](const char* name, const QImage& img) {
        entries.push_back({name, "ICO", IconFile({IconImage{img, 32, false, 0, 0}}, 1)});
    };

    // Sorted by name, as the registry lists them.
    png("bar-cursor", BarCursor());
    png("bar-hue", HueBar());
    png("button-actual-size", IconActualSize());
    png("button-best-fit", IconBestFit());
    png("button-close-image", IconCloseImage());
    png("button-copy", IconCopy());
    png("button-crop", IconCrop());
    png("button-flip-horz", IconFlip(false));
    png("button-flip-vert", IconFlip(true));
    png("button-open", IconOpen());
    png("button-paste", IconPaste());
    png("button-pipette", IconPipette());
    png("button-resize", IconResize());
    png("button-rotate", ToPalette(IconRotate()));
    png("button-save", IconSave());
    png("button-zoom-in", IconZoom(true));
    png("button-zoom-out", IconZoom(false));
    cur("cursor-cross", CursorCross(), 32, 9, 9);
    cur("cursor-drag1", CursorHand(false), 8, 9, 11);
    cur("cursor-drag2", CursorHand(true), 8, 9, 11);
    cur("cursor-pipette", CursorPipette(), 32, 2, 17);
    png("folder-large", FolderLarge());
    png("map-blue-max", RgbMap('b', 255));
    png("map-blue-min", RgbMap('b', 0));
    png("map-brightness", BrightnessMap());
    png("map-cursor", MapCursor());
    png("map-green-max", RgbMap('g', 255));
    png("map-green-min", RgbMap('g', 0));
    png("map-hue", HueMask());
    png("map-red-max", RgbMap('r', 255));
    png("map-red-min", RgbMap('r', 0));
    png("map-saturation-background", SaturationBackgroundMap());
    png("map-saturation", SaturationMap());
    png("scrollbar-horz", ScrollThumb(false));
    png("scrollbar-vert", ScrollThumb(true));
    ico("trayicon-16", AppIcon(16));
    ico("trayicon-32", AppIcon(32));

    bool ok = true;
    for (const Entry& e : entries) {
        const QString ext = QString::fromStdString(e.Type).toLower();
        ok &= WriteFile(out + "/images/" + QString::fromStdString(e.Name) + "." + ext, e.Bytes);
    }

    // The application icon: the hicolor theme's usual sizes, and the four-image icon file of the
    // executable.
    QList<IconImage> mainIcon;
    for (int size : {256, 128, 64, 48, 32, 24, 22, 16}) {
        const QImage img = AppIcon(size);
        const QString dir = out + QString("/icons/hicolor/%1x%1/apps").arg(size);
        QDir().mkpath(dir);
        ok &= WriteFile(dir + "/huebench.png", PngBytes(img));
        if (size == 256 || size == 48 || size == 32 || size == 16)
            mainIcon.append(IconImage{img, 32, size == 256, 0, 0});
    }
    ok &= WriteFile(out + "/huebench.ico", IconFile(mainIcon, 1));
    ok &= WriteFile(out + "/embedded_data.cpp", DataSource(entries));
    return ok ? 0 : 1;
}
