#pragma once
// The marking tools of the image view: a drag draws the tool's mark (a click for a step marker, a
// click and typing for text); pressing on a mark selects it, dragging moves it or, by a handle,
// resizes it; Delete removes it. Every finished change is one step of the editor's history.
#include "editor/image_view.h"
#include "editor/marks_layer.h"

#include <QLineEdit>
#include <QPointer>
#include <optional>


namespace huebench {

class TImageEditor;

// The tools in the toolbar's order (and their keys): selection S, arrow A, line L, rectangle R,
// ellipse E, pen F, highlighter H, text T, step N, pixelate P, blur B.
enum class TMarkToolKind { Selection, Arrow, Line, Rectangle, Ellipse, Pen, Highlight, Text, Step, Pixelate, Blur };
inline constexpr int kMarkToolCount = 11;

// The mark kind a tool draws (Selection draws none).
TMarkKind MarkKindOf(TMarkToolKind tool);

// What new marks look like.
struct TMarkPenSettings {
    TColor32 Color = 0xFFFF0000;
    double Width = kDefaultMarkWidth;
    double FontSize = kDefaultFontSize;
    bool Filled = false;   // rectangles and ellipses
    bool TextBox = false;  // text on a box of the pen color
    int Cell = kDefaultMarkCell;
};

class TMarkTool : public TViewTool {
public:
    TMarkTool(TImageEditor& editor, TMarksLayer& layer);
    ~TMarkTool() override;

    void SetKind(TMarkToolKind kind);
    TMarkToolKind Kind() const { return kind_; }
    TMarkPenSettings Pen;
    // The number the next step marker gets: one more than the highest still shown, else 1.
    int NextStepNumber() const;

    // The selected mark (index into the document's marks), or -1.
    int Selected() const { return layer_.Selected; }
    void Select(int index);
    // Delete: the selected mark goes (one step). False when none is selected.
    bool DeleteSelected();
    // Changes of the pen apply to the selected mark too (one step each).
    void ApplyPenToSelected();
    // The text being typed, if any, becomes a mark now.
    void CommitText();
    // The text being typed goes without a mark (Escape).
    void CancelText();
    QLineEdit* TextEditor() const { return textEdit_; }

    void Press(TImageView& view, QPointF pos, TCustomLayer* layer) override;
    void Move(TImageView& view, QPointF pos) override;
    void Release(TImageView& view, QPointF pos) override;
    void CancelDrag(TImageView& view) override;
    bool Dragging() const override { return dragging_; }

private:
    void StartText(TImageView& view, TFloatPoint at);
    void Commit(std::vector<TMark> after);
    TMark NewMark() const;
    TFloatPoint Snap(TFloatPoint p) const;

    TImageEditor& editor_;
    TMarksLayer& layer_;
    TMarkToolKind kind_ = TMarkToolKind::Rectangle;
    bool dragging_ = false;
    TMarkHandle handle_ = TMarkHandle::None;  // dragging an existing mark by this part
    TFloatPoint start_;
    std::optional<TMark> original_;
    QPointer<QLineEdit> textEdit_;
    QPointer<TImageView> view_;
    TFloatPoint textAt_;
};

}  // namespace huebench
