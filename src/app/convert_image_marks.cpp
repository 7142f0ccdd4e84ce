// The Convert Image page's marking tools: their row under the toolbar (a painted button per tool,
// the pen's color, width, letter size and "Filled"), the tool keys while the view has the focus,
// and the marks laid into the pixels before they leave the editor.
#include "app/convert_image_page.h"
#include "controls/my_button.h"
#include "controls/paint_widget.h"
#include "editor/image_view.h"
#include "editor/mark_icons.h"
#include "editor/marks_layer.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace huebench {

namespace {

struct TToolEntry {
    TMarkToolKind Kind;
    const char* Name;
    const char* Hint;
    int Key;
};

const TToolEntry kTools[kMarkToolCount] = {
    {TMarkToolKind::Selection, "Button_MarkSelect", "Selection (S)", Qt::Key_S},
    {TMarkToolKind::Arrow, "Button_MarkArrow", "Arrow (A)", Qt::Key_A},
    {TMarkToolKind::Line, "Button_MarkLine", "Line (L)", Qt::Key_L},
    {TMarkToolKind::Rectangle, "Button_MarkRectangle", "Rectangle (R)", Qt::Key_R},
    {TMarkToolKind::Ellipse, "Button_MarkEllipse", "Ellipse (E)", Qt::Key_E},
    {TMarkToolKind::Pen, "Button_MarkPen", "Pen (F)", Qt::Key_F},
    {TMarkToolKind::Highlight, "Button_MarkHighlight", "Highlighter (H)", Qt::Key_H},
    {TMarkToolKind::Text, "Button_MarkText", "Text (T)", Qt::Key_T},
    {TMarkToolKind::Step, "Button_MarkStep", "Numbered step (N)", Qt::Key_N},
    {TMarkToolKind::Pixelate, "Button_MarkPixelate", "Pixelate (P)", Qt::Key_P},
    {TMarkToolKind::Blur, "Button_MarkBlur", "Blur (B)", Qt::Key_B},
};

// The pen color button's picture: the color on a dark frame.
TBitmap32 Swatch(TColor32 color)
{
    TBitmap32 b(16, 16, 0xFF303030);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            b.SetPixel(x, y, color | 0xFF000000u);
    b.DrawMode = TDrawMode::dmBlend;
    return b;
}

}  // namespace

void TConvertImagePage::BuildMarksRow()
{
    letters_ = std::make_unique<TQtTextRasterizer>();
    editor_.SetLetters(letters_.get());
    marksLayer_ = std::make_unique<TMarksLayer>(&editor_.Document(), letters_.get());
    markTool_ = std::make_unique<TMarkTool>(editor_, *marksLayer_);
    view_->SetMarksLayer(marksLayer_.get());
    view_->installEventFilter(this);
    // A new image or undo can take the selected mark away.
    connect(&editor_, &TImageEditor::StateChanged, this, [this] {
        markTool_->Select(markTool_->Selected());
        // Nothing to mark without an image (and no Tab stops there).
        Panel_Marks->setEnabled(!editor_.Empty());
    });

    Panel_Marks = new QWidget(this);
    Panel_Marks->setObjectName(QStringLiteral("Panel_Marks"));
    Panel_Marks->setFixedHeight(32);
    auto* row = new QHBoxLayout(Panel_Marks);
    row->setContentsMargins(10, 0, 10, 6);
    row->setSpacing(0);
    using S = TMyButtonState;
    for (int i = 0; i < kMarkToolCount; ++i) {
        const TToolEntry& t = kTools[i];
        auto* button = new TMyButton(Panel_Marks);
        button->setObjectName(QString::fromLatin1(t.Name));
        button->SetCaption(QString());
        button->SetHint(QString::fromUtf8(t.Hint));
        TBitmap32 icon = MarkToolIcon(t.Kind, 16, letters_.get());
        icon.DrawMode = TDrawMode::dmBlend;
        button->SetIcon(icon);
        TMyButtonStates state = TMyButtonStates(S::bsGrouped);
        if (i == 0)
            state = TMyButtonStates(state | TMyButtonStates(S::bsFirst));
        if (i == kMarkToolCount - 1)
            state = TMyButtonStates(state | TMyButtonStates(S::bsLast));
        button->SetState(state);
        button->setFixedSize(i == kMarkToolCount - 1 ? 30 : 29, 26);
        const TMarkToolKind kind = t.Kind;
        button->OnClick = [this, kind](QObject*) { SelectMarkTool(kind); };
        row->addWidget(button);
        markButtons_.push_back(button);
    }
    row->addSpacing(6);

    Button_MarkColor = new TMyButton(Panel_Marks);
    Button_MarkColor->setObjectName(QStringLiteral("Button_MarkColor"));
    Button_MarkColor->SetCaption(QString());
    Button_MarkColor->SetHint(QStringLiteral("Pen color"));
    Button_MarkColor->setFixedSize(30, 26);
    Button_MarkColor->OnClick = [this](QObject*) {
        // The Select Color page's color and its recent colors first, then plain colors that stand
        // out on screenshots; each color once.
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("Menu_MarkColor"));
        std::vector<TColor32> colors;
        const auto add = [&colors](TColor32 c) {
            c |= 0xFF000000u;
            if (std::find(colors.begin(), colors.end(), c) == colors.end())
                colors.push_back(c);
        };
        if (host_) {
            add(host_->EditedColor());
            for (TColor32 c : host_->RecentColors())
                add(c);
        }
        for (TColor32 c : {0xFFE0245Eu, 0xFFFF0000u, 0xFFFF8C00u, 0xFFFFD400u, 0xFF1FA83Cu, 0xFF1E6FE0u,
                           0xFF000000u, 0xFFFFFFFFu})
            add(c);
        for (TColor32 c : colors) {
            QAction* a = menu.addAction(QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
            TBitmap32 swatch = Swatch(c);
            a->setIcon(QPixmap::fromImage(BufferImage(swatch).copy()));
            connect(a, &QAction::triggered, this, [this, c] {
                penColorChosen_ = true;
                SetPenColor(c);
            });
        }
        menu.exec(Button_MarkColor->mapToGlobal(QPoint(0, Button_MarkColor->height())));
    };
    row->addWidget(Button_MarkColor);
    row->addSpacing(8);

    // Hints name the two number boxes (no room for captions beside eleven tools).
    SpinEdit_MarkWidth = new QSpinBox(Panel_Marks);
    SpinEdit_MarkWidth->setObjectName(QStringLiteral("SpinEdit_MarkWidth"));
    SpinEdit_MarkWidth->setRange(1, 40);
    SpinEdit_MarkWidth->setValue(int(kDefaultMarkWidth));
    SpinEdit_MarkWidth->setToolTip(QStringLiteral("Line width"));
    SpinEdit_MarkWidth->setFixedWidth(46);
    row->addWidget(SpinEdit_MarkWidth);
    row->addSpacing(4);
    SpinEdit_MarkSize = new QSpinBox(Panel_Marks);
    SpinEdit_MarkSize->setObjectName(QStringLiteral("SpinEdit_MarkSize"));
    SpinEdit_MarkSize->setRange(6, 200);
    SpinEdit_MarkSize->setValue(int(kDefaultFontSize));
    SpinEdit_MarkSize->setToolTip(QStringLiteral("Text and step size"));
    SpinEdit_MarkSize->setFixedWidth(46);
    row->addWidget(SpinEdit_MarkSize);
    row->addSpacing(4);
    // Pixelate's cell and blur's radius, in image pixels; below 4 a blur would not hide text.
    SpinEdit_MarkCell = new QSpinBox(Panel_Marks);
    SpinEdit_MarkCell->setObjectName(QStringLiteral("SpinEdit_MarkCell"));
    SpinEdit_MarkCell->setRange(4, 100);
    SpinEdit_MarkCell->setValue(kDefaultMarkCell);
    SpinEdit_MarkCell->setToolTip(QStringLiteral("Pixelate cell and blur radius"));
    SpinEdit_MarkCell->setFixedWidth(46);
    row->addWidget(SpinEdit_MarkCell);
    row->addSpacing(6);
    CheckBox_MarkFilled = new QCheckBox(QStringLiteral("Filled"), Panel_Marks);
    CheckBox_MarkFilled->setObjectName(QStringLiteral("CheckBox_MarkFilled"));
    row->addWidget(CheckBox_MarkFilled);
    row->addStretch(1);
    connect(SpinEdit_MarkWidth, &QSpinBox::valueChanged, this, [this] { PenChanged(); });
    connect(SpinEdit_MarkSize, &QSpinBox::valueChanged, this, [this] { PenChanged(); });
    connect(SpinEdit_MarkCell, &QSpinBox::valueChanged, this, [this] { PenChanged(); });
    connect(CheckBox_MarkFilled, &QCheckBox::toggled, this, [this] { PenChanged(); });

    // Under the toolbar.
    layout_->insertWidget(layout_->indexOf(Panel_Buttons) + 1, Panel_Marks);
    Panel_Marks->setEnabled(false);
    SetPenColor(markTool_->Pen.Color);
    SelectMarkTool(TMarkToolKind::Selection);
}

void TConvertImagePage::SelectMarkTool(TMarkToolKind kind)
{
    markToolKind_ = kind;
    markTool_->CommitText();
    if (kind == TMarkToolKind::Selection) {
        markTool_->Select(-1);
        view_->SetTool(nullptr);
    } else {
        // Until the user picks a pen color, marks take the Select Color page's color.
        if (!penColorChosen_ && host_) {
            markTool_->Pen.Color = host_->EditedColor() | 0xFF000000u;
            Button_MarkColor->SetIcon(Swatch(markTool_->Pen.Color));
        }
        markTool_->SetKind(kind);
        view_->SetTool(markTool_.get());
    }
    for (int i = 0; i < int(markButtons_.size()); ++i) {
        TMyButtonStates state = TMyButtonStates(markButtons_[i]->State() & ~TMyButtonStates(TMyButtonState::bsDown));
        if (kTools[i].Kind == kind)
            state = TMyButtonStates(state | TMyButtonStates(TMyButtonState::bsDown));
        markButtons_[i]->SetState(state);
    }
}

void TConvertImagePage::SetPenColor(TColor32 color)
{
    markTool_->Pen.Color = color | 0xFF000000u;
    Button_MarkColor->SetIcon(Swatch(markTool_->Pen.Color));
    markTool_->ApplyPenToSelected();
}

void TConvertImagePage::PenChanged()
{
    markTool_->Pen.Width = SpinEdit_MarkWidth->value();
    markTool_->Pen.FontSize = SpinEdit_MarkSize->value();
    markTool_->Pen.Cell = SpinEdit_MarkCell->value();
    markTool_->Pen.Filled = CheckBox_MarkFilled->isChecked();
    markTool_->ApplyPenToSelected();
}

bool TConvertImagePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Delete)
        return markTool_->DeleteSelected();
    for (const TToolEntry& t : kTools) {
        if (key->key() == t.Key) {
            SelectMarkTool(t.Kind);
            return true;
        }
    }
    return false;
}

}  // namespace huebench
