#pragma once
// The marks over the image view: the document's marks (and a mark being drawn or dragged) drawn in
// the back buffer's own device pixels, so they stay crisp at every zoom and screen scale, with
// the handles of the selected mark.
#include "editor/aux_layers.h"
#include "marks/mark_render.h"

#include <optional>

namespace huebench {

class TMarksLayer : public TCustomLayer {
public:
    TMarksLayer(const TImageDocument* document, const TTextRasterizer* letters);

    // A mark being drawn or dragged, shown in place of Hidden (when set).
    std::optional<TMark> Draft;
    int Hidden = -1;
    // The selected mark's handles are shown.
    int Selected = -1;

    const TTextRasterizer* Letters() const { return letters_; }

    bool HitTest(const QPointF& p, const TLayerContext& ctx) const override;
    void Paint(TBitmap32& buffer, const TLayerContext& ctx) const override;

    // Image coordinates of a view point, and the view's scale (device pixels per image pixel).
    static TFloatPoint ToImage(const QPointF& viewPoint, const TLayerContext& ctx);
    static double Scale(const TLayerContext& ctx);

private:
    const TImageDocument* document_;
    const TTextRasterizer* letters_;
};

// The mark as the view shows it: in the back buffer's device pixels.
TMark MarkInView(const TMark& mark, const TLayerContext& ctx);

}  // namespace huebench
