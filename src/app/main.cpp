#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huebench"));
    huebench::TForm_Main form;
    form.show();
    return app.exec();
}
