#include "app/pipette.h"

#include "app/edit_page_widgets.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "controls/screen_cursors.h"
#include "platform/screen_pixels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <cstdio>

namespace huebench {

namespace {

// Installed on the application while a pick lasts: Escape cancels it wherever the focus is.
class TPickKeyFilter : public QObject {
public:
    explicit TPickKeyFilter(TPipette* pipette) : QObject(pipette), pipette_(pipette) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            pipette_->IsPicking()) {
            pipette_->CancelPick();
            return true;
        }
        return false;
    }

private:
    TPipette* pipette_;
};

}  // namespace

TPipette::TPipette(TMyButton* button, const TScreenCursors& cursors, QObject* parent)
    : QObject(parent), button_(button), cursors_(cursors)
{
    setObjectName(QStringLiteral("Pipette"));
    timer_SwitchTab_ = new QTimer(this);
    timer_SwitchTab_->setObjectName(QStringLiteral("Timer_SwitchTab"));
    timer_SwitchTab_->setInterval(100);
    connect(timer_SwitchTab_, &QTimer::timeout, this, &TPipette::Timer_SwitchTabTimer);

    button_->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        Button_DragMouseDown(b);
    };
    button_->OnMouseUp = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        Button_DragMouseUp(b);
    };
    button_->installEventFilter(this);
    keyFilter_ = new TPickKeyFilter(this);
}

TPipette::~TPipette()
{
    qApp->removeEventFilter(keyFilter_);
}

bool TPipette::IsPicking() const
{
    return HasState(button_->State(), TMyButtonState::bsDown);
}

bool TPipette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == button_ && event->type() == QEvent::MouseMove)
        Button_DragMouseMove(static_cast<QMouseEvent*>(event)->globalPosition());
    return false;
}

void TPipette::Button_DragMouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || IsPicking())
        return;
    if (OnPickStart)
        OnPickStart();
    const QCursor pipette = cursors_.Cursor(crPipette);
    QApplication::setOverrideCursor(pipette);
    pickCancelled_ = false;
    button_->SetState(button_->State() | TMyButtonState::bsDown);
    // The pipette leaves the button as if lifted out of it: a clear image of the same size keeps
    // the caption where it was.
    pipetteIcon_ = button_->Icon();
    button_->SetIcon(TBitmap32(pipetteIcon_.Width(), pipetteIcon_.Height(), 0));
    // The grab keeps every move and the release coming to the button, with the pipette shown
    // over other programs' windows too.
    button_->grabMouse(pipette);
    qApp->installEventFilter(keyFilter_);
}

void TPipette::Button_DragMouseMove(const QPointF& GlobalPos)
{
    if (!IsPicking())
        return;
    if (!screenOpen_ && screen_) {
        screenOpen_ = true;
        screen_->Open();
    }
    const QPoint p(int(std::floor(GlobalPos.x())), int(std::floor(GlobalPos.y())));
    if (button_->window()->frameGeometry().contains(p)) {
        // Resting on the first two tabs switches to that page.
        PickDragMove(p);
        QWidget* viewport = ImageViewport ? ImageViewport() : nullptr;
        if (viewport && viewport->isVisible() && viewport->rect().contains(viewport->mapFromGlobal(p))) {
            ShowScreenColor(GlobalPos);
            return;
        }
        if (preview_)
            preview_->hide();
        if (OnPickOverWindow)
            OnPickOverWindow();
        return;
    }
    ShowScreenColor(GlobalPos);
}

void TPipette::ShowScreenColor(const QPointF& globalPos)
{
    const std::optional<BgrColor> c = screen_ ? screen_->PixelAt(globalPos) : std::nullopt;
    if (!c)
        return;
    if (preview_) {
        preview_->SetColor(*c);
        preview_->show();
    }
    if (OnPickColor)
        OnPickColor(*c);
}

void TPipette::Button_DragMouseUp(Qt::MouseButton)
{
    // A release of any button ends the pick; a later release of the other one finds none.
    if (!IsPicking())
        return;
    PickDragEnd();
    button_->SetIcon(pipetteIcon_);
    button_->SetState(TMyButtonStates(button_->State() & ~std::uint8_t(TMyButtonState::bsDown)));
    button_->releaseMouse();
    qApp->removeEventFilter(keyFilter_);
    const bool moved = screenOpen_;
    if (screenOpen_) {
        screen_->Close();
        screenOpen_ = false;
    }
    QApplication::restoreOverrideCursor();
    const bool overImage = preview_ && !preview_->isHidden();
    // Without a move nothing was shown, so nothing is taken (the drawer keeps its exact values).
    if (OnPickEnd)
        OnPickEnd(moved, pickCancelled_);
    if (moved && !pickCancelled_ && overImage && tabStrip_)
        tabStrip_->SetActiveTabIndex(0);
    if (preview_)
        preview_->hide();
    if (qEnvironmentVariableIsSet("HUEBENCH_TRACE_PICK") && DescribePage) {
        // One line per pick for the end-to-end tests to read what the page shows.
        std::fprintf(stderr, "pick: %s %s tab=%d\n", pickCancelled_ ? "cancelled" : "taken",
                     qPrintable(DescribePage()), tabStrip_ ? tabStrip_->ActiveTabIndex() : -1);
        std::fflush(stderr);
    }
}

void TPipette::CancelPick()
{
    if (!IsPicking())
        return;
    pickCancelled_ = true;
    Button_DragMouseUp(Qt::LeftButton);
}

// ---- the delayed tab switch ----

void TPipette::PickDragMove(const QPoint& globalPos)
{
    if (!tabStrip_ || !tabStrip_->window()->frameGeometry().contains(globalPos))
        return;
    const int tab = tabStrip_->TabAtCursor();
    timer_SwitchTab_->stop();
    if (tab == 0 || tab == 1)
        timer_SwitchTab_->start();
}

void TPipette::PickDragEnd()
{
    timer_SwitchTab_->stop();
}

void TPipette::Timer_SwitchTabTimer()
{
    timer_SwitchTab_->stop();
    const int tab = tabStrip_ ? tabStrip_->TabAtCursor() : -1;
    if (tab == 0 || tab == 1)
        tabStrip_->SetActiveTabIndex(tab);
}

}  // namespace huebench
