#include "app/pipette.h"

#include "app/edit_page_widgets.h"
#include "app/frozen_screen.h"
#include "controls/magnifier.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "controls/screen_cursors.h"
#include "imaging/draw.h"
#include "platform/screen_pixels.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace huebench {

namespace {

// Installed on the application while a pick lasts, wherever the focus is: Escape cancels it, the
// arrow keys move the pick point, the wheel changes the magnification.
class TPickKeyFilter : public QObject {
public:
    explicit TPickKeyFilter(TPipette* pipette) : QObject(pipette), pipette_(pipette) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!pipette_->IsPicking())
            return false;
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0)
                pipette_->ZoomMagnifier(delta > 0 ? 1 : -1);
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ten = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Escape:
            pipette_->CancelPick();
            return true;
        case Qt::Key_Left:
            pipette_->NudgePick(-1, 0, ten);
            return true;
        case Qt::Key_Right:
            pipette_->NudgePick(1, 0, ten);
            return true;
        case Qt::Key_Up:
            pipette_->NudgePick(0, -1, ten);
            return true;
        case Qt::Key_Down:
            pipette_->NudgePick(0, 1, ten);
            return true;
        default:
            return false;
        }
    }

private:
    TPipette* pipette_;
};

}  // namespace

TPipette::TPipette(TMyButton* button, const TScreenCursors& cursors, TPipetteHost& host, QObject* parent)
    : QObject(parent), button_(button), cursors_(cursors), host_(host), zoom_(kMagnifierDefaultZoom)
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
    delete magnifier_.data();
}

void TPipette::SetShowMagnifier(bool on)
{
    showMagnifier_ = on;
    if (!on)
        HideMagnifier();
}

TMagnifier* TPipette::Magnifier() const
{
    return magnifier_.data();
}

void TPipette::HideMagnifier()
{
    if (magnifier_)
        magnifier_->hide();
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
    emit PickStarted();
    const QCursor pipette = cursors_.Cursor(crPipette);
    QApplication::setOverrideCursor(pipette);
    pickCancelled_ = false;
    device_.reset();
    button_->SetState(button_->State() | TMyButtonState::bsDown);
    // The pipette leaves the button as if lifted out of it: a clear image of the same size keeps
    // the caption where it was.
    pipetteIcon_ = button_->Icon();
    button_->SetIcon(TBitmap32(pipetteIcon_.Width(), pipetteIcon_.Height(), 0));
    qApp->installEventFilter(keyFilter_);
    if (overFrozenScreen_) {
        // The frozen screen's windows will take the pointer once it is up.
        waitingForFrozen_ = true;
        emit FrozenScreenWanted();
        return;
    }
    // The grab keeps every move and the release coming to the button, with the pipette shown
    // over other programs' windows too.
    button_->grabMouse(pipette);
}

bool TPipette::BeginFrozenPick(TFrozenScreen* frozen)
{
    if (!IsPicking() || !waitingForFrozen_ || !frozen)
        return false;
    waitingForFrozen_ = false;
    frozen_ = frozen;
    frozenPointer_.reset();
    connect(frozen, &TFrozenScreen::PointerMoved, this, &TPipette::FrozenMouseMove);
    connect(frozen, &TFrozenScreen::PointerReleased, this, &TPipette::FrozenMouseUp);
    frozen->Show();
    return true;
}

TScreenPixels* TPipette::Source() const
{
    return frozen_ ? &frozen_->Pixels() : screen_;
}

void TPipette::FrozenMouseMove(const QPointF& globalPos)
{
    if (!IsPicking() || !frozen_)
        return;
    frozenPointer_ = globalPos;
    if (!screenOpen_) {
        screenOpen_ = true;
        frozen_->Pixels().Open();
    }
    // The whole screen is a picture now, the program's own window in it too: every point is read.
    ShowScreenColor(globalPos);
}

void TPipette::FrozenMouseUp(const QPointF& globalPos, Qt::MouseButton)
{
    if (!IsPicking() || !frozen_)
        return;
    // The release picks where it happens, even when no move came before it.
    if (!frozenPointer_ || *frozenPointer_ != globalPos)
        FrozenMouseMove(globalPos);
    EndPick();
}

void TPipette::Button_DragMouseMove(const QPointF& GlobalPos)
{
    if (!IsPicking() || waitingForFrozen_ || frozen_)
        return;
    if (!screenOpen_ && screen_) {
        screenOpen_ = true;
        screen_->Open();
    }
    const QPoint p(int(std::floor(GlobalPos.x())), int(std::floor(GlobalPos.y())));
    if (button_->window()->frameGeometry().contains(p)) {
        // Resting on the first two tabs switches to that page.
        PickDragMove(p);
        // A page that is not shown is hidden, its view with it.
        QWidget* viewport = imageView_.data();
        if (viewport && viewport->isVisible() && viewport->rect().contains(viewport->mapFromGlobal(p))) {
            ShowScreenColor(GlobalPos);
            return;
        }
        if (preview_)
            preview_->hide();
        HideMagnifier();
        emit PickOverWindow();
        return;
    }
    ShowScreenColor(GlobalPos);
}

void TPipette::ShowScreenColor(const QPointF& globalPos)
{
    TScreenPixels* source = Source();
    if (!source)
        return;
    std::optional<QPoint> device = source->DevicePixel(globalPos);
    // Qt hands out pointer positions in whole logical pixels, so on a scaled screen the event alone
    // cannot tell which device pixel is under the hot spot; the desktop's own pointer position can.
    // It is taken when it agrees with the event (a synthetic event elsewhere keeps its point).
    if (const std::optional<QPoint> pointer = source->PointerDevicePixel(); pointer && device) {
        const QScreen* screen = QGuiApplication::screenAt(globalPos.toPoint());
        const int slack = int(std::ceil(screen ? screen->devicePixelRatio() : 1.0)) + 1;
        if (std::abs(pointer->x() - device->x()) <= slack && std::abs(pointer->y() - device->y()) <= slack)
            device = pointer;
    }
    if (device)
        ShowScreenColorAt(*device, globalPos);
}

void TPipette::ShowScreenColorAt(const QPoint& device, const QPointF& globalPos)
{
    // With the magnifier, the picked color is the framed centre of the square it shows: one read
    // per move gives both.
    TScreenPixels* source = Source();
    TBitmap32 square;
    std::optional<BgrColor> c;
    if (showMagnifier_) {
        const int n = MagnifierPixelCount(zoom_);
        const TRect r = MagnifierSourceRect({device.x(), device.y()}, n);
        if (source->ReadDeviceArea(QRect(r.Left, r.Top, n, n), square)) {
            const TColor32 centre = square.Pixel(n / 2, n / 2);
            if (AlphaComponent(centre) != 0)
                c = MakeBgrColor(RedComponent(centre), GreenComponent(centre), BlueComponent(centre));
        }
    } else {
        c = source->PixelAtDevice(device);
    }
    if (!c) {
        HideMagnifier();
        return;
    }
    device_ = device;
    lastGlobal_ = globalPos;

    if (preview_) {
        preview_->SetColor(*c);
        preview_->show();
    }
    emit PickColor(*c);
    if (!showMagnifier_)
        return;
    // Over the frozen screen the magnifier is part of the window under the pointer: a window of
    // its own would go where the desktop puts it, and could hide behind the full-screen one.
    QPointF local;
    QWidget* host = frozen_ ? frozen_->WindowAt(globalPos, &local) : nullptr;
    if (!magnifier_ || magnifier_->parentWidget() != host) {
        delete magnifier_.data();
        magnifier_ = new TMagnifier;
        if (host)
            magnifier_->setParent(host, Qt::Widget);
    }
    magnifier_->SetPixels(square, zoom_, host_.PickedColorText());
    if (host) {
        magnifier_->PlaceNear(QPoint(int(std::floor(local.x())), int(std::floor(local.y()))), host->rect());
        magnifier_->raise();
    } else {
        const QPoint pointer(int(std::floor(globalPos.x())), int(std::floor(globalPos.y())));
        const QScreen* screen = QGuiApplication::screenAt(pointer);
        magnifier_->PlaceNear(pointer, screen
                                           ? screen->geometry()
                                           : QRect(pointer, QSize(1, 1)).adjusted(-4000, -4000, 4000, 4000));
    }
    magnifier_->show();
}

void TPipette::NudgePick(int dx, int dy, bool tenPixels)
{
    TScreenPixels* source = Source();
    if (!IsPicking() || waitingForFrozen_ || !source)
        return;
    if (!screenOpen_) {
        screenOpen_ = true;
        source->Open();
    }
    // From the last picked pixel, or from the pointer when nothing was picked yet.
    std::optional<QPoint> from = device_;
    if (!from)
        from = source->PointerDevicePixel();
    if (!from)
        from = source->DevicePixel(frozen_ && frozenPointer_ ? *frozenPointer_ : QPointF(QCursor::pos()));
    if (!from)
        return;
    const QRect desktop = source->DeviceDesktop();
    const TRect bounds =
        desktop.isEmpty() ? TRect{}
                          : TRect{desktop.left(), desktop.top(), desktop.right() + 1, desktop.bottom() + 1};
    const TIntPoint to = NudgeDevicePixel({from->x(), from->y()}, dx, dy, tenPixels, bounds);
    const QPoint device(to.X, to.Y);

    // The pointer follows; its move then lands on the same pixel, so the pick stays where the keys put it.
    source->WarpPointer(device);
    const QPointF global = source->DeviceToGlobal(device);
    if (!frozen_ && button_->window()->frameGeometry().contains(global.toPoint())) {
        Button_DragMouseMove(global);
        return;
    }
    ShowScreenColorAt(device, global);
}

void TPipette::ZoomMagnifier(int steps)
{
    const int zoom = MagnifierZoomStep(zoom_, steps);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    if (IsPicking() && device_ && magnifier_ && magnifier_->isVisible())
        ShowScreenColorAt(*device_, lastGlobal_);
}

void TPipette::Button_DragMouseUp(Qt::MouseButton)
{
    // Over a frozen screen only a release there ends the pick.
    if (waitingForFrozen_ || frozen_)
        return;
    EndPick();
}

void TPipette::EndPick()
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
        Source()->Close();
        screenOpen_ = false;
    }
    QApplication::restoreOverrideCursor();
    const bool overImage = preview_ && !preview_->isHidden();
    // Without a move nothing was shown, so nothing is taken (the drawer keeps its exact values).
    emit PickEnded(moved, pickCancelled_);
    if (moved && !pickCancelled_ && overImage && tabStrip_)
        tabStrip_->SetActiveTabIndex(0);
    if (preview_)
        preview_->hide();
    HideMagnifier();
    if (frozen_ || waitingForFrozen_) {
        frozen_ = nullptr;
        waitingForFrozen_ = false;
        emit FrozenPickEnded();
    }
    if (qEnvironmentVariableIsSet("HUEBENCH_TRACE_PICK")) {
        // One line per pick for the end-to-end tests to read what the page shows.
        std::fprintf(stderr, "pick: %s %s tab=%d\n", pickCancelled_ ? "cancelled" : "taken",
                     qPrintable(host_.DescribePage()), tabStrip_ ? tabStrip_->ActiveTabIndex() : -1);
        std::fflush(stderr);
    }
}

void TPipette::CancelPick()
{
    if (!IsPicking())
        return;
    pickCancelled_ = true;
    EndPick();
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
