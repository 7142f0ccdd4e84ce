#pragma once
// Marks drawn on a picture (arrows, boxes, text, numbered steps, highlights, redactions): their
// shape in image coordinates, how a point finds them, and how their handles move and resize them.
// Pure code; drawing them is mark_render.h.
#include "imaging/color32.h"
#include "imaging/geometry.h"

#include <string>
#include <vector>

namespace huebench {

enum class TMarkKind { Arrow, Line, Rectangle, Ellipse, Pen, Highlight, Text, Step, Pixelate, Blur };

inline constexpr double kDefaultMarkWidth = 3;
inline constexpr double kDefaultFontSize = 20;
inline constexpr int kDefaultMarkCell = 12;

struct TMark {
    TMarkKind Kind = TMarkKind::Rectangle;
    // Arrow, Line: start and end (the arrow's head is at the end). Pen: the path. Text: its box's
    // top-left corner. Step: the circle's centre.
    std::vector<TFloatPoint> Points;
    // Rectangle, Ellipse (the outline lies inside it), Highlight, Pixelate, Blur.
    TFloatRect Rect;
    TColor32 Color = 0xFFFF0000;
    double Width = kDefaultMarkWidth;    // strokes, in image pixels
    bool Filled = false;                 // Rectangle, Ellipse
    std::string Text;                    // Text: UTF-8, lines split at '\n'
    double FontSize = kDefaultFontSize;  // Text: pixel height of the letters; Step: sets its size
    bool TextBox = false;                // Text: on a box of the pen color, letters in a contrasting one
    int Number = 1;                      // Step
    int Cell = kDefaultMarkCell;         // Pixelate: cell size; Blur: radius

    bool operator==(const TMark&) const = default;
};

// Which kinds are given by Rect, by their two end points, or by an anchor point.
bool IsRectMark(TMarkKind kind);
bool IsLineMark(TMarkKind kind);
// Pixelate and Blur: they change the picture's own pixels rather than lie on top of them.
bool IsRedaction(TMarkKind kind);

// The size of a text mark's letters as laid out (width of the longest line, height of all lines),
// from whoever can measure fonts; absent, text is estimated.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    virtual TFloatPoint MeasureText(const std::string& utf8, double pixelSize) const = 0;
};

// Geometry of the two anchored kinds.
double StepRadius(const TMark& step);
double TextPadding(const TMark& text);
// An arrow is a shaft from its start to ShaftEnd under a head: a triangle with its tip at the end,
// 4 x width + 6 pixels long and as wide as long (shorter arrows get a smaller head).
struct TArrowShape {
    TFloatPoint Tip, BaseLeft, BaseRight, ShaftEnd;
};
TArrowShape ArrowShape(const TMark& arrow);
// The area the mark paints on, strokes and heads included (an estimate for text without a measure).
TFloatRect MarkBounds(const TMark& mark, const TTextMeasure* measure = nullptr);

// The part of a mark a pointer can take hold of.
enum class TMarkHandle {
    None,
    Body,  // moves the whole mark
    Left,
    Top,
    Right,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,  // Rect marks
    Start,
    End,  // Arrow, Line
};

struct THandlePoint {
    TMarkHandle Handle;
    TFloatPoint At;
};
// The handles shown on a selected mark (none for the kinds that only move).
std::vector<THandlePoint> MarkHandles(const TMark& mark);

// What of the mark lies at p, within tolerance image pixels: a handle first, then the body.
// Outlines and strokes are taken near their line, filled and anchored marks anywhere inside.
TMarkHandle HitMark(const TMark& mark, TFloatPoint p, double tolerance,
                    const TTextMeasure* measure = nullptr);
// The topmost mark with anything at p (the last drawn wins), or -1.
int FindMarkAt(const std::vector<TMark>& marks, TFloatPoint p, double tolerance,
               const TTextMeasure* measure = nullptr);

// The mark as it was, with handle dragged by delta: Body moves it; a side or corner moves those
// edges (a rectangle dragged past its opposite side turns over and stays a proper rectangle);
// Start and End move one end.
TMark DragMark(const TMark& original, TMarkHandle handle, TFloatPoint delta);

// The mark with every coordinate and size multiplied by scale and then shifted by offset: the
// image's marks as a view at that zoom shows them.
TMark TransformMark(const TMark& mark, double scale, TFloatPoint offset);

// Rectangles from two corners in any order.
TFloatRect RectFromCorners(TFloatPoint a, TFloatPoint b);

}  // namespace huebench
