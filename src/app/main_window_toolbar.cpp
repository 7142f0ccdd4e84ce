// The Convert Image page: its toolbar, the empty-page placeholder, page switching and the timers.
#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/edit_page_widgets.h"
#include "app/main_window.h"
#include "app/resource_strings.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "resources/embedded_images.h"

namespace huebench {

namespace {

// The lowest byte is red and the third byte blue, the reverse of the usual RRGGBB notation:
// 0x112233 gives red 0x33, green 0x22, blue 0x11. The grays used in this file read the same either
// way, but a picked color does not.
QColor FromBgr(BgrColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace

// ---- placeholder ----

TEmptyPageBox::TEmptyPageBox(QWidget* parent) : QWidget(parent) {}

// Only stores the picture and schedules a repaint. A null picture is allowed: paintEvent then
// draws the text alone.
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
        // The size is taken in logical pixels because width() and height() are logical too; with
        // raw pixels, a picture made for a high-density screen would sit off center. The 24 pixels
        // up and the text's 19 down keep the two apart: in a box 400 high, a picture 100 high
        // starts at (400 - 100) / 2 - 24 = 126.
        const QSize size = picture_.deviceIndependentSize().toSize();
        p.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2 - 24, picture_);
    }
    QFont font = p.font();
    font.setItalic(true);
    font.setPixelSize(20);
    p.setFont(font);
    // Light text one pixel lower first, then the dark text over it.
    p.setPen(FromBgr(0xBBBBBB));
    p.drawText(rect().translated(0, 20), Qt::AlignCenter, text_);
    p.setPen(FromBgr(0x444444));
    p.drawText(rect().translated(0, 19), Qt::AlignCenter, text_);
}

void TEmptyPageBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // OnDblClick is tested first because the box can exist before a handler is assigned;
    // CreateEditImagePage assigns it after construction.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

TPickPreview::TPickPreview(QWidget* parent) : QWidget(parent)
{
    // The swatch is drawn from x = 0, so the extra Spacing stays empty on its right and parts it
    // from the zoom buttons. The height of 26 matches the toolbar buttons.
    setFixedSize(ShapeWidth + Spacing, 26);
}

void TPickPreview::SetColor(BgrColor color)
{
    // During a pick this is called for each pointer move that yields a pixel, so an unchanged
    // color costs no repaint.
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
    // A one-pixel pen draws a rectangle one pixel wider and higher than its QRect; taking one off
    // each keeps the border on the outermost pixels of the fill.
    p.drawRect(shape.adjusted(0, 0, -1, -1));
}

// ---- page layout ----

void TForm_Main::CreateEditImagePage()
{
    auto* layout = new QVBoxLayout(Page_EditImage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_Buttons = new QWidget(Page_EditImage);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    // 38 is the 26 of the buttons plus the 6 above and 6 below set as margins on the row; change
    // these together.
    Panel_Buttons->setFixedHeight(38);
    auto* row = new QHBoxLayout(Panel_Buttons);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);
    layout->addWidget(Panel_Buttons);

    Panel_ImageBound = new QFrame(Page_EditImage);
    Panel_ImageBound->setObjectName(QStringLiteral("Panel_ImageBound"));
    Panel_ImageBound->setFixedHeight(1);
    // A plain child widget does not paint its palette's Window color unless this is on; without it
    // the separator line would not get its gray.
    Panel_ImageBound->setAutoFillBackground(true);
    QPalette pal = Panel_ImageBound->palette();
    pal.setColor(QPalette::Window, FromBgr(0x8C8C8C));
    Panel_ImageBound->setPalette(pal);
    layout->addWidget(Panel_ImageBound);

    PaintBox_ImgEmpty = new TEmptyPageBox(Page_EditImage);
    PaintBox_ImgEmpty->setObjectName(QStringLiteral("PaintBox_ImgEmpty"));
    PaintBox_ImgEmpty->SetText(
        ResourceString("main.str_openimage", "Click \u201COpen\u201D on the toolbar or drop image here"));
    PaintBox_ImgEmpty->OnDblClick = [this] { PaintBox_ImgEmptyDblClick(); };
    // The stretch of 1 hands all height left over by the fixed toolbar and separator line to the
    // placeholder.
    layout->addWidget(PaintBox_ImgEmpty, 1);
}

// Fills the row that CreateEditImagePage put into Panel_Buttons, so that method must run first.
// Each table entry becomes one button, in table order: left group, stretch, pick preview, right
// group.
void TForm_Main::BuildToolbar()
{
    using S = TMyButtonState;
    struct TToolButton {
        // Address of the form's own pointer member, through which make hands back the new button.
        // Later code such as EnableImageButtons relies on these members being set.
        TMyButton** Button;
        const char* Name;
        int Width;
        bool Gap;
        TMyButtonStates State;
        const char* HintResource;
        const char* Hint;
        const char* Icon;
        void (TForm_Main::*Click)();
    };
    // The states tell a button its place in a joined group. In both tables the last button of a
    // group is 30 wide and the others 29; Close stands alone with state 0.
    const TMyButtonStates first = S::bsGrouped | S::bsFirst;
    const TMyButtonStates last = S::bsGrouped | S::bsLast;
    const TMyButtonStates middle = TMyButtonStates(S::bsGrouped);
    const TToolButton left[] = {
        {&Button_Open, "Button_Open", 29, false, first, "main.button_open", "Open... (Ctrl+O)", "button-open",
         &TForm_Main::OpenImage},
        {&Button_Save, "Button_Save", 30, false, last, "main.button_save", "Save As... (Ctrl+S)", "button-save",
         &TForm_Main::SaveImageAs},
        {&Button_Copy, "Button_Copy", 29, true, first, "main.button_copy", "Copy (Ctrl+C)", "button-copy",
         &TForm_Main::CopyImage},
        {&Button_Paste, "Button_Paste", 30, false, last, "main.button_paste", "Paste (Ctrl+V)", "button-paste",
         &TForm_Main::PasteImage},
        {&Button_Crop, "Button_Crop", 29, true, first, "main.button_crop", "Trim / Crop", "button-crop",
         &TForm_Main::CropOrTrim},
        {&Button_Resize, "Button_Resize", 30, false, last, "main.button_resize", "Resize", "button-resize",
         &TForm_Main::ResizeImage},
        {&Button_Rotate, "Button_Rotate", 29, true, first, "main.button_rotate", "Rotate", "button-rotate",
         &TForm_Main::RotateImage},
        {&Button_FlipHorz, "Button_FlipHorz", 29, false, middle, "main.button_fliphorz", "Flip Horizontally",
         "button-flip-horz", &TForm_Main::FlipImageHorz},
        {&Button_FlipVert, "Button_FlipVert", 30, false, last, "main.button_flipvert", "Flip Vertically",
         "button-flip-vert", &TForm_Main::FlipImageVert},
        {&Button_Close, "Button_Close", 30, true, 0, "main.button_close", "Close", "button-close-image",
         &TForm_Main::CloseImage},
    };
    const TToolButton right[] = {
        {&Button_ZoomIn, "Button_ZoomIn", 29, false, first, "main.button_zoomin", "Zoom In (Num +)",
         "button-zoom-in", &TForm_Main::ZoomIn},
        {&Button_ZoomOut, "Button_ZoomOut", 29, false, middle, "main.button_zoomout", "Zoom Out (Num -)",
         "button-zoom-out", &TForm_Main::ZoomOut},
        {&Button_ActualSize, "Button_ActualSize", 29, false, middle, "main.button_actualsize",
         "Actual Size (Num /)", "button-actual-size", &TForm_Main::ActualSize},
        {&Button_BestFit, "Button_BestFit", 30, false, last, "main.button_bestfit", "Best Fit (Num *)",
         "button-best-fit", &TForm_Main::BestFit},
    };

    // The cast is unchecked and holds only because CreateEditImagePage gave the panel a
    // QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(Panel_Buttons->layout());
    const auto make = [this, row](const TToolButton& b) {
        if (b.Gap)
            row->addSpacing(6);
        auto* button = new TMyButton(Panel_Buttons);
        button->setObjectName(QString::fromLatin1(b.Name));
        button->SetCaption(QString());
        button->SetHint(ResourceString(b.HintResource, b.Hint));
        TBitmap32 icon;
        icon.DrawMode = TDrawMode::dmBlend;
        LoadResourcePng(icon, b.Icon);
        button->SetIcon(icon);
        button->SetState(b.State);
        button->setFixedSize(b.Width, 26);
        // The member pointer is copied because b refers to a table local to BuildToolbar, which is
        // gone by the time the button is clicked.
        const auto click = b.Click;
        button->OnClick = [this, click](QObject*) { (this->*click)(); };
        // Buttons start disabled; Open is enabled below, and those that need an image wait for
        // EnableImageButtons.
        button->setEnabled(false);
        row->addWidget(button);
        *b.Button = button;
    };
    for (const TToolButton& b : left)
        make(b);
    row->addStretch(1);
    PickPreview = new TPickPreview(Panel_Buttons);
    PickPreview->setObjectName(QStringLiteral("PickPreview"));
    // A hidden widget takes no room in the layout. ShowPickedColor shows it during a pick, and the
    // end of the pick hides it again.
    PickPreview->hide();
    row->addWidget(PickPreview);
    for (const TToolButton& b : right)
        make(b);
    Button_Open->setEnabled(true);

    // In addition to OnClick, these two pass on press and release, which start and stop
    // Timer_Zoom.
    for (TMyButton* zoom : {Button_ZoomIn, Button_ZoomOut}) {
        zoom->OnMouseDown = [this](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            ZoomButtonMouseDown(sender, button);
        };
        zoom->OnMouseUp = [this](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            ZoomButtonMouseUp(sender, button);
        };
    }
}

// Open and Paste are not in the list, so their state does not follow whether there is an image.
void TForm_Main::EnableImageButtons(bool Enabled)
{
    for (TMyButton* b : {Button_Save, Button_Copy, Button_Crop, Button_Resize, Button_Rotate, Button_FlipHorz,
                         Button_FlipVert, Button_Close, Button_ZoomIn, Button_ZoomOut, Button_ActualSize,
                         Button_BestFit})
        b->setEnabled(Enabled);
}

void TForm_Main::PaintBox_ImgEmptyDblClick()
{
    OpenImage();
}

// ---- page switching ----

void TForm_Main::TabStripChange(QObject*)
{
    const int active = TabStrip->ActiveTabIndex();
    // The language list is filled on the first visit to the Settings tab (index 2) and not again
    // once it has entries.
    if (active == 2 && ComboBox_Language->count() == 0)
        FillLanguageList();
    // Must come before the lookup below: an index of -1 cast to size_t would become a huge
    // position.
    if (active < 0 || active >= TabStrip->TabCount())
        return;
    // The page is found by its pointer, not by the tab's index, so the order of pages in Notebook
    // need not match the tabs. Without a match the current page stays.
    QObject* page = TabStrip->Tabs()[std::size_t(active)].Object;
    for (int i = 0; i < Notebook->count(); ++i) {
        if (Notebook->widget(i) == page) {
            Notebook->setCurrentIndex(i);
            break;
        }
    }
}

void TForm_Main::PickDragMove(const QPoint& globalPos)
{
    if (!frameGeometry().contains(globalPos))
        return;
    const int tab = TabStrip->TabAtCursor();
    // Each move restarts the wait, so the switch comes only once the pointer rests on a tab.
    // Moving off the tabs stops it.
    Timer_SwitchTab->stop();
    if (tab == 0 || tab == 1)
        Timer_SwitchTab->start();
}

void TForm_Main::PickDragEnd()
{
    // Button_DragMouseUp calls this first, so a pending wait cannot switch the page after the pick
    // is over.
    Timer_SwitchTab->stop();
}

void TForm_Main::Timer_SwitchTabTimer()
{
    // Stopping here gives one switch per rest, even if the timer is a repeating one. The tab is
    // looked up again because the pointer may have left it since the timer started; Settings
    // (index 2) is not reachable this way.
    Timer_SwitchTab->stop();
    const int tab = TabStrip->TabAtCursor();
    if (tab == 0 || tab == 1)
        TabStrip->SetActiveTabIndex(tab);
}

// ---- zoom buttons: press and hold ----

void TForm_Main::ZoomButtonMouseDown(QObject* Sender, Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton)
        return;
    Timer_Zoom->setInterval(300);
    // Set before the timer starts, so a tick finds the pressed button. The cast yields null for a
    // sender that is not a TMyButton.
    ZoomTimerButton = qobject_cast<TMyButton*>(Sender);
    Timer_Zoom->start();
}

void TForm_Main::ZoomButtonMouseUp(QObject*, Qt::MouseButton Button)
{
    // Releasing another button while the left one is held leaves the timer running.
    if (Button == Qt::LeftButton)
        Timer_Zoom->stop();
}

void TForm_Main::Timer_ZoomTimer()
{
    // The repeated zoom steps come with the image view.
}

}  // namespace huebench
