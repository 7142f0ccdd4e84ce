#pragma once
#include <QMainWindow>

namespace huebench {

class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_Main(QWidget* parent = nullptr);

private:
    void FormCreate();
};

}  // namespace huebench
