/*
 * Builds a modal message box with an optional icon, a text and a row of buttons chosen from a
 * fixed table. The constructor does nearly all the work: it creates the widgets, lays them out
 * once to measure the button band, then fixes the final size. That measure, band_, is what
 * paintEvent needs to paint white above the buttons and leave the band in the window's color. The
 * answer starts as the one for closing without a button, and a click replaces it before ending the
 * dialog.
 */
#include "app/message_dialog.h"

#include "app/resource_strings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace huebench {

namespace {

// Pairs a button with its text resource and English caption. The order of the table decides both
// the position in the row and which button becomes the default.
struct TButtonText {
    QMessageBox::StandardButton Button;
    const char* Name;
    const char* Text;
};

// In the order the buttons stand, left to right.
const TButtonText ButtonTexts[] = {
    {QMessageBox::Yes, "lclstrconsts.rsmbyes", "&Yes"},
    {QMessageBox::No, "lclstrconsts.rsmbno", "&No"},
    {QMessageBox::Ok, "lclstrconsts.rsmbok", "&OK"},
    {QMessageBox::Cancel, "lclstrconsts.rsmbcancel", "Cancel"},
    {QMessageBox::Abort, "lclstrconsts.rsmbabort", "&Abort"},
    {QMessageBox::Retry, "lclstrconsts.rsmbretry", "&Retry"},
    {QMessageBox::Ignore, "lclstrconsts.rsmbignore", "&Ignore"},
};

// Information and any other value share the default branch. The constructor does not call this for
// NoIcon.
QStyle::StandardPixmap IconFor(QMessageBox::Icon type)
{
    switch (type) {
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

// CustomizeWindowHint turns off the default title bar set, leaving just the title and close button
// asked for here.
TMessageDialog::TMessageDialog(const QString& msg, QMessageBox::Icon dlgType,
                               QMessageBox::StandardButtons buttons, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Huebench"));
    setModal(true);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(16);
    if (dlgType != QMessageBox::NoIcon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Image"));
        icon->setPixmap(style()->standardIcon(IconFor(dlgType), nullptr, this).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    message_ = new QLabel(msg, this);
    message_->setObjectName(QStringLiteral("Message"));
    // Without this QLabel guesses the format, and a message containing angle brackets could be
    // taken for rich text.
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(message_, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    for (const TButtonText& b : ButtonTexts) {
        if (!(buttons & b.Button))
            continue;
        auto* button = new QPushButton(ResourceString(b.Name, b.Text), this);
        button->setIcon(QIcon());
        button->setMinimumSize(75, 25);
        button->setAutoDefault(true);
        // The first button created is the default: Yes for Yes and No, OK for OK and Cancel.
        if (buttons_.isEmpty())
            button->setDefault(true);
        const QMessageBox::StandardButton which = b.Button;
        connect(button, &QPushButton::clicked, this, [this, which] {
            // Stored before done(), which ends the dialog, so whatever runs on its closing already
            // finds the new answer.
            result_ = which;
            done(int(which));
        });
        buttons_.append(button);
        kinds_.append({which, button});
        row->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 20, 12, 10);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addSpacing(24);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    // Lay out once at the natural size to measure the band, then grow by 6: the stretch above the
    // buttons takes the extra rows, so the buttons move down with the bottom edge.
    const QSize natural = layout->sizeHint().expandedTo(QSize(260, 0));
    resize(natural);
    // Applied by hand because the dialog is not shown yet and the button positions are read right
    // below.
    layout->setGeometry(QRect(QPoint(0, 0), natural));
    int smallestTop = natural.height();
    int largestBottom = 0;
    for (QPushButton* button : buttons_) {
        smallestTop = std::min(smallestTop, button->geometry().top());
        largestBottom = std::max(largestBottom, button->geometry().top() + button->height());
    }
    // The band is the button height plus the gap below it, counted twice so the space above
    // matches. With a height of 130, buttons from 95 to 120 give 260 - 95 - 120 = 45, which is 10
    // + 25 + 10.
    band_ = buttons_.isEmpty() ? 0 : 2 * natural.height() - smallestTop - largestBottom;
    setFixedSize(natural.width(), natural.height() + 6);
    layout->setGeometry(rect());

    // Closing without a button is the cautious answer.
    result_ = (buttons & QMessageBox::No)       ? QMessageBox::No
              : (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel
                                                : QMessageBox::NoButton;
}

// Returns null for a button that was not asked for in the constructor.
QPushButton* TMessageDialog::Button(QMessageBox::StandardButton which) const
{
    for (const auto& [kind, button] : kinds_)
        if (kind == which)
            return button;
    return nullptr;
}

// Works before the dialog is shown, as the constructor has already fixed its size. A frame at 100
// and 800 wide puts a dialog 260 wide at 100 + 270 = 370. Without a window the position is left
// alone.
void TMessageDialog::CenterOn(const QWidget* window)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
}

void TMessageDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    // The rectangle reaches past the left, top and right edges, so only its bottom line is
    // visible. At height 136 and band 45 the white fills rows 0 to 89 and the line is row 90,
    // leaving 45 rows for the buttons.
    painter.setPen(QColor(0xDF, 0xDF, 0xDF));
    // A stroked rectangle is one pixel larger than its QRect: the gray line lands on row height - band - 1.
    painter.drawRect(QRect(QPoint(-10, -10), QPoint(width() + 8, height() - band_ - 2)));
    QDialog::paintEvent(event);
}

}  // namespace huebench
