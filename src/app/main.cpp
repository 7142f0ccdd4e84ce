#include "app/english_translation.h"
#include "app/main_window.h"
#include "controls/my_hint.h"
#include "huebench_version.h"
#include "platform/platform_factory.h"
#include "system/instance_channel.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("huebench %s\n", HUEBENCH_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huebench"));
    // Closing the window only hides it; the program ends through "Exit".
    QApplication::setQuitOnLastWindowClosed(false);
    huebench::InstallMyHints(app);
    // A build step: writes the English translation file, listing every translatable name.
    if (argc == 3 && std::strcmp(argv[1], "--dump-translation") == 0) {
        QString error;
        if (huebench::WriteEnglishTranslation(QString::fromLocal8Bit(argv[2]), &error))
            return 0;
        std::fprintf(stderr, "huebench: cannot write %s: %s\n", argv[2], error.toLocal8Bit().constData());
        return 1;
    }
    // --capture screen|area and --pick go to the program already running on this display, so a
    // desktop shortcut can call them; without one this start becomes the program and runs them.
    const huebench::TCommandLineAction action = huebench::ParseActionArguments(app.arguments().mid(1));
    if (!action.Error.isEmpty()) {
        std::fprintf(stderr, "huebench: %s\n", qPrintable(action.Error));
        return 2;
    }
    huebench::TInstanceServer instanceServer;
    QString instanceError;
    switch (huebench::StartOrHandOver(huebench::InstanceSocketName(), action.Command, instanceServer,
                                      &instanceError)) {
    case huebench::TStartRole::HandedOver:
        return 0;
    case huebench::TStartRole::Failed:
        std::fprintf(stderr, "huebench: %s\n", qPrintable(instanceError));
        return 1;
    case huebench::TStartRole::Primary:
        if (!instanceError.isEmpty() && action.Command != huebench::TInstanceCommand::None)
            std::fprintf(stderr, "huebench: %s\n", qPrintable(instanceError));
        break;
    }
    // The desktop backend is chosen once here and outlives the window.
    const std::unique_ptr<huebench::TPlatform> platform = huebench::CreatePlatformFromEnvironment();
    huebench::TForm_Main form(*platform);
    QObject::connect(&form, &huebench::TForm_Main::ExitConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&instanceServer, &huebench::TInstanceServer::CommandReceived, &form,
                     &huebench::TForm_Main::RunInstanceCommand);
    if (form.ShowMainFormOnStart())
        form.show();
    if (action.Command != huebench::TInstanceCommand::None)
        QTimer::singleShot(0, &form, [&form, &action] { form.RunInstanceCommand(action.Command); });
    return app.exec();
}
