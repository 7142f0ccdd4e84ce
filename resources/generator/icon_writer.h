/*
 * Builds the complete file in memory. The images are encoded first, because the directory needs
 * the size and offset of each one; the encoded bodies then follow the directory in the same order.
 * Numbers are appended least significant byte first. A failed PNG encoding or an image with too
 * many colours for a palette ends in a runtime error.
 */
#pragma once
// Writes Windows icon (.ico) and cursor (.cur) files: a directory, then each image either as a
// bottom-up DIB with its AND mask (32 bits with alpha, or 8 bits with a palette) or as a PNG.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace resgen {

inline void Put16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
inline void Put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

inline QByteArray PngBytes(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

struct IconImage {
    QImage Image;           // ARGB32
    int BitCount = 32;      // 32 or 8 (8: palette of the image's colours, alpha reduced to the mask)
    bool AsPng = false;     // PNG-compressed entry (the 256-pixel image of an application icon)
    int HotX = 0, HotY = 0; // cursors only
};

inline QByteArray DibBytes(const IconImage& e)
{
    const QImage img = e.Image.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    QByteArray out;
    std::map<QRgb, int> palette;
    if (e.BitCount == 8) {
        palette[qRgb(0, 0, 0)] = 0;  // the colour under the mask
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = img.pixel(x, y);
                // Pixels at least half opaque get a palette entry and lose their alpha; the others
                // use index 0 and are hidden by the mask. Opaque black shares index 0, so only the
                // mask tells it from transparent.
                if (qAlpha(p) >= 128 && !palette.count(p | 0xFF000000u)) {
                    const int index = int(palette.size());
                    palette[p | 0xFF000000u] = index;
                }
            }
        // Black always takes one entry, which leaves room for 255 other colours.
        if (palette.size() > 256)
            throw std::runtime_error("too many colours for an 8-bit cursor");
    }
    // Rows are padded to 4 bytes: 30 pixels at 8 bits take 32 bytes, and their mask row takes 4.
    const int xorStride = e.BitCount == 32 ? w * 4 : (w + 3) / 4 * 4;
    const int andStride = ((w + 31) / 32) * 4;
    Put32(out, 40);
    Put32(out, std::uint32_t(w));
    // The height covers colour rows plus mask rows, so 32 pixels are written as 64.
    Put32(out, std::uint32_t(h * 2));
    Put16(out, 1);
    Put16(out, e.BitCount);
    Put32(out, 0);
    Put32(out, std::uint32_t((xorStride + andStride) * h));
    Put32(out, 0);
    Put32(out, 0);
    // The full table is declared and written even when few colours are used, so 8-bit pixels start
    // at byte 40 + 1024 = 1064.
    Put32(out, e.BitCount == 8 ? 256 : 0);
    Put32(out, 0);
    if (e.BitCount == 8) {
        QList<QRgb> table(256, 0);
        for (auto [c, i] : palette)
            table[i] = c;
        for (QRgb c : table) {
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(0));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            if (e.BitCount == 32) {
                row.append(char(qBlue(p)));
                row.append(char(qGreen(p)));
                row.append(char(qRed(p)));
                row.append(char(qAlpha(p)));
            } else {
                row.append(char(qAlpha(p) >= 128 ? palette[p | 0xFF000000u] : 0));
            }
        }
        while (row.size() < xorStride)
            row.append(char(0));
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andStride, char(0));
        for (int x = 0; x < w; ++x) {
            // At 32 bits only alpha 0 is masked, because a mask bit would hide a partly
            // transparent pixel. At 8 bits the limit must match the one used for the palette.
            const bool transparent = e.BitCount == 32 ? qAlpha(img.pixel(x, y)) == 0 : qAlpha(img.pixel(x, y)) < 128;
            if (transparent)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

// type 1: icon, 2: cursor.
inline QByteArray IconFile(const QList<IconImage>& images, int type)
{
    QList<QByteArray> bodies;
    for (const IconImage& e : images)
        bodies.append(e.AsPng ? PngBytes(e.Image.convertToFormat(QImage::Format_ARGB32)) : DibBytes(e));
    QByteArray out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, int(images.size()));
    // The first body follows the 6-byte header and one 16-byte entry per image: at 22 for one
    // image, at 70 for four.
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const IconImage& e = images[i];
        // One byte cannot hold 256, so the format stores that size as 0.
        out.append(char(e.Image.width() >= 256 ? 0 : e.Image.width()));
        out.append(char(e.Image.height() >= 256 ? 0 : e.Image.height()));
        out.append(char(0));
        out.append(char(0));
        // The same two fields hold the hot spot in a cursor, but planes and bit count in an icon.
        Put16(out, type == 2 ? e.HotX : 1);
        Put16(out, type == 2 ? e.HotY : e.BitCount);
        Put32(out, std::uint32_t(bodies[i].size()));
        Put32(out, offset);
        offset += std::uint32_t(bodies[i].size());
    }
    for (const QByteArray& b : bodies)
        out.append(b);
    return out;
}

}  // namespace resgen
