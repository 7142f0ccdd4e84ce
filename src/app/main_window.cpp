#include "app/main_window.h"

namespace huebench {

TForm_Main::TForm_Main(QWidget* parent) : QMainWindow(parent)
{
    FormCreate();
}

void TForm_Main::FormCreate()
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Huebench"));
    resize(520, 420);
}

}  // namespace huebench
