// The Convert Image page's editor: the image view under the toolbar, the zoom commands with the
// press-and-hold timer, the switch between placeholder and view, and the ending of every new image.
#include "app/convert_image_page.h"
#include "app/resource_strings.h"
#include "controls/my_button.h"
#include "controls/screen_cursors.h"
#include "editor/image_view.h"
#include "resources/embedded_images.h"
#include "settings/qt/settings_model.h"
#include "settings/settings_keys.h"

#include <QAction>
#include <QCursor>
#include <QVBoxLayout>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace huebench {

TConvertImagePage::~TConvertImagePage()
{
    // The view listens to the document, which as a member goes before the widget's children do.
    delete view_;
    delete commands_;
}

void TConvertImagePage::CreateImageView()
{
    view_ = new TImageView(&editor_.Document(), this);
    TBitmap32 horz, vert;
    LoadResourcePng(horz, "scrollbar-horz");
    LoadResourcePng(vert, "scrollbar-vert");
    view_->SetScrollbarBitmaps(horz, vert);
    view_->hide();
    layout_->addWidget(view_, 1);
    commands_->SetView(view_);
    connect(view_, &TImageView::BestFitChanged, this, [this](bool on) { ShowBestFitPressed(on); });
    connect(view_, &TImageView::DragEnded, this, [this] { TraceEditor("released"); });
}

void TConvertImagePage::SetCursors(const TScreenCursors& cursors)
{
    view_->SetCursors(cursors.Cursor(crCross), cursors.Cursor(crDrag1), cursors.Cursor(crDrag2));
}

void TConvertImagePage::ShowBestFitPressed(bool pressed)
{
    const TMyButtonStates down = TMyButtonStates(TMyButtonState::bsDown);
    const TMyButtonStates state = Button_BestFit->State();
    Button_BestFit->SetState(pressed ? TMyButtonStates(state | down) : TMyButtonStates(state & ~down));
}

// ---- zoom ----

void TConvertImagePage::ZoomButtonClick(TImageCommand command)
{
    if (zoomRepeated_) {
        zoomRepeated_ = false;
        return;
    }
    commands_->Action(command)->trigger();
}

void TConvertImagePage::Timer_ZoomTimer()
{
    TMyButton* button = zoomTimerButton_;
    if (button && button->rect().contains(button->mapFromGlobal(QCursor::pos())))
        commands_->Action(button == Button_ZoomIn ? TImageCommand::ZoomIn : TImageCommand::ZoomOut)->trigger();
    zoomRepeated_ = true;
    timer_Zoom_->setInterval(100);
}

// ---- new images ----

void TConvertImagePage::PresentNewImage()
{
    view_->SetImageHasAlpha(editor_.Document().ImageHasAlpha());
    if (view_->IsBestFit()) {
        view_->UpdateResampler();  // the mode fits the new image by itself
    } else if (!settings_ || settings_->Get(settings::BestFitNewImages)) {
        view_->BestFit();
    } else {
        view_->ActualSize();
        view_->Center();
        view_->UpdateScrollbars();
        view_->UpdateResampler();
    }
    view_->SelectionLayer()->CornersActive = false;
    ShowImageView(true);
    TraceEditor("shown");
}

void TConvertImagePage::ImageClosed()
{
    ShowImageView(false);
}

namespace {

bool TracingEditor()
{
    static const bool on = std::getenv("HUEBENCH_TRACE_EDITOR") != nullptr;
    return on;
}

}  // namespace

// A line on standard error for the end-to-end tests, when HUEBENCH_TRACE_EDITOR is set.
void TConvertImagePage::TraceEditor(const char* what) const
{
    if (!TracingEditor())
        return;
    const QRect r = view_->ViewImageRect();
    const QPoint origin = view_->mapToGlobal(QPoint(0, 0));
    const TImageDocument& doc = editor_.Document();
    const TFloatRect& s = doc.Selection();
    const TRect device = view_->Zoom().ViewImageRect();
    std::fprintf(stderr,
                 "editor: %s image=%dx%d alpha=%d scale=%g bestfit=%d view=%d,%d,%dx%d rect=%d,%d,%d,%d "
                 "dpr=%g device=%d,%d,%d,%d selection=%g,%g,%g,%g visible=%d\n",
                 what, doc.Width(), doc.Height(), int(doc.ImageHasAlpha()),
                 double(view_->Zoom().Factor()), int(view_->IsBestFit()), origin.x(), origin.y(),
                 view_->width(), view_->height(), r.left(), r.top(), r.right() + 1, r.bottom() + 1,
                 view_->DevicePixelRatio(), device.Left, device.Top, device.Right, device.Bottom, s.Left,
                 s.Top, s.Right, s.Bottom, int(doc.SelectionVisible()));
    std::fflush(stderr);
}

// The first line of a message the editor is about to show, so a script knows which box it answers.
void TConvertImagePage::TraceMessage(const QString& message) const
{
    if (!TracingEditor())
        return;
    std::fprintf(stderr, "editor: message %s\n",
                 qPrintable(message.section(QLatin1Char('\n'), 0, 0).trimmed()));
    std::fflush(stderr);
}

}  // namespace huebench
