/*
 * Implements the overlay layers of a zoomed image view: bitmap thumbs and the dashed selection
 * frame. A layer answers hit tests and cursor requests in logical pixels, but paints into a buffer
 * of device pixels, so the two paths differ by the factor ctx.Dpr. The thumb stores a logical
 * Location and multiplies when painting; the rubber band stores no rectangle, derives it from the
 * document's selection through ctx.Zoom on each call, and divides for the mouse.
 */
#include "editor/aux_layers.h"

#include "imaging/draw.h"

#include <algorithm>
#include <cmath>

namespace huebench {

std::optional<QCursor> TCustomLayer::MouseMove(const QPointF&, const TLayerContext&)
{
    return Cursor;
}

// ---- thumbs ----

TMyBitmapLayer::TMyBitmapLayer()
{
    Bitmap.DrawMode = TDrawMode::dmBlend;
    Cursor = QCursor(Qt::ArrowCursor);
}

bool TMyBitmapLayer::HitTest(const QPointF& p, const TLayerContext&) const
{
    // QRectF counts points on its right and bottom edges as inside.
    return Visible && !Bitmap.Empty() && QRectF(Location).contains(p);
}

std::optional<QCursor> TMyBitmapLayer::MouseMove(const QPointF& p, const TLayerContext& ctx)
{
    if (IgnoreMouseMove)
        return std::nullopt;
    return TCustomLayer::MouseMove(p, ctx);
}

void TMyBitmapLayer::Paint(TBitmap32& buffer, const TLayerContext& ctx) const
{
    if (!Visible || Bitmap.Empty() || Location.isEmpty())
        return;
    // At 1.0 the bitmap is drawn at its own size from Location's corner; Location's width and
    // height shape the picture only in the scaled path below.
    if (ctx.Dpr == 1.0) {
        DrawBitmap(buffer, Location.left(), Location.top(), Bitmap);
        return;
    }
    // Scaled to device pixels: each device pixel takes the thumb pixel it falls on.
    const int x0 = NearestInt(Location.left() * ctx.Dpr), y0 = NearestInt(Location.top() * ctx.Dpr);
    // The far edge is rounded from its own position, not added as a rounded size, so neighbouring
    // thumbs that share a logical edge share the device edge too. Left 10 and width 20 at 1.5 give
    // 15 to 45.
    const int x1 = NearestInt((Location.left() + Location.width()) * ctx.Dpr);
    const int y1 = NearestInt((Location.top() + Location.height()) * ctx.Dpr);
    for (int y = std::max(y0, 0); y < std::min(y1, buffer.Height()); ++y) {
        // Maps a device row back to a bitmap row: 20 rows shown on 30 send row 2 to 40 / 30 = 1
        // and row 29 to 19. The 64-bit product cannot overflow, and the divisor is positive
        // whenever the loop runs.
        const int sy = std::min(Bitmap.Height() - 1, int(std::int64_t(y - y0) * Bitmap.Height() / (y1 - y0)));
        for (int x = std::max(x0, 0); x < std::min(x1, buffer.Width()); ++x) {
            const int sx =
                std::min(Bitmap.Width() - 1, int(std::int64_t(x - x0) * Bitmap.Width() / (x1 - x0)));
            buffer.SetPixel(x, y, BlendReg(Bitmap.Pixel(sx, sy), buffer.Pixel(x, y)));
        }
    }
}

// Builds a thumb of any length from one source picture: both ends are copied unscaled and only the
// middle is stretched, so the end shapes are not distorted.
void PaintThumb(TBitmap32& thumb, const TBitmap32& source, int length, bool vertical)
{
    constexpr int end = ThumbThickness;
    if (vertical)
        thumb.SetSize(ThumbThickness, length, 0);
    else
        thumb.SetSize(length, ThumbThickness, 0);
    thumb.DrawMode = TDrawMode::dmBlend;
    const int srcLen = vertical ? source.Height() : source.Width();
    // The source must hold two full ends; otherwise the thumb keeps the pixel value 0 that SetSize
    // was given.
    if (source.Empty() || srcLen < 2 * end)
        return;
    // Turns a range along the thumb's length into a rectangle, so the code below serves both
    // orientations.
    const auto along = [vertical](int a0, int a1, int thickness) {
        return vertical ? TRect{0, a0, thickness, a1} : TRect{a0, 0, a1, thickness};
    };
    // A short thumb splits its length between the ends: length 9 with ThumbThickness above 4 gives
    // a head of 4 and a tail of 5. The tail is cut from the source's far end, so its outer edge
    // survives.
    const int headLen = std::min(end, length / 2);
    const int tailLen = std::min(end, length - headLen);
    const TRect head = along(0, headLen, ThumbThickness);
    const TRect tail = along(srcLen - tailLen, srcLen, ThumbThickness);
    CopyRect(thumb, 0, 0, source, head);
    CopyRect(thumb, vertical ? 0 : length - tailLen, vertical ? length - tailLen : 0, source, tail);
    if (length > 2 * end)
        StretchRect(thumb, along(end, length - end, ThumbThickness), source,
                    along(end, srcLen - end, ThumbThickness));
}

// ---- rubber band ----

QRectF TMyRubberbandLayer::ViewRect(const TLayerContext& ctx) const
{
    // The zoom yields device pixels; dividing by Dpr matches the units of mouse positions. Paint
    // needs device pixels and therefore repeats the conversion without the division.
    const TFloatRect& s = document_->Selection();
    const TFloatPoint a = ctx.Zoom->ImageToControl(s.Left, s.Top);
    const TFloatPoint b = ctx.Zoom->ImageToControl(s.Right, s.Bottom);
    return QRectF(QPointF(a.X / ctx.Dpr, a.Y / ctx.Dpr), QPointF(b.X / ctx.Dpr, b.Y / ctx.Dpr));
}

bool TMyRubberbandLayer::HitTest(const QPointF& p, const TLayerContext& ctx) const
{
    if (!document_->SelectionVisible())
        return false;
    // Grown by HandleSize so the frame can also be caught from just outside. The whole interior
    // hits as well, though MouseMove offers no cursor there.
    return ViewRect(ctx).adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize).contains(p);
}

std::optional<QCursor> TMyRubberbandLayer::MouseMove(const QPointF& p, const TLayerContext& ctx)
{
    if (IgnoreMouseMove)
        return std::nullopt;
    const QRectF r = ViewRect(ctx);
    const auto near = [](double v, double edge) { return std::abs(v - edge) <= HandleSize; };
    const bool inX = p.x() >= r.left() - HandleSize && p.x() <= r.right() + HandleSize;
    const bool inY = p.y() >= r.top() - HandleSize && p.y() <= r.bottom() + HandleSize;
    // An edge counts only while the pointer is also within reach of the frame along the other
    // axis, so the line extended beyond the frame does not react.
    const bool l = inY && near(p.x(), r.left()), rt = inY && near(p.x(), r.right());
    const bool t = inX && near(p.y(), r.top()), b = inX && near(p.y(), r.bottom());
    // The arrow stands for no edge found and is turned into an empty result below. Corners are
    // tested before sides, since a corner is near two edges; with CornersActive off it falls to
    // the horizontal resize cursor.
    hover_ = Qt::ArrowCursor;
    if (CornersActive && ((l && t) || (rt && b)))
        hover_ = Qt::SizeFDiagCursor;
    else if (CornersActive && ((rt && t) || (l && b)))
        hover_ = Qt::SizeBDiagCursor;
    else if (l || rt)
        hover_ = Qt::SizeHorCursor;
    else if (t || b)
        hover_ = Qt::SizeVerCursor;
    if (hover_ == Qt::ArrowCursor)
        return std::nullopt;
    return QCursor(hover_);
}

void TMyRubberbandLayer::Paint(TBitmap32& buffer, const TLayerContext& ctx) const
{
    if (!document_->SelectionVisible())
        return;
    const TFloatRect& s = document_->Selection();
    const TFloatPoint a = ctx.Zoom->ImageToControl(s.Left, s.Top);
    const TFloatPoint b = ctx.Zoom->ImageToControl(s.Right, s.Bottom);
    const int x1 = NearestInt(a.X), y1 = NearestInt(a.Y);
    // The far edges are exclusive: a selection from 10 to 20 paints columns 10 to 19. One that
    // rounds to no pixels fails the next check and draws nothing.
    const int x2 = NearestInt(b.X) - 1, y2 = NearestInt(b.Y) - 1;
    if (x2 < x1 || y2 < y1)
        return;
    // Around the frame clockwise, the pattern running on from edge to edge.
    int counter = StippleCounter;
    const auto dot = [&](int x, int y) {
        // Four white pixels, then four black: counts 0 to 3 are white, 4 to 7 black.
        const TColor32 c = (counter / 4) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        ++counter;
        if (x >= 0 && y >= 0 && x < buffer.Width() && y < buffer.Height())
            buffer.SetPixel(x, y, BlendReg(c, buffer.Pixel(x, y)));
    };
    // Only the visible part is walked, so a frame far larger than the view costs no more; the
    // pattern still counts from the frame's corner.
    const int bw = buffer.Width(), bh = buffer.Height();
    // start is the count at the edge's first pixel going clockwise, so the backwards edges count
    // from their far end. Clipping changes which pixels are visited, not their count: with from at
    // -100, column 0 still gets start + 100.
    const auto horz = [&](int y, int from, int to, int start, bool backwards) {
        if (y < 0 || y >= bh)
            return;
        const int lo = std::max(from, 0), hi = std::min(to, bw - 1);
        for (int x = lo; x <= hi; ++x) {
            counter = start + (backwards ? to - x : x - from);
            dot(x, y);
        }
    };
    const auto vert = [&](int x, int from, int to, int start, bool backwards) {
        if (x < 0 || x >= bw)
            return;
        const int lo = std::max(from, 0), hi = std::min(to, bh - 1);
        for (int y = lo; y <= hi; ++y) {
            counter = start + (backwards ? to - y : y - from);
            dot(x, y);
        }
    };
    const int w = x2 - x1, h = y2 - y1;
    // Each edge starts where the previous one stopped counting and skips the corner already drawn.
    // With w = 9, h = 4 and c0 = 0, the top takes 0 to 9, the right 10 to 13, the bottom 14 to 22
    // and the left 23 to 25.
    const int c0 = StippleCounter;
    horz(y1, x1, x2, c0, false);
    vert(x2, y1 + 1, y2, c0 + w + 1, false);
    // In a frame one row high the bottom edge is the top edge, and a second pass would overwrite
    // its pattern; the width check below does the same for a single column.
    if (h > 0)
        horz(y2, x1, x2 - 1, c0 + w + h + 1, true);
    if (w > 0)
        vert(x1, y1 + 1, y2 - 1, c0 + 2 * w + h + 1, true);
}

}  // namespace huebench
