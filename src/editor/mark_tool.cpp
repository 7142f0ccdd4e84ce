/*
 * Turns left-button drags into new marks and lets existing ones be moved or resized. During a drag
 * the working copy lives in the layer's Draft and the document stays as it was; Release puts the
 * result into a new list of marks and pushes that as one step of the history. Press chooses
 * between the two uses: original_ holds the mark being edited and is empty for a new one, and Move
 * and Release go by it. Typed text takes another way, through a line edit that CommitText turns
 * into a mark.
 */
#include "editor/mark_tool.h"

#include "editor/image_editor.h"
#include "editor/mark_steps.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <functional>

namespace huebench {

namespace {

// The line edit of a text being typed; Escape gives it up.
class TMarkTextEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> Cancelled;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape stops here and isn't passed on to the base class.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && Cancelled) {
            Cancelled();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

TMarkKind MarkKindOf(TMarkToolKind tool)
{
    switch (tool) {
    case TMarkToolKind::Arrow:
        return TMarkKind::Arrow;
    case TMarkToolKind::Line:
        return TMarkKind::Line;
    case TMarkToolKind::Ellipse:
        return TMarkKind::Ellipse;
    case TMarkToolKind::Pen:
        return TMarkKind::Pen;
    case TMarkToolKind::Highlight:
        return TMarkKind::Highlight;
    case TMarkToolKind::Text:
        return TMarkKind::Text;
    case TMarkToolKind::Step:
        return TMarkKind::Step;
    case TMarkToolKind::Pixelate:
        return TMarkKind::Pixelate;
    case TMarkToolKind::Blur:
        return TMarkKind::Blur;
    // The selection has no mark of its own and shares the rectangle's kind, so callers have to
    // tell it apart by the tool.
    case TMarkToolKind::Selection:
    case TMarkToolKind::Rectangle:
        break;
    }
    return TMarkKind::Rectangle;
}

TMarkTool::TMarkTool(TImageEditor& editor, TMarksLayer& layer) : editor_(editor), layer_(layer)
{
    // Lets the editor turn a text still being typed into a mark. It captures this, so the
    // destructor takes it back.
    editor_.FinishMarks = [this] { CommitText(); };
}

TMarkTool::~TMarkTool()
{
    editor_.FinishMarks = nullptr;
    delete textEdit_.data();
}

void TMarkTool::SetKind(TMarkToolKind kind)
{
    CommitText();
    kind_ = kind;
}

int TMarkTool::NextStepNumber() const
{
    // Gaps aren't filled: with 1 and 3 left the next is 4, and without any step marks it is 1.
    int highest = 0;
    for (const TMark& m : editor_.Document().Marks())
        if (m.Kind == TMarkKind::Step)
            highest = std::max(highest, m.Number);
    return highest + 1;
}

void TMarkTool::Select(int index)
{
    const int count = int(editor_.Document().Marks().size());
    // Any index outside the list becomes -1, which stands for no selection.
    layer_.Selected = index >= 0 && index < count ? index : -1;
    if (view_)
        view_->update();
}

void TMarkTool::Commit(std::vector<TMark> after)
{
    // Callers read Marks() right afterwards to select the new mark, so Push has to have run the
    // step by the time it returns.
    editor_.Push(std::make_unique<TMarksStep>(editor_.Document().Marks(), std::move(after)));
}

bool TMarkTool::DeleteSelected()
{
    const std::vector<TMark>& marks = editor_.Document().Marks();
    const int i = layer_.Selected;
    if (i < 0 || i >= int(marks.size()))
        return false;
    std::vector<TMark> after = marks;
    after.erase(after.begin() + i);
    // Left alone, the index would point at the following mark once this one is gone.
    Select(-1);
    Commit(std::move(after));
    return true;
}

void TMarkTool::ApplyPenToSelected()
{
    const std::vector<TMark>& marks = editor_.Document().Marks();
    const int i = layer_.Selected;
    if (i < 0 || i >= int(marks.size()))
        return;
    TMark m = marks[std::size_t(i)];
    m.Color = Pen.Color;
    m.Width = Pen.Width;
    m.FontSize = Pen.FontSize;
    // Only settings that suit the mark's kind are taken over, so a change to another one doesn't
    // count as a change of this mark.
    if (m.Kind == TMarkKind::Rectangle || m.Kind == TMarkKind::Ellipse)
        m.Filled = Pen.Filled;
    if (m.Kind == TMarkKind::Text)
        m.TextBox = Pen.TextBox;
    if (m.Kind == TMarkKind::Pixelate || m.Kind == TMarkKind::Blur)
        m.Cell = Pen.Cell;
    // Without a difference no step goes into the history.
    if (m == marks[std::size_t(i)])
        return;
    std::vector<TMark> after = marks;
    after[std::size_t(i)] = m;
    Commit(std::move(after));
}

TMark TMarkTool::NewMark() const
{
    TMark m;
    m.Kind = MarkKindOf(kind_);
    m.Color = Pen.Color;
    m.Width = Pen.Width;
    m.FontSize = Pen.FontSize;
    m.Filled = Pen.Filled;
    m.TextBox = Pen.TextBox;
    m.Cell = Pen.Cell;
    return m;
}

// Boxes on whole pixels; lines through pixel centres, so odd widths stay crisp.
TFloatPoint TMarkTool::Snap(TFloatPoint p) const
{
    // For (10.6, 4.2) a box gets (11, 4) and a line (10.5, 4.5).
    const TMarkKind k = MarkKindOf(kind_);
    if (IsRectMark(k) || k == TMarkKind::Text)
        return {std::round(p.X), std::round(p.Y)};
    if (IsLineMark(k) || k == TMarkKind::Step)
        return {std::floor(p.X) + 0.5, std::floor(p.Y) + 0.5};
    return p;
}

void TMarkTool::Press(TImageView& view, QPointF pos, TCustomLayer*)
{
    view_ = &view;
    // This may add a mark, so it has to come before the list is read below.
    CommitText();
    const TImageDocument& doc = editor_.Document();
    if (doc.Empty())
        return;
    const TFloatPoint p = view.ControlToImage(pos);
    // Five view pixels of grace, whatever the zoom.
    const TFloatPoint q = view.ControlToImage(pos + QPointF(5, 0));
    // At 200% zoom this is 2.5 image pixels, at 50% it is 10.
    const double tolerance = std::abs(q.X - p.X);
    const std::vector<TMark>& marks = doc.Marks();
    int hit = -1;
    TMarkHandle handle = TMarkHandle::None;
    // The selected mark is tried first, so its handles can be grabbed even where another mark
    // overlaps them.
    if (layer_.Selected >= 0 && layer_.Selected < int(marks.size())) {
        handle = HitMark(marks[std::size_t(layer_.Selected)], p, tolerance, layer_.Letters());
        if (handle != TMarkHandle::None)
            hit = layer_.Selected;
    }
    if (hit < 0) {
        hit = FindMarkAt(marks, p, tolerance, layer_.Letters());
        if (hit >= 0)
            handle = HitMark(marks[std::size_t(hit)], p, tolerance, layer_.Letters());
    }
    if (hit >= 0) {
        Select(hit);
        original_ = marks[std::size_t(hit)];
        handle_ = handle;
        start_ = p;
        dragging_ = true;
        // Hidden and Draft are set together here and cleared together in Release and CancelDrag.
        layer_.Hidden = hit;
        layer_.Draft = original_;
        view.update();
        return;
    }
    Select(-1);
    if (kind_ == TMarkToolKind::Text) {
        StartText(view, Snap(p));
        return;
    }
    // A step mark is finished by the press itself; no drag begins.
    if (kind_ == TMarkToolKind::Step) {
        TMark m = NewMark();
        m.Points = {Snap(p)};
        m.Number = NextStepNumber();
        std::vector<TMark> after = marks;
        after.push_back(m);
        Commit(std::move(after));
        Select(int(editor_.Document().Marks().size()) - 1);
        return;
    }
    start_ = Snap(p);
    original_.reset();
    handle_ = TMarkHandle::None;
    TMark m = NewMark();
    if (IsRectMark(m.Kind))
        m.Rect = {start_.X, start_.Y, start_.X, start_.Y};
    else
        m.Points = {start_, start_};
    // A pen starts with a single point, since Move only appends to it.
    if (m.Kind == TMarkKind::Pen)
        m.Points.resize(1);
    layer_.Draft = m;
    dragging_ = true;
    view.update();
}

void TMarkTool::Move(TImageView& view, QPointF pos)
{
    if (!dragging_ || !layer_.Draft)
        return;
    const TFloatPoint p = view.ControlToImage(pos);
    if (original_) {
        // Each move starts from the original with the whole offset from the press, so small errors
        // don't add up over a long drag.
        layer_.Draft = DragMark(*original_, handle_, {p.X - start_.X, p.Y - start_.Y});
    } else {
        TMark& m = *layer_.Draft;
        if (IsRectMark(m.Kind)) {
            m.Rect = RectFromCorners(start_, Snap(p));
        } else if (m.Kind == TMarkKind::Pen) {
            const TFloatPoint last = m.Points.back();
            // Points closer than half an image pixel are skipped, which keeps a slow stroke from
            // piling them up.
            if (std::hypot(p.X - last.X, p.Y - last.Y) >= 0.5)
                m.Points.push_back(p);
        } else if (m.Points.size() >= 2) {
            m.Points[1] = Snap(p);
        }
    }
    view.FollowPointer(pos);
    view.update();
}

void TMarkTool::Release(TImageView& view, QPointF)
{
    dragging_ = false;
    if (!layer_.Draft)
        return;
    const TMark done = *layer_.Draft;
    layer_.Draft.reset();
    layer_.Hidden = -1;
    std::vector<TMark> after = editor_.Document().Marks();
    if (original_) {
        const int i = layer_.Selected;
        // A click that changes nothing only selects the mark and leaves the history alone.
        if (!(done == *original_) && i >= 0 && i < int(after.size())) {
            after[std::size_t(i)] = done;
            Commit(std::move(after));
        }
        original_.reset();
    } else {
        // A click without a drag draws nothing (but a pen's dot).
        const bool something = IsRectMark(done.Kind) ? done.Rect.Width() >= 1 && done.Rect.Height() >= 1
                               : done.Kind == TMarkKind::Pen
                                   ? true
                                   : std::hypot(done.Points[1].X - done.Points[0].X,
                                                done.Points[1].Y - done.Points[0].Y) >= 1;
        // A box needs a pixel in both directions, so 5 x 0 is dropped; a line needs a length of
        // one.
        if (something) {
            after.push_back(done);
            Commit(std::move(after));
            Select(int(editor_.Document().Marks().size()) - 1);
        }
    }
    view.update();
}

void TMarkTool::CancelDrag(TImageView& view)
{
    // The document wasn't touched during the drag, so dropping the draft is enough.
    dragging_ = false;
    layer_.Draft.reset();
    layer_.Hidden = -1;
    original_.reset();
    view.update();
}

void TMarkTool::StartText(TImageView& view, TFloatPoint at)
{
    textAt_ = at;
    auto* edit = new TMarkTextEdit(&view);
    edit->setObjectName(QStringLiteral("Edit_MarkText"));
    edit->setFrame(false);
    QFont font = edit->font();
    const TFloatPoint o = view.ControlToImage(QPointF(0, 0)), one = view.ControlToImage(QPointF(1, 0));
    // The scale comes from mapping two neighbouring view pixels: at 200% they lie 0.5 apart in the
    // image, which gives 2. A font size of 20 is then typed at 40 pixels, with a pad of 10.
    const double viewPerImage = one.X != o.X ? 1.0 / (one.X - o.X) : 1.0;
    font.setPixelSize(std::max(8, int(std::lround(Pen.FontSize * viewPerImage))));
    edit->setFont(font);
    const double pad = std::max(Pen.FontSize, 1.0) * 0.25 * viewPerImage;
    edit->move(int(std::lround((at.X - o.X) * viewPerImage + pad)), int(std::lround((at.Y - o.Y) * viewPerImage + pad)));
    edit->resize(std::max(120, int(view.width() / 3)), edit->sizeHint().height());
    QPalette pal = edit->palette();
    // The text is typed opaque, even if the pen's colour has some transparency.
    pal.setColor(QPalette::Text, QColor::fromRgba(Pen.Color | 0xFF000000u));
    edit->setPalette(pal);
    // This fires on Return and when the focus is lost, so clicking elsewhere keeps the text.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] { CommitText(); });
    edit->Cancelled = [this] { CancelText(); };
    textEdit_ = edit;
    edit->show();
    edit->setFocus();
}

void TMarkTool::CancelText()
{
    if (!textEdit_)
        return;
    QLineEdit* edit = textEdit_;
    // Cleared before hiding: hiding takes the focus away, which can signal editingFinished, and
    // CommitText would then keep the text just given up.
    textEdit_ = nullptr;
    edit->hide();
    edit->deleteLater();
}

void TMarkTool::CommitText()
{
    if (!textEdit_)
        return;
    QLineEdit* edit = textEdit_;
    textEdit_ = nullptr;
    const QString text = edit->text();
    edit->hide();
    // The call can come from the edit's own signal, so it must not be destroyed until that has
    // returned.
    edit->deleteLater();
    if (text.isEmpty())
        return;
    // Colour and size are the pen's at this moment, not those from when typing began.
    TMark m = NewMark();
    m.Kind = TMarkKind::Text;
    m.Points = {textAt_};
    m.Text = text.toStdString();
    std::vector<TMark> after = editor_.Document().Marks();
    after.push_back(m);
    Commit(std::move(after));
    Select(int(editor_.Document().Marks().size()) - 1);
}

}  // namespace huebench
