/*
 * Three widgets that paint from their own state and report input by signals: a picture with
 * layers, a swatch that can be dragged onto its siblings, and a grid of colors. The picture's
 * changes mark rectangles for repainting; its paint event composes background, base bitmap and
 * layers into buffer_ for that rectangle, then copies it to the screen. The swatch and the grid
 * change no color on a drop or click: the receiver of the signal has to call SetColor or
 * SetColors.
 */
#include "app/color_page_widgets.h"

#include "controls/paint_widget.h"
#include "imaging/draw.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace huebench {

// ---- TLayeredImage ----

TLayeredImage::TLayeredImage(QWidget* parent) : QWidget(parent)
{
    // Qt then leaves out erasing the background, which works because Compose fills the whole
    // rectangle before drawing on it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The index returned is the layer's place in layers_, which is also the drawing order: later
// layers cover earlier ones. The other layer methods take it unchecked. The new bitmap is empty
// and draws nothing until it is filled.
int TLayeredImage::AddLayer(const QRect& location, TDrawMode mode)
{
    layers_.push_back({TBitmap32(), location, {}});
    layers_.back().Bitmap.DrawMode = mode;
    update(location);
    return int(layers_.size()) - 1;
}

void TLayeredImage::SetLayerLocation(int layer, const QRect& location)
{
    TLayer& l = layers_[std::size_t(layer)];
    if (l.Location == location)
        return;
    // Both the old and the new place need repainting, or the layer's picture would stay behind
    // where it was.
    update(l.Location);
    l.Location = location;
    update(location);
}

void TLayeredImage::InvalidateBitmap()
{
    update(QRect(BitmapOffset, QSize(Bitmap.Width(), Bitmap.Height())));
}

void TLayeredImage::InvalidateLayer(int layer)
{
    update(layers_[std::size_t(layer)].Location);
}

void TLayeredImage::SetLayerVector(int layer, std::function<void(QPainter&)> draw)
{
    // The function draws relative to the layer's top left corner and replaces the bitmap only when
    // painting above 1:1, so the layer still needs its bitmap for 1:1.
    layers_[std::size_t(layer)].Vector = std::move(draw);
    update(layers_[std::size_t(layer)].Location);
}

void TLayeredImage::resizeEvent(QResizeEvent*)
{
    buffer_.SetSize(width(), height(), 0);
}

void TLayeredImage::Compose(const QRect& rect)
{
    const QRect r = rect.intersected(this->rect());
    if (r.isEmpty())
        return;
    if (buffer_.Width() != width() || buffer_.Height() != height())
        buffer_.SetSize(width(), height(), 0);
    const QColor back = palette().color(QPalette::Window);
    FillRect(buffer_, r.left(), r.top(), r.right() + 1, r.bottom() + 1,
             MakeColor32(std::uint8_t(back.red()), std::uint8_t(back.green()), std::uint8_t(back.blue())));
    const auto draw = [&](const TBitmap32& bmp, const QRect& at, bool copy) {
        // Clipped to the repainted rectangle, the bitmap's size and the layer's location. A 16 x
        // 16 bitmap in a 20 x 20 layer at x = 10, repainted from x = 15 to 39, gives part 15 to 25
        // and source columns 5 up to, but without, 16.
        const QRect part =
            r.intersected(QRect(at.topLeft(), QSize(bmp.Width(), bmp.Height()))).intersected(at);
        if (part.isEmpty())
            return;
        const TRect src{part.left() - at.left(), part.top() - at.top(), part.right() + 1 - at.left(),
                        part.bottom() + 1 - at.top()};
        if (copy)
            CopyRect(buffer_, part.left(), part.top(), bmp, src);
        else
            DrawBitmap(buffer_, part.left(), part.top(), bmp, src);
    };
    draw(Bitmap, QRect(BitmapOffset, QSize(Bitmap.Width(), Bitmap.Height())), true);
    // Layers about to be drawn as vectors are left out, or their bitmaps would show beneath the
    // smooth drawing.
    for (const TLayer& l : layers_)
        if (!(vectorLayers_ && l.Vector))
            draw(l.Bitmap, l.Location, false);
    lastComposed_ = r;
    composedPixels_ += long(r.width()) * r.height();
}

void TLayeredImage::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect();
    QPainter p(this);
    // Above 1:1 (a scaled screen, or a rendering into a denser image) the vector layers are drawn
    // in device pixels; the buffer itself is scaled without smoothing.
    vectorLayers_ = p.deviceTransform().m11() > 1.0 || p.deviceTransform().m22() > 1.0;
    Compose(r);
    // The flag holds for this one call; a Compose outside painting draws the layers' bitmaps.
    vectorLayers_ = false;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(r, BufferImage(buffer_), r);
    if (!(p.deviceTransform().m11() > 1.0 || p.deviceTransform().m22() > 1.0))
        return;
    // A layer that merely touches r is drawn whole, so the clip keeps it to the part just
    // composed.
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const TLayer& l : layers_) {
        if (!l.Vector || !l.Location.intersects(r))
            continue;
        // Keeps the translation, and whatever the function sets on the painter, from reaching the
        // next layer.
        p.save();
        p.translate(l.Location.topLeft());
        l.Vector(p);
        p.restore();
    }
}

void TLayeredImage::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TLayeredImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A move is caused by no button, so a receiver that follows a drag must remember the one from
    // MouseDown.
    emit MouseMove(Qt::NoButton, event->modifiers(), pos.x(), pos.y());
}

void TLayeredImage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

// ---- TColorShape ----

const char* const TColorShape::MimeType = "application/x-huebench-swatch";

TColorShape::TColorShape(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

void TColorShape::SetColor(BgrColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TColorShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(color_));  // the outline has the fill's color
}

void TColorShape::mousePressEvent(QMouseEvent* event)
{
    // Any button starts a drag once the pointer has moved far enough with it held.
    pressed_ = true;
    pressPos_ = event->position().toPoint();
}

void TColorShape::mouseMoveEvent(QMouseEvent* event)
{
    // Checking the held buttons too covers a release that never reached this widget.
    if (!pressed_ || event->buttons() == Qt::NoButton)
        return;
    // The distance is |dx| + |dy|: with a limit of 10, a move by 6 and 5 starts the drag.
    if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which runs its own event loop and takes the release, so
    // mouseReleaseEvent can't be relied on to do it.
    pressed_ = false;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(MimeType), objectName().toUtf8());
    drag->setMimeData(mime);
    QPixmap face(16, 16);
    face.fill(ToQColor(color_));
    drag->setPixmap(face);
    drag->exec(Qt::CopyAction);
}

void TColorShape::mouseReleaseEvent(QMouseEvent*)
{
    pressed_ = false;
}

// Qt sends the second press of a double click here instead of to mousePressEvent; clearing the
// flag keeps it from starting a drag.
void TColorShape::mouseDoubleClickEvent(QMouseEvent*)
{
    pressed_ = false;
    emit DoubleClicked();
}

// A null source fails the cast and is refused, as are the swatch itself and swatches with another
// parent.
bool TColorShape::AcceptsDragFrom(const QObject* Source) const
{
    const auto* other = qobject_cast<const TColorShape*>(Source);
    return other && other != this && other->parent() == parent();
}

void TColorShape::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a swatch of this program, dragged inside this process (source() is null otherwise).
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeType)) && AcceptsDragFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again as the drag moves, so the test matches the one on entering.
void TColorShape::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeType)) && AcceptsDragFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TColorShape::dropEvent(QDropEvent* event)
{
    if (!AcceptsDragFrom(event->source())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit Dropped(event->source());
}

// ---- TColorHistoryView ----

TColorHistoryView::TColorHistoryView(int columns, int rows, QWidget* parent)
    : QWidget(parent), columns_(columns), rows_(rows)
{
}

void TColorHistoryView::SetColors(std::vector<TColor32> colors)
{
    // Colors beyond the grid are dropped from the end. Trimming before the comparison means a
    // longer list with the same visible colors causes no repaint.
    if (colors.size() > std::size_t(columns_ * rows_))
        colors.resize(std::size_t(columns_ * rows_));
    if (colors == colors_)
        return;
    colors_ = std::move(colors);
    update();
}

QRect TColorHistoryView::CellRect(int index) const
{
    // Whole-number cells with a gap of 2: a width of 100 in 8 columns gives steps of 12 and cells
    // 10 wide, with 4 left over at the right. Index 9 is then column 1, row 1, starting at x = 12.
    const int w = width() / columns_, h = height() / rows_;
    return QRect((index % columns_) * w, (index / columns_) * h, w - 2, h - 2);
}

// Gaps between cells and places without a color give -1, since the loop stops at the last stored
// color.
int TColorHistoryView::IndexAt(const QPoint& pos) const
{
    for (int i = 0; i < int(colors_.size()); ++i)
        if (CellRect(i).contains(pos))
            return i;
    return -1;
}

void TColorHistoryView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor frame(0xA0, 0xA0, 0xA0);
    for (int i = 0; i < columns_ * rows_; ++i) {
        const QRect cell = CellRect(i);
        if (i >= int(colors_.size())) {
            // Empty places show where the next colors go.
            p.setPen(QPen(frame, 1, Qt::DotLine));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            continue;
        }
        const TColor32 c = colors_[std::size_t(i)];
        // Translucent colors get a checkerboard beneath them. The squares are half a cell high and
        // alternate between the rows: in a cell 10 high, x offset 0 is in the upper row, 5 in the
        // lower, 10 in the upper again.
        if (AlphaComponent(c) != 255) {
            const int half = cell.height() / 2;
            p.fillRect(cell, Qt::white);
            for (int x = 0; x * half < cell.width(); ++x)
                p.fillRect(QRect(cell.left() + x * half, cell.top() + (x % 2) * half, half, half).intersected(cell),
                           QColor(0xC8, 0xC8, 0xC8));
        }
        p.fillRect(cell, QColor(RedComponent(c), GreenComponent(c), BlueComponent(c), AlphaComponent(c)));
        p.setPen(frame);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void TColorHistoryView::mousePressEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    // Other buttons are ignored here; the right one removes an entry through contextMenuEvent.
    if (index >= 0 && event->button() == Qt::LeftButton)
        emit TakeColor(index);
}

void TColorHistoryView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click (or the menu key over an entry) removes the entry.
    const int index = IndexAt(event->pos());
    if (index >= 0)
        emit RemoveColor(index);
    // Accepted even where there is no entry, so the event does not go on to the parent widget.
    event->accept();
}

}  // namespace huebench
