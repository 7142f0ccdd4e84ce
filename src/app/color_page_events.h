#pragma once
// Routes the Qt events of the Select Color page's controls to the main window's handlers: keys,
// focus and wheel of the six number fields, and the pipette button's moves.
#include <QObject>

namespace huebench {

class TForm_Main;

class TColorPageEvents : public QObject {
    Q_OBJECT
public:
    explicit TColorPageEvents(TForm_Main* form);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm_Main* form_;
};

// Installed on the application while a pick is under way: Escape cancels it wherever the focus is.
class TPickKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit TPickKeyFilter(TForm_Main* form);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm_Main* form_;
};

}  // namespace huebench
