#pragma once
// The program's message dialog: a white message area with a light gray line under it, a band in
// the normal dialog color holding plain text buttons (no icons), 6 pixels taller than it needs.
#include <QDialog>
#include <QMessageBox>
#include <QList>

class QLabel;
class QPushButton;

namespace huebench {

class TMessageDialog : public QDialog {
    Q_OBJECT
public:
    TMessageDialog(const QString& msg, QMessageBox::Icon dlgType, QMessageBox::StandardButtons buttons,
                   QWidget* parent = nullptr);

    // Height of the button band (buttons plus twice their distance to the bottom edge).
    int Band() const { return band_; }
    QList<QPushButton*> Buttons() const { return buttons_; }
    QPushButton* Button(QMessageBox::StandardButton which) const;
    QLabel* MessageLabel() const { return message_; }
    // The answer once closed: the clicked button, or the "no" answer when closed otherwise.
    QMessageBox::StandardButton Result() const { return result_; }
    // Centres the dialog on a window (on its frame).
    void CenterOn(const QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPushButton*> buttons_;
    QList<QPair<QMessageBox::StandardButton, QPushButton*>> kinds_;
    QLabel* message_ = nullptr;
    int band_ = 0;
    QMessageBox::StandardButton result_ = QMessageBox::NoButton;
};

}  // namespace huebench
