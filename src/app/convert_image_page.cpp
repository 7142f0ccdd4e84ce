// The Convert Image page: its toolbar, the empty-page placeholder and the zoom buttons' press and hold.
#include "app/convert_image_page.h"
#include "settings/qt/settings_model.h"

#include "app/edit_page_widgets.h"
#include "app/resource_strings.h"
#include "codecs/formats.h"
#include "editor/image_view.h"
#include "controls/my_button.h"
#include "resources/embedded_images.h"
#include "settings/settings_keys.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace huebench {

namespace {

QColor FromBgr(BgrColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace

// ---- placeholder ----

TEmptyPageBox::TEmptyPageBox(QWidget* parent) : QWidget(parent) {}

void TEmptyPageBox::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void TEmptyPageBox::SetText(const QString& text)
{
    text_ = text;
    update();
}

void TEmptyPageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FromBgr(0x999999));
    if (!picture_.isNull()) {
        const QSize size = picture_.deviceIndependentSize().toSize();
        p.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2 - 24, picture_);
    }
    p.setFont(TextFont());
    // Light text one pixel lower first, then the dark text over it.
    p.setPen(FromBgr(0xBBBBBB));
    p.drawText(TextRect().translated(0, 1), TextFlags, text_);
    p.setPen(FromBgr(0x444444));
    p.drawText(TextRect(), TextFlags, text_);
}

QFont TEmptyPageBox::TextFont() const
{
    QFont f = font();
    f.setItalic(true);
    f.setPixelSize(20);
    return f;
}

QRect TEmptyPageBox::TextRect() const
{
    return rect().adjusted(16, 0, -16, 0).translated(0, 19);
}

void TEmptyPageBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

TPickPreview::TPickPreview(QWidget* parent) : QWidget(parent)
{
    setFixedSize(ShapeWidth + Spacing, 26);
}

void TPickPreview::SetColor(BgrColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TPickPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect shape(0, Spacing, ShapeWidth, height() - 2 * Spacing);
    p.fillRect(shape, FromBgr(color_));
    p.setPen(Qt::black);
    p.drawRect(shape.adjusted(0, 0, -1, -1));
}

// ---- the page ----

TConvertImagePage::TConvertImagePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Page_EditImage"));
    timer_Zoom_ = new QTimer(this);
    timer_Zoom_->setObjectName(QStringLiteral("Timer_Zoom"));
    timer_Zoom_->setInterval(300);
    connect(timer_Zoom_, &QTimer::timeout, this, &TConvertImagePage::Timer_ZoomTimer);
    // A new image is shown before the commands hear of it (the trace's order).
    connect(&editor_, &TImageEditor::ImageReplaced, this, &TConvertImagePage::PresentNewImage);
    connect(&editor_, &TImageEditor::ImageClosed, this, &TConvertImagePage::ImageClosed);
    commands_ = new TImageCommands(editor_, *this, this);
    commands_->setObjectName(QStringLiteral("ImageCommands"));
    connect(commands_, &TImageCommands::HistoryChanged, this, [this] { TraceEditor("history"); });
    connect(commands_->Action(TImageCommand::Copy), &QAction::triggered, this, &TConvertImagePage::CopyImage);
    connect(commands_->Action(TImageCommand::Paste), &QAction::triggered, this, &TConvertImagePage::PasteImage);
    CreateControls();
    CreateImageView();
    BuildToolbar();
    BuildMarksRow();
}

void TConvertImagePage::CreateControls()
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    Panel_Buttons = new QWidget(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    Panel_Buttons->setFixedHeight(38);
    auto* row = new QHBoxLayout(Panel_Buttons);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);
    layout_->addWidget(Panel_Buttons);

    Panel_ImageBound = new QFrame(this);
    Panel_ImageBound->setObjectName(QStringLiteral("Panel_ImageBound"));
    Panel_ImageBound->setFixedHeight(1);
    Panel_ImageBound->setAutoFillBackground(true);
    QPalette pal = Panel_ImageBound->palette();
    pal.setColor(QPalette::Window, FromBgr(0x8C8C8C));
    Panel_ImageBound->setPalette(pal);
    layout_->addWidget(Panel_ImageBound);

    PaintBox_ImgEmpty = new TEmptyPageBox(this);
    PaintBox_ImgEmpty->setObjectName(QStringLiteral("PaintBox_ImgEmpty"));
    PaintBox_ImgEmpty->SetText(ResourceString("main.str_openimage"));
    emptyPagePicture_ = QPixmap::fromImage(LoadResourceImage("folder-large"));
    PaintBox_ImgEmpty->SetPicture(emptyPagePicture_);
    connect(PaintBox_ImgEmpty, &TEmptyPageBox::DoubleClicked, this, &TConvertImagePage::PaintBox_ImgEmptyDblClick);
    layout_->addWidget(PaintBox_ImgEmpty, 1);
}

void TConvertImagePage::ApplyLanguage()
{
    PaintBox_ImgEmpty->SetText(ResourceString("main.str_openimage"));
    openDialogFilter_ = QString::fromStdString(
        huebench::OpenDialogFilter(ResourceString("main.str_allimages").toStdString()));
}

namespace {

struct TToolButton {
    TImageCommand Command;
    const char* Name;
    int Width;
    bool Gap;  // a gap before the button: it starts a group
    TMyButtonStates State;
    const char* Hint;
    const char* Icon;
};

constexpr TMyButtonStates kFirst = TMyButtonState::bsGrouped | TMyButtonState::bsFirst;
constexpr TMyButtonStates kLast = TMyButtonState::bsGrouped | TMyButtonState::bsLast;
constexpr TMyButtonStates kMiddle = TMyButtonStates(TMyButtonState::bsGrouped);

// Left of the pick preview, in groups.
constexpr TToolButton kEditButtons[] = {
    {TImageCommand::Open, "Button_Open", 29, false, kFirst, "Open... (Ctrl+O)", "button-open"},
    {TImageCommand::Save, "Button_Save", 30, false, kLast, "Save As... (Ctrl+S)", "button-save"},
    {TImageCommand::Copy, "Button_Copy", 29, true, kFirst, "Copy (Ctrl+C)", "button-copy"},
    {TImageCommand::Paste, "Button_Paste", 30, false, kLast, "Paste (Ctrl+V)", "button-paste"},
    {TImageCommand::Crop, "Button_Crop", 29, true, kFirst, "Trim / Crop", "button-crop"},
    {TImageCommand::Resize, "Button_Resize", 30, false, kLast, "Resize", "button-resize"},
    {TImageCommand::Rotate, "Button_Rotate", 29, true, kFirst, "Rotate", "button-rotate"},
    {TImageCommand::FlipHorz, "Button_FlipHorz", 29, false, kMiddle, "Flip Horizontally", "button-flip-horz"},
    {TImageCommand::FlipVert, "Button_FlipVert", 30, false, kLast, "Flip Vertically", "button-flip-vert"},
    {TImageCommand::Close, "Button_Close", 30, true, 0, "Close", "button-close-image"},
};
// Right of it: the zoom group.
constexpr TToolButton kZoomButtons[] = {
    {TImageCommand::ZoomIn, "Button_ZoomIn", 29, false, kFirst, "Zoom In (Num +)", "button-zoom-in"},
    {TImageCommand::ZoomOut, "Button_ZoomOut", 29, false, kMiddle, "Zoom Out (Num -)", "button-zoom-out"},
    {TImageCommand::ActualSize, "Button_ActualSize", 29, false, kMiddle, "Actual Size (Num /)",
     "button-actual-size"},
    {TImageCommand::BestFit, "Button_BestFit", 30, false, kLast, "Best Fit (Num *)", "button-best-fit"},
};

// The button's look: its name, hint, icon, place in its group and size.
TMyButton* MakeToolButton(QWidget* panel, const TToolButton& b)
{
    auto* button = new TMyButton(panel);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->SetCaption(QString());
    button->SetHint(QString::fromUtf8(b.Hint));
    TBitmap32 icon;
    icon.DrawMode = TDrawMode::dmBlend;
    LoadResourcePng(icon, b.Icon);
    button->SetIcon(icon);
    button->SetState(b.State);
    button->setFixedSize(b.Width, 26);
    return button;
}

}  // namespace

void TConvertImagePage::BuildToolbar()
{
    auto* row = static_cast<QHBoxLayout*>(Panel_Buttons->layout());
    const auto add = [this, row](const TToolButton& b) {
        if (b.Gap)
            row->addSpacing(6);
        TMyButton* button = MakeToolButton(Panel_Buttons, b);
        BindToolButton(button, b.Command);
        row->addWidget(button);
        return button;
    };
    for (const TToolButton& b : kEditButtons)
        add(b);
    row->addStretch(1);
    pickPreview_ = new TPickPreview(Panel_Buttons);
    pickPreview_->setObjectName(QStringLiteral("PickPreview"));
    pickPreview_->hide();
    row->addWidget(pickPreview_);
    Button_ZoomIn = add(kZoomButtons[0]);
    Button_ZoomOut = add(kZoomButtons[1]);
    add(kZoomButtons[2]);
    Button_BestFit = add(kZoomButtons[3]);

    for (TMyButton* zoom : {Button_ZoomIn, Button_ZoomOut}) {
        zoom->OnMouseDown = [this](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            ZoomButtonMouseDown(sender, button);
        };
        zoom->OnMouseUp = [this](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            ZoomButtonMouseUp(sender, button);
        };
    }
}

void TConvertImagePage::BindToolButton(TMyButton* button, TImageCommand command)
{
    QAction* action = commands_->Action(command);
    if (command == TImageCommand::ZoomIn || command == TImageCommand::ZoomOut)
        button->OnClick = [this, command](QObject*) { ZoomButtonClick(command); };
    else
        button->OnClick = [action](QObject*) { action->trigger(); };
    // The button is enabled exactly while its action is.
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

void TConvertImagePage::LoadSettings(TSettingsModel& settings)
{
    settings_ = &settings;
    commands_->LoadSettings(settings.Store());
}

TMyButton* TConvertImagePage::ZoomTimerButton() const
{
    return zoomTimerButton_;
}

void TConvertImagePage::ShowImageView(bool shown)
{
    view_->setVisible(shown);
    PaintBox_ImgEmpty->setVisible(!shown);
}

void TConvertImagePage::PaintBox_ImgEmptyDblClick()
{
    // Opens an image exactly as the Open button does.
    commands_->Action(TImageCommand::Open)->trigger();
}

// ---- zoom buttons: press and hold ----

void TConvertImagePage::ZoomButtonMouseDown(QObject* Sender, Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton)
        return;
    timer_Zoom_->setInterval(300);
    zoomTimerButton_ = qobject_cast<TMyButton*>(Sender);
    // A press released off its button made no click to clear the flag; a new press starts afresh.
    zoomRepeated_ = false;
    timer_Zoom_->start();
}

void TConvertImagePage::ZoomButtonMouseUp(QObject*, Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        timer_Zoom_->stop();
}

}  // namespace huebench
