/*
 * Draws the document's marks and the one in progress over the picture, straight into the back
 * buffer. Paint reads the marks from the document on each call and converts a copy of each to
 * device pixels with MarkInView, so the document's own marks stay in image coordinates. Draft,
 * Hidden and Selected are set from outside and steer what Paint shows. ToImage goes the other way,
 * from a pointer position to image coordinates.
 */
#include "editor/marks_layer.h"

#include "imaging/draw.h"

#include <algorithm>
#include <cmath>

namespace huebench {

// Both pointers are kept, not owned: they must outlive the layer, and Paint needs a document that
// is not null.
TMarksLayer::TMarksLayer(const TImageDocument* document, const TTextRasterizer* letters)
    : document_(document), letters_(letters)
{
    Visible = true;
}

double TMarksLayer::Scale(const TLayerContext& ctx)
{
    const TFloatPoint o = ctx.Zoom->ImageToControl(0, 0), one = ctx.Zoom->ImageToControl(1, 0);
    return one.X - o.X;
}

// Undoes the zoom: with Dpr 1.5, an origin at 100 and scale 2, view x 200 is device pixel 300 and
// image x 100. The check keeps a scale of zero out of the division.
TFloatPoint TMarksLayer::ToImage(const QPointF& viewPoint, const TLayerContext& ctx)
{
    const TFloatPoint o = ctx.Zoom->ImageToControl(0, 0);
    const double s = Scale(ctx);
    if (s <= 0)
        return {};
    return {(viewPoint.x() * ctx.Dpr - o.X) / s, (viewPoint.y() * ctx.Dpr - o.Y) / s};
}

TMark MarkInView(const TMark& mark, const TLayerContext& ctx)
{
    TMark m = TransformMark(mark, TMarksLayer::Scale(ctx), ctx.Zoom->ImageToControl(0, 0));
    // A redaction shown over the zoomed picture hides as coarsely as it will in the image.
    m.Cell = std::max(1, int(std::lround(mark.Cell * TMarksLayer::Scale(ctx))));
    return m;
}

bool TMarksLayer::HitTest(const QPointF&, const TLayerContext&) const
{
    return false;  // the marking tools find marks themselves; the layer never takes the pointer
}

void TMarksLayer::Paint(TBitmap32& buffer, const TLayerContext& ctx) const
{
    const std::vector<TMark>& marks = document_->Marks();
    if (marks.empty() && !Draft)
        return;
    // Only over the image: a redaction never reaches the view's background.
    const TFloatPoint a = ctx.Zoom->ImageToControl(0, 0);
    const TFloatPoint b = ctx.Zoom->ImageToControl(document_->Width(), document_->Height());
    const TRect image{std::max(0, int(std::floor(a.X))), std::max(0, int(std::floor(a.Y))),
                      std::min(buffer.Width(), int(std::ceil(b.X))), std::min(buffer.Height(), int(std::ceil(b.Y)))};
    // One pass more than there are marks: the last one draws Draft, on top of the rest. The mark
    // at Hidden is skipped, so a dragged mark does not appear twice.
    for (std::size_t i = 0; i <= marks.size(); ++i) {
        const TMark* m = nullptr;
        if (i < marks.size() && int(i) != Hidden)
            m = &marks[i];
        else if (i == marks.size() && Draft)
            m = &*Draft;
        else if (int(i) == Hidden && Draft)
            continue;
        if (!m)
            continue;
        TMark shown = MarkInView(*m, ctx);
        if (IsRedaction(shown.Kind)) {
            TFloatRect& r = shown.Rect;
            r = {std::max(r.Left, double(image.Left)), std::max(r.Top, double(image.Top)),
                 std::min(r.Right, double(image.Right)), std::min(r.Bottom, double(image.Bottom))};
            if (r.IsEmpty())
                continue;
        }
        RenderMark(buffer, shown, letters_);
    }
    // The selected mark's handles: small white squares with a dark edge.
    const TMark* selected = Selected >= 0 && Selected < int(marks.size()) ? &marks[std::size_t(Selected)] : nullptr;
    // While the selected mark is dragged, its handles follow the draft.
    if (Draft && Hidden >= 0 && Hidden == Selected)
        selected = &*Draft;
    if (!selected)
        return;
    // Half a handle's side, so its size follows the screen scale but not the zoom: at Dpr 1 it is
    // 3, a dark square of 7 pixels with 5 white ones inside.
    const int h = std::max(3, int(std::lround(3 * ctx.Dpr)));
    for (const THandlePoint& p : MarkHandles(MarkInView(*selected, ctx))) {
        const int x = int(std::lround(p.At.X)), y = int(std::lround(p.At.Y));
        FillRect(buffer, x - h, y - h, x + h + 1, y + h + 1, 0xFF303030);
        FillRect(buffer, x - h + 1, y - h + 1, x + h, y + h, 0xFFFFFFFF);
    }
    if (MarkHandles(*selected).empty()) {
        // Marks without handles show their bounds as a thin frame.
        const TFloatRect r = MarkBounds(MarkInView(*selected, ctx), letters_);
        FrameRect(buffer, int(std::floor(r.Left)) - 2, int(std::floor(r.Top)) - 2, int(std::ceil(r.Right)) + 2,
                  int(std::ceil(r.Bottom)) + 2, 0xFF303030);
    }
}

}  // namespace huebench
