#include "app/main_window.h"
#include "controls/my_hint.h"
#include "platform/platform_factory.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huebench"));
    // Closing the window only hides it; the program ends through "Exit".
    QApplication::setQuitOnLastWindowClosed(false);
    huebench::InstallMyHints(app);
    // The desktop backend is chosen once here and outlives the window.
    const std::unique_ptr<huebench::TPlatform> platform = huebench::CreatePlatformFromEnvironment();
    huebench::TForm_Main form(*platform);
    QObject::connect(&form, &huebench::TForm_Main::ExitConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (form.ShowMainFormOnStart())
        form.show();
    return app.exec();
}
