#include <QApplication>

#include "app/main_window.h"
#include "app/system_colors.h"
#include "controls/my_hint.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huebench"));
    // Closing the window only hides it; the program ends through "Exit".
    QApplication::setQuitOnLastWindowClosed(false);
    huebench::InstallMyHints(app);
    huebench::InstallDesktopSystemColors();
    huebench::TForm_Main form;
    QObject::connect(&form, &huebench::TForm_Main::ExitConfirmed, &app, &QApplication::quit, Qt::QueuedConnection);
    if (form.ShowMainFormOnStart())
        form.show();
    return app.exec();
}
