/*
 * Works out where marks lie, which part of one is under a point, and what a mark becomes when it
 * is dragged or zoomed. The functions keep no state, and those that change a mark return a copy.
 * Derived sizes such as the arrow's head, the step's radius and the text's padding each come from
 * one function, which the bounds and hit tests here share with the drawing code. A pointer search
 * runs from FindMarkAt through HitMark, which tries the points from MarkHandles before the body;
 * the handle found is what DragMark takes.
 */
#include "marks/marks.h"

#include <algorithm>
#include <cmath>

namespace huebench {

namespace {

double Dist(TFloatPoint a, TFloatPoint b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

double DistToSegment(TFloatPoint p, TFloatPoint a, TFloatPoint b)
{
    // t is how far along the segment p projects, 0 at a and 1 at b. Clamping measures a point
    // beyond an end to that end: for (0,0) to (10,0) and p (13,4), t = 1.3 becomes 1 and the
    // distance is 5.
    const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (len2 == 0)
        return Dist(p, a);
    const double t = std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0);
    return Dist(p, {a.X + t * dx, a.Y + t * dy});
}

double DistToPath(TFloatPoint p, const std::vector<TFloatPoint>& path)
{
    // An empty path is infinitely far, so no finite tolerance reaches it. A single point skips the
    // loop and is measured directly, which lets a pen dot be hit.
    if (path.empty())
        return INFINITY;
    double d = Dist(p, path[0]);
    for (std::size_t i = 1; i < path.size(); ++i)
        d = std::min(d, DistToSegment(p, path[i - 1], path[i]));
    return d;
}

TFloatRect Grow(const TFloatRect& r, double by)
{
    return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

bool Inside(const TFloatRect& r, TFloatPoint p)
{
    // All four edges count as inside, so a rectangle without width or height still contains the
    // points on it.
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// Whether p lies in the ellipse inscribed in r (false for an empty one).
bool InsideEllipse(const TFloatRect& r, TFloatPoint p)
{
    const double rx = r.Width() / 2, ry = r.Height() / 2;
    if (rx <= 0 || ry <= 0)
        return false;
    // Dividing by the radii maps the ellipse onto the unit circle around its centre, where the
    // test is a plain distance check.
    const double nx = (p.X - r.Left - rx) / rx, ny = (p.Y - r.Top - ry) / ry;
    return nx * nx + ny * ny <= 1;
}

bool InsideTriangle(TFloatPoint p, TFloatPoint a, TFloatPoint b, TFloatPoint c)
{
    auto side = [](TFloatPoint p, TFloatPoint a, TFloatPoint b) {
        // A cross product: its sign tells on which side of the line from a to b the point lies,
        // and zero means on the line.
        return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
    };
    const double d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    // Mixed signs mean p is outside. Accepting either sign makes the winding of the corners
    // irrelevant, and a point on an edge counts as inside.
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

TFloatRect PointsBounds(const std::vector<TFloatPoint>& pts)
{
    if (pts.empty())
        return {};
    // Seeded from the first point; starting at zeros would pull the origin into the bounds.
    TFloatRect r{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
    for (const TFloatPoint& p : pts) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

TFloatPoint Anchor(const TMark& m)
{
    // A mark without points is anchored at the origin, so callers need not check before using it.
    return m.Points.empty() ? TFloatPoint{} : m.Points[0];
}

// Counts code points, not bytes, so a line of accented or CJK letters is not overestimated.
TFloatPoint EstimateText(const std::string& text, double size)
{
    // Starting at one line gives empty text a height too. "ab\ncde" at size 20 has 2 lines and a
    // longest of 3, so it is estimated as 36 by 48.
    int lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    return {longest * size * 0.6, lines * size * 1.2};
}

}  // namespace

bool IsRectMark(TMarkKind k)
{
    return k == TMarkKind::Rectangle || k == TMarkKind::Ellipse || k == TMarkKind::Highlight ||
           k == TMarkKind::Pixelate || k == TMarkKind::Blur;
}

bool IsLineMark(TMarkKind k)
{
    return k == TMarkKind::Arrow || k == TMarkKind::Line;
}

bool IsRedaction(TMarkKind k)
{
    return k == TMarkKind::Pixelate || k == TMarkKind::Blur;
}

double StepRadius(const TMark& step)
{
    // The floor of 1 keeps a radius of at least 0.75 for a zero or negative font size. FontSize 20
    // gives 15.
    return std::max(step.FontSize, 1.0) * 0.75;
}

double TextPadding(const TMark& text)
{
    return std::max(text.FontSize, 1.0) * 0.25;
}

TArrowShape ArrowShape(const TMark& arrow)
{
    TArrowShape s;
    if (arrow.Points.size() < 2)
        return s;
    const TFloatPoint a = arrow.Points[0], b = arrow.Points[1];
    const double len = Dist(a, b);
    // All four points start at the arrow's end, which is the answer for a zero length, where no
    // direction can be worked out.
    s.Tip = s.BaseLeft = s.BaseRight = s.ShaftEnd = b;
    if (len == 0)
        return s;
    // Width 3 asks for an 18 pixel head; an arrow 10 long gets a head of 10 and has no shaft left.
    const double head = std::min(4 * arrow.Width + 6, len);
    const double ux = (b.X - a.X) / len, uy = (b.Y - a.Y) / len;
    // (ux, uy) is the unit direction and (uy, -ux) is square to it. From (0,0) to (100,0) with
    // width 3, ShaftEnd is (82,0) and the base corners are (82,-9) and (82,9).
    s.ShaftEnd = {b.X - ux * head, b.Y - uy * head};
    const double half = head / 2;
    s.BaseLeft = {s.ShaftEnd.X + uy * half, s.ShaftEnd.Y - ux * half};
    s.BaseRight = {s.ShaftEnd.X - uy * half, s.ShaftEnd.Y + ux * half};
    return s;
}

TFloatRect MarkBounds(const TMark& m, const TTextMeasure* measure)
{
    switch (m.Kind) {
    case TMarkKind::Rectangle:
    case TMarkKind::Ellipse:
    case TMarkKind::Highlight:
    case TMarkKind::Pixelate:
    case TMarkKind::Blur:
        // The outline is drawn inside Rect, so Width adds nothing here.
        return m.Rect;
    case TMarkKind::Line:
    case TMarkKind::Pen:
        // A stroke is centred on its path and reaches half its width to either side.
        return Grow(PointsBounds(m.Points), m.Width / 2);
    case TMarkKind::Arrow: {
        if (m.Points.size() < 2)
            return {};
        const TArrowShape s = ArrowShape(m);
        const TFloatRect head = PointsBounds({s.Tip, s.BaseLeft, s.BaseRight});
        // The shaft alone is widened by its stroke; the head's corners are already its outermost
        // points.
        const TFloatRect shaft = Grow(PointsBounds({m.Points[0], s.ShaftEnd}), m.Width / 2);
        return {std::min(head.Left, shaft.Left), std::min(head.Top, shaft.Top),
                std::max(head.Right, shaft.Right), std::max(head.Bottom, shaft.Bottom)};
    }
    case TMarkKind::Step: {
        const double r = StepRadius(m);
        const TFloatPoint c = Anchor(m);
        return {c.X - r, c.Y - r, c.X + r, c.Y + r};
    }
    case TMarkKind::Text: {
        const TFloatPoint size =
            measure ? measure->MeasureText(m.Text, m.FontSize) : EstimateText(m.Text, m.FontSize);
        const double pad = TextPadding(m);
        const TFloatPoint a = Anchor(m);
        return {a.X, a.Y, a.X + size.X + 2 * pad, a.Y + size.Y + 2 * pad};
    }
    }
    return {};
}

std::vector<THandlePoint> MarkHandles(const TMark& m)
{
    if (IsLineMark(m.Kind) && m.Points.size() >= 2)
        return {{TMarkHandle::Start, m.Points[0]}, {TMarkHandle::End, m.Points[1]}};
    if (!IsRectMark(m.Kind))
        return {};
    const TFloatRect& r = m.Rect;
    const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // The order matters: HitMark takes the first handle within reach, so on a tiny rectangle whose
    // handles overlap the top left corner wins.
    return {{TMarkHandle::TopLeft, {r.Left, r.Top}},         {TMarkHandle::Top, {cx, r.Top}},
            {TMarkHandle::TopRight, {r.Right, r.Top}},       {TMarkHandle::Right, {r.Right, cy}},
            {TMarkHandle::BottomRight, {r.Right, r.Bottom}}, {TMarkHandle::Bottom, {cx, r.Bottom}},
            {TMarkHandle::BottomLeft, {r.Left, r.Bottom}},   {TMarkHandle::Left, {r.Left, cy}}};
}

TMarkHandle HitMark(const TMark& m, TFloatPoint p, double tol, const TTextMeasure* measure)
{
    // Each handle is a square reaching tol to every side. Handles come before the body because
    // they lie on it and could otherwise never be taken.
    for (const THandlePoint& h : MarkHandles(m))
        if (std::abs(p.X - h.At.X) <= tol && std::abs(p.Y - h.At.Y) <= tol)
            return h.Handle;
    bool hit = false;
    switch (m.Kind) {
    case TMarkKind::Rectangle: {
        // The tolerance widens the outline both ways: with Left 0, width 3 and tol 2, the left
        // side is hit from -2 up to 5. When inner is empty the whole rectangle can be taken.
        const double inset = m.Width + tol;
        const TFloatRect inner{m.Rect.Left + inset, m.Rect.Top + inset, m.Rect.Right - inset,
                               m.Rect.Bottom - inset};
        hit = Inside(Grow(m.Rect, tol), p) && (m.Filled || inner.IsEmpty() || !Inside(inner, p));
        break;
    }
    case TMarkKind::Ellipse: {
        const double inset = m.Width + tol;
        const TFloatRect inner{m.Rect.Left + inset, m.Rect.Top + inset, m.Rect.Right - inset,
                               m.Rect.Bottom - inset};
        // No separate empty test is needed: InsideEllipse is false for an inner ellipse without
        // positive radii, so a small one is hit anywhere inside.
        hit = InsideEllipse(Grow(m.Rect, tol), p) && (m.Filled || !InsideEllipse(inner, p));
        break;
    }
    case TMarkKind::Highlight:
    case TMarkKind::Pixelate:
    case TMarkKind::Blur:
        hit = Inside(Grow(m.Rect, tol), p);
        break;
    case TMarkKind::Line:
    case TMarkKind::Pen:
        // Width 3 and tol 2 accept points up to 3.5 pixels from the path.
        hit = DistToPath(p, m.Points) <= m.Width / 2 + tol;
        break;
    case TMarkKind::Arrow: {
        const TArrowShape s = ArrowShape(m);
        hit =
            DistToPath(p, m.Points) <= m.Width / 2 + tol || InsideTriangle(p, s.Tip, s.BaseLeft, s.BaseRight);
        break;
    }
    case TMarkKind::Step:
        hit = Dist(p, Anchor(m)) <= StepRadius(m) + tol;
        break;
    case TMarkKind::Text:
        // The padded box counts even when TextBox is off, so a click between letters still takes
        // the text. Pass the measure used for drawing, or the estimated box may differ from the
        // visible one.
        hit = Inside(Grow(MarkBounds(m, measure), tol), p);
        break;
    }
    return hit ? TMarkHandle::Body : TMarkHandle::None;
}

int FindMarkAt(const std::vector<TMark>& marks, TFloatPoint p, double tol, const TTextMeasure* measure)
{
    // The index is signed so that it can pass zero and end the loop; an empty list starts at -1
    // and skips it.
    for (int i = int(marks.size()) - 1; i >= 0; --i)
        if (HitMark(marks[std::size_t(i)], p, tol, measure) != TMarkHandle::None)
            return i;
    return -1;
}

TFloatRect RectFromCorners(TFloatPoint a, TFloatPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

TMark DragMark(const TMark& original, TMarkHandle handle, TFloatPoint d)
{
    // d is the shift from original, not from an earlier result, so during a drag pass the starting
    // mark and the whole distance moved.
    TMark m = original;
    TFloatRect& r = m.Rect;
    switch (handle) {
    case TMarkHandle::None:
        break;
    case TMarkHandle::Body:
        for (TFloatPoint& p : m.Points)
            p = {p.X + d.X, p.Y + d.Y};
        // Points and Rect both move whatever the kind, so no test for which one is in use is
        // needed.
        r = {r.Left + d.X, r.Top + d.Y, r.Right + d.X, r.Bottom + d.Y};
        break;
    case TMarkHandle::Start:
    case TMarkHandle::End: {
        const std::size_t i = handle == TMarkHandle::Start ? 0 : 1;
        if (i < m.Points.size())
            m.Points[i] = {m.Points[i].X + d.X, m.Points[i].Y + d.Y};
        break;
    }
    default: {
        // A corner sets one horizontal and one vertical flag, a side just one, so the same four
        // steps serve all eight handles.
        const bool left = handle == TMarkHandle::Left || handle == TMarkHandle::TopLeft ||
                          handle == TMarkHandle::BottomLeft;
        const bool right = handle == TMarkHandle::Right || handle == TMarkHandle::TopRight ||
                           handle == TMarkHandle::BottomRight;
        const bool top =
            handle == TMarkHandle::Top || handle == TMarkHandle::TopLeft || handle == TMarkHandle::TopRight;
        const bool bottom = handle == TMarkHandle::Bottom || handle == TMarkHandle::BottomLeft ||
                            handle == TMarkHandle::BottomRight;
        if (left)
            r.Left += d.X;
        if (right)
            r.Right += d.X;
        if (top)
            r.Top += d.Y;
        if (bottom)
            r.Bottom += d.Y;
        // Puts crossed edges back in order: Left 10 and Right 30 with Left dragged by 35 gives 45
        // and 30, which becomes 30 to 45.
        r = RectFromCorners({r.Left, r.Top}, {r.Right, r.Bottom});
        break;
    }
    }
    return m;
}

TMark TransformMark(const TMark& mark, double scale, TFloatPoint offset)
{
    TMark m = mark;
    // Scaling comes before the shift, so offset is in the target's units: X = 10 with scale 2 and
    // offset 5 gives 25. A positive scale keeps Rect's edges in order.
    for (TFloatPoint& p : m.Points)
        p = {p.X * scale + offset.X, p.Y * scale + offset.Y};
    m.Rect = {m.Rect.Left * scale + offset.X, m.Rect.Top * scale + offset.Y, m.Rect.Right * scale + offset.X,
              m.Rect.Bottom * scale + offset.Y};
    // Lengths are scaled but not shifted, since they have no position.
    m.Width *= scale;
    m.FontSize *= scale;
    return m;
}

}  // namespace huebench
