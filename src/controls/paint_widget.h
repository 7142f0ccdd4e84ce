#pragma once
// What the painted widgets share: showing a back buffer and converting colours for Qt.
#include <QColor>
#include <QImage>
#include <QPainter>

#include "color/color_value.h"
#include "imaging/bitmap32.h"

namespace huebench {

// A QImage over the buffer's memory ($AARRGGBB is ARGB32 on little-endian machines); valid while
// the buffer is not resized.
inline QImage BufferImage(const TBitmap32& buffer)
{
    return QImage(reinterpret_cast<const uchar*>(buffer.Bits()), buffer.Width(), buffer.Height(),
                  buffer.Width() * 4, QImage::Format_ARGB32);
}

// The buffer is rendered at logical pixels; on a high-density screen it is scaled up by whole
// device pixels without smoothing (edges stay crisp) while captions are drawn at full resolution.
inline void DrawBuffer(QPainter& painter, const TBitmap32& buffer)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, buffer.Width(), buffer.Height()), BufferImage(buffer));
}

inline QColor ToQColor(BgrColor c)
{
    const TColor32 c32 = ToColor32(c);
    return QColor(int((c32 >> 16) & 0xFF), int((c32 >> 8) & 0xFF), int(c32 & 0xFF));
}

inline BgrColor ToBgr(const QColor& c)
{
    return BgrColor(c.red()) | (BgrColor(c.green()) << 8) | (BgrColor(c.blue()) << 16);
}

}  // namespace huebench
