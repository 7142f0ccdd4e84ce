#include "app/english_translation.h"
#include "app/main_window.h"
#include "app/session_end.h"
#include "controls/my_hint.h"
#include "huebench_version.h"
#include "platform/platform_factory.h"
#include "system/instance_channel.h"

#include <QApplication>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] = "usage: huebench [-h | --hidden] [FILE]\n"
                          "       huebench --capture screen|window|area [--delay SECONDS] | --pick\n"
                          "       huebench --help | --version\n"
                          "\n"
                          "A color picker and screenshot editor that lives in the system tray.\n"
                          "\n"
                          "  FILE              open this image in the editor\n"
                          "  -h, --hidden      start in the tray without showing the window\n"
                          "                    (also -hidden, /h, /hidden, in any letter case)\n"
                          "  --capture screen  take a screenshot of the whole screen into the editor\n"
                          "  --capture window  take a screenshot of the active window\n"
                          "  --capture area    take a screenshot of an area chosen on the frozen screen\n"
                          "  --delay SECONDS   wait that long before the capture (0 to 3600)\n"
                          "  --pick            pick a color from the screen\n"
                          "  -?, --help        show this help and exit\n"
                          "  --version         show the version and exit\n"
                          "\n"
                          "Only one copy runs per user and display: a second start hands its file, its\n"
                          "--capture or --pick, or a plain start (which brings the window up) to the\n"
                          "running copy and exits. Other switches are ignored.\n";

bool AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-?") == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before Qt starts, so they work without a display. (-h is a hidden start.)
    if (AsksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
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
    // --capture screen|window|area and --pick go to the program already running on this display, so a
    // desktop shortcut can call them; without one this start becomes the program and runs them.
    const huebench::TCommandLineAction action = huebench::ParseActionArguments(app.arguments().mid(1));
    if (!action.Error.isEmpty()) {
        std::fprintf(stderr, "huebench: %s\n", qPrintable(action.Error));
        return 2;
    }
    // A delayed capture waits here, before anything is handed over or shown, so that the screen can
    // be set up meanwhile (a menu opened, the pointer resting on a button).
    if (action.Delay > 0)
        QThread::sleep(unsigned(action.Delay));
    // A plain start with a program already running hands over too: the window comes up there (or
    // the file opens there) and this start ends.
    const huebench::TInstanceRequest request = action.Command != huebench::TInstanceCommand::None
                                                   ? huebench::TInstanceRequest{action.Command, {}, false}
                                                   : huebench::PlainStartRequest(action.Rest);
    huebench::TInstanceServer instanceServer;
    QString instanceError;
    switch (
        huebench::StartOrHandOver(huebench::InstanceSocketName(), request, instanceServer, &instanceError)) {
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
    // A shutdown, Ctrl+C or a closed terminal ends the program as "Exit" does, keeping an unsaved
    // image for the next start.
    huebench::TTerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &huebench::TTerminationSignals::Received, &form,
                     &huebench::TForm_Main::EndFromOutside);
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.CommitSession(); });
#endif
    QObject::connect(&instanceServer, &huebench::TInstanceServer::CommandReceived, &form,
                     &huebench::TForm_Main::RunInstanceCommand);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instanceServer,
                     &huebench::TInstanceServer::Close);
    QObject::connect(&instanceServer, &huebench::TInstanceServer::FileReceived, &form,
                     &huebench::TForm_Main::OpenInstanceFile);
    if (form.ShowMainFormOnStart())
        form.show();
    if (action.Command != huebench::TInstanceCommand::None)
        QTimer::singleShot(0, &form, [&form, &action] { form.RunInstanceCommand(action.Command); });
    else if (form.CommandLineFile().isEmpty())
        QTimer::singleShot(0, &form, &huebench::TForm_Main::OfferRecoveredImage);
    return app.exec();
}
