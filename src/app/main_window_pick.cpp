// The pipette: press on "PICK COLOR", drag anywhere on the screen, release. The screen pixel under
// the pointer is shown live in the swatch, the fields, the color texts and the toolbar preview; the
// drawer (map, bar, cursors) takes the color only when the pick ends. Escape cancels.
#include "app/color_page_events.h"
#include "app/color_page_widgets.h"
#include "app/edit_page_widgets.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_tabs.h"
#include "platform/x11/screen_pixel_x11.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <cmath>
#include <cstdio>

namespace huebench {

TPickKeyFilter::TPickKeyFilter(TForm_Main* form) : QObject(form), form_(form) {}

bool TPickKeyFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        form_->IsPicking()) {
        form_->CancelPick();
        return true;
    }
    return false;
}

TScreenPixels* TForm_Main::ScreenPixels()
{
    if (!screenPixels_) {
        ownScreenPixels_ = std::make_unique<TX11ScreenPixels>();
        screenPixels_ = ownScreenPixels_.get();
    }
    return screenPixels_;
}

bool TForm_Main::IsPicking() const
{
    return Button_Drag && HasState(Button_Drag->State(), TMyButtonState::bsDown);
}

void TForm_Main::Button_DragMouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || IsPicking())
        return;
    // Writing the fields during the pick must not reach the drawer.
    editChangeAttached_ = false;
    QApplication::setOverrideCursor(ScreenCursor(crPipette));
    PickCancelled = false;
    Button_Drag->SetState(Button_Drag->State() | TMyButtonState::bsDown);
    // The pipette leaves the button as if lifted out of it: a clear image of the same size keeps
    // the caption where it was.
    pipetteIcon_ = Button_Drag->Icon();
    Button_Drag->SetIcon(TBitmap32(pipetteIcon_.Width(), pipetteIcon_.Height(), 0));
    // The grab keeps every move and the release coming to the button, with the pipette shown
    // over other programs' windows too.
    Button_Drag->grabMouse(ScreenCursor(crPipette));
    if (!pickKeys_)
        pickKeys_ = new TPickKeyFilter(this);
    qApp->installEventFilter(pickKeys_);
}

void TForm_Main::Button_DragMouseMove(const QPointF& GlobalPos)
{
    if (!IsPicking())
        return;
    if (!screenCanvas_)
        screenCanvas_ = true, ScreenPixels()->Open();
    const QPoint p(int(std::floor(GlobalPos.x())), int(std::floor(GlobalPos.y())));
    if (frameGeometry().contains(p)) {
        // Resting on the first two tabs switches to that page.
        PickDragMove(p);
        const bool overImage = Notebook->currentWidget() == Page_EditImage && PickImageViewport &&
                               PickImageViewport->isVisible() &&
                               PickImageViewport->rect().contains(PickImageViewport->mapFromGlobal(p));
        if (overImage) {
            if (const std::optional<BgrColor> c = ScreenPixels()->PixelAt(GlobalPos))
                ShowPickedColor(*c);
            return;
        }
        PickPreview->hide();
        ShowDrawerColor();
        return;
    }
    if (const std::optional<BgrColor> c = ScreenPixels()->PixelAt(GlobalPos))
        ShowPickedColor(*c);
}

void TForm_Main::ShowDrawerColor()
{
    ColorDrawerRgbChange();
    ColorDrawerHsvChange();
    ColorDrawerColorChange();
}

void TForm_Main::ShowPickedColor(BgrColor c)
{
    CurrentColor = c;
    Shape_Color1->SetColor(c);
    PickPreview->SetColor(c);
    PickPreview->show();
    const std::uint8_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    Edit_R->setText(QString::number(r));
    Edit_G->setText(QString::number(g));
    Edit_B->setText(QString::number(b));
    const THsv hsv = RgbToHsv(r, g, b);
    Edit_H->setText(QString::number(hsv.H));
    Edit_S->setText(QString::number(hsv.S));
    Edit_V->setText(QString::number(hsv.V));
    FillColorList(true);
}

void TForm_Main::Button_DragMouseUp(Qt::MouseButton)
{
    // A release of any button ends the pick; a later release of the other one finds none.
    if (!IsPicking())
        return;
    PickDragEnd();
    Button_Drag->SetIcon(pipetteIcon_);
    Button_Drag->SetState(TMyButtonStates(Button_Drag->State() & ~std::uint8_t(TMyButtonState::bsDown)));
    Button_Drag->releaseMouse();
    qApp->removeEventFilter(pickKeys_);
    const bool moved = screenCanvas_;
    if (screenCanvas_) {
        ScreenPixels()->Close();
        screenCanvas_ = false;
    }
    QApplication::restoreOverrideCursor();
    // Without a move nothing was shown, so nothing is taken (the drawer keeps its exact values).
    if (moved) {
        if (PickCancelled) {
            ShowDrawerColor();
        } else {
            ColorDrawer->SetColor(ToColor32(CurrentColor));
            if (!PickPreview->isHidden())
                TabStrip->SetActiveTabIndex(0);
        }
    }
    PickPreview->hide();
    editChangeAttached_ = true;
    if (qEnvironmentVariableIsSet("HUEBENCH_TRACE_PICK")) {
        // One line per pick for the end-to-end tests to read what the page shows.
        std::fprintf(stderr, "pick: %s color=#%02X%02X%02X fields=%s,%s,%s,%s,%s,%s box=%s tab=%d\n",
                     PickCancelled ? "cancelled" : "taken", RedOf(CurrentColor), GreenOf(CurrentColor),
                     BlueOf(CurrentColor), qPrintable(Edit_H->text()), qPrintable(Edit_S->text()),
                     qPrintable(Edit_V->text()), qPrintable(Edit_R->text()), qPrintable(Edit_G->text()),
                     qPrintable(Edit_B->text()), qPrintable(ComboBox_Color->currentText()),
                     TabStrip->ActiveTabIndex());
        std::fflush(stderr);
    }
}

void TForm_Main::CancelPick()
{
    if (!IsPicking())
        return;
    PickCancelled = true;
    Button_DragMouseUp(Qt::LeftButton);
}

}  // namespace huebench
