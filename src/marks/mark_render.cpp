/*
 * Turns marks into changed pixels of a bitmap. A redaction rewrites the pixels under it and is
 * done; the other kinds gather their shape in a coverage mask, limited to the part of MarkBounds
 * that lies on the bitmap, and blend it in the mark's color. Letters take a second route: the
 * rasterizer returns them as a coverage image, which is laid on after the box or circle beneath.
 * Marks are painted in list order straight into the same bitmap, so a redaction also blurs or
 * pixelates the marks painted before it.
 */
#include "marks/mark_render.h"

#include "imaging/coverage.h"
#include "imaging/draw.h"
#include "imaging/redact.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace huebench {

namespace {

// Whole pixels around r, one more on each side for the anti-aliased fringe, inside bmp.
TRect PixelArea(const TBitmap32& bmp, const TFloatRect& r)
{
    // One sum tests all four edges: an infinity or NaN in any of them leaves the sum non-finite,
    // and casting such a value to int is undefined.
    if (!std::isfinite(r.Left + r.Top + r.Right + r.Bottom))
        return {};
    // Clipping is done in double, before the casts, so a mark reaching far outside cannot overflow
    // int. Left 2.3 gives 1 and Right 5.2 gives 7, that is, columns 1 to 6.
    const double l = std::max(std::floor(r.Left) - 1, 0.0), t = std::max(std::floor(r.Top) - 1, 0.0);
    const double rr = std::min(std::ceil(r.Right) + 1, double(bmp.Width()));
    const double b = std::min(std::ceil(r.Bottom) + 1, double(bmp.Height()));
    // A mark wholly off the bitmap has crossed edges by now; leaving here also keeps a huge left
    // or top away from the casts.
    if (rr <= l || b <= t)
        return {};
    return {int(l), int(t), int(rr), int(b)};
}

void Paint(TBitmap32& bmp, const TCoverageMask& mask, TColor32 color, TCoverBlend blend = TCoverBlend::Over)
{
    if (!mask.Area().IsEmpty())
        ApplyCoverage(bmp, mask.Area(), mask.Resolve(), color, blend);
}

// Lays text's letters with their layout's top-left at p.
void PaintText(TBitmap32& bmp, const TTextRasterizer& text, const std::string& s, double size, bool bold,
               TFloatPoint p, TColor32 color)
{
    // The whole part places the image and the fraction goes to the rasterizer, which needs 0 <=
    // offset < 1. X = -0.25 gives pixel -1 and offset 0.75; truncating would give a negative
    // offset.
    const double fx = std::floor(p.X), fy = std::floor(p.Y);
    // Negated so that NaN, which fails every such comparison, returns too. The limit leaves int
    // room for adding the image's size.
    if (!(std::abs(fx) < 1e9 && std::abs(fy) < 1e9))
        return;
    const TTextImage img = text.RasterizeText(s, size, bold, {p.X - fx, p.Y - fy});
    const TRect area{int(fx), int(fy), int(fx) + img.Width, int(fy) + img.Height};
    if (img.Width > 0 && img.Height > 0)
        ApplyCoverage(bmp, area, img.Coverage, color);
}

// The step's number centred on its circle by the letters' ink, not their line box (digits sit
// above the descent).
void PaintStepNumber(TBitmap32& bmp, const TTextRasterizer& text, const TMark& m)
{
    const std::string digits = std::to_string(m.Number);
    // With FontSize 20 the radius is 15: one or two digits get 16.5 pixel letters, three get 12 so
    // that they fit the circle.
    const double size = StepRadius(m) * (digits.size() > 2 ? 0.8 : 1.1);
    const TTextImage img = text.RasterizeText(digits, size, true, {0, 0});
    // The box starts crossed, so the first inked pixel sets all four sides, and r stays -1 when
    // there is no ink.
    int l = img.Width, t = img.Height, r = -1, b = -1;
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x)
            if (img.Coverage[std::size_t(y) * std::size_t(img.Width) + std::size_t(x)] != 0) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    if (r < 0)
        return;
    const TFloatPoint c = m.Points[0];
    // r and b are inclusive, hence the + 1: ink in columns 2 to 7 has its middle at 5, so a centre
    // at 50 puts the layout at 45.
    const TFloatPoint at{c.X - (l + r + 1) / 2.0, c.Y - (t + b + 1) / 2.0};
    PaintText(bmp, text, digits, size, true, at, ContrastColor(m.Color));
}

}  // namespace

TColor32 ContrastColor(TColor32 color)
{
    return Intensity(color) >= 150 ? 0xFF000000u : 0xFFFFFFFFu;
}

TRect RedactionRect(const TMark& m)
{
    const TFloatRect& r = m.Rect;
    if (!std::isfinite(r.Left + r.Top + r.Right + r.Bottom))
        return {};
    // The clamp keeps the casts defined. Nothing is clipped to a bitmap here, and no fringe is
    // added: 2.3 to 5.2 becomes 2 to 6, so partly covered pixels count whole.
    auto lim = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    const TRect px{lim(std::floor(r.Left)), lim(std::floor(r.Top)), lim(std::ceil(r.Right)),
                   lim(std::ceil(r.Bottom))};
    return px.IsEmpty() ? TRect{} : px;
}

void RenderMark(TBitmap32& bmp, const TMark& m, const TTextRasterizer* text)
{
    if (bmp.Empty())
        return;
    if (IsRedaction(m.Kind)) {
        if (m.Kind == TMarkKind::Pixelate)
            PixelateArea(bmp, RedactionRect(m), m.Cell);
        else
            BlurArea(bmp, RedactionRect(m), m.Cell);
        return;
    }
    // The rasterizer doubles as the text measure; when it is null the bounds of a text are
    // estimated.
    TCoverageMask mask(PixelArea(bmp, MarkBounds(m, text)));
    switch (m.Kind) {
    case TMarkKind::Rectangle:
    case TMarkKind::Ellipse: {
        const bool ellipse = m.Kind == TMarkKind::Ellipse;
        const TFloatRect& r = m.Rect;
        ellipse ? mask.AddEllipse(r) : mask.AddRect(r);
        // The outline grows inward: edges 10 and 50 with width 3 leave a hole from 13 to 47. A
        // shape too small for a hole stays solid.
        const TFloatRect inner{r.Left + m.Width, r.Top + m.Width, r.Right - m.Width, r.Bottom - m.Width};
        if (!m.Filled && !inner.IsEmpty())
            ellipse ? mask.AddEllipse(inner, true) : mask.AddRect(inner, true);
        Paint(bmp, mask, m.Color);
        return;
    }
    case TMarkKind::Highlight:
        mask.AddRect(m.Rect);
        // Multiplying keeps dark letters in the picture dark under the highlight, where a normal
        // blend would wash them out.
        Paint(bmp, mask, m.Color, TCoverBlend::Multiply);
        return;
    case TMarkKind::Line:
    case TMarkKind::Pen:
        mask.AddStroke(m.Points, m.Width);
        Paint(bmp, mask, m.Color);
        return;
    case TMarkKind::Arrow: {
        if (m.Points.size() < 2)
            return;
        const TArrowShape s = ArrowShape(m);
        // The shaft is cut square where the head begins, so the two meet without overlapping.
        if (!(m.Points[0] == s.ShaftEnd))
            mask.AddSegment(m.Points[0], s.ShaftEnd, m.Width, true, false);
        mask.AddContour({s.Tip, s.BaseLeft, s.BaseRight});
        // Shaft and head share one mask and one blend, so a translucent color is not laid on twice
        // where they meet.
        Paint(bmp, mask, m.Color);
        return;
    }
    case TMarkKind::Step:
        if (m.Points.empty())
            return;
        mask.AddCircle(m.Points[0], StepRadius(m));
        Paint(bmp, mask, m.Color);
        if (text)
            PaintStepNumber(bmp, *text, m);
        return;
    case TMarkKind::Text: {
        if (m.Points.empty())
            return;
        if (m.TextBox) {
            mask.AddRect(MarkBounds(m, text));
            Paint(bmp, mask, m.Color);
        }
        // MarkBounds adds this padding on both sides, so starting one padding in centres the
        // letters in their box. They sit at the same place without a box.
        const double pad = TextPadding(m);
        if (text)
            PaintText(bmp, *text, m.Text, m.FontSize, false, {m.Points[0].X + pad, m.Points[0].Y + pad},
                      m.TextBox ? ContrastColor(m.Color) : m.Color);
        return;
    }
    case TMarkKind::Pixelate:
    case TMarkKind::Blur:
        return;
    }
}

void RenderMarks(TBitmap32& bmp, const std::vector<TMark>& marks, const TTextRasterizer* text)
{
    for (const TMark& m : marks)
        RenderMark(bmp, m, text);
}

}  // namespace huebench
