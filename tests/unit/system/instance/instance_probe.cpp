// instance_probe NAME VERB HOLD_MS: starts as the program would with VERB ("none" or a protocol
// verb), prints its role, and while it holds the socket prints every command it receives.
#include "system/instance_channel.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

using namespace huebench;

// Turns VERB into a command, lets StartOrHandOver settle the role and prints it. Any role but
// Primary ends the process at once with exit code 0, so a caller tells handed-over from failed by
// the printed line. A primary prints a line per received signal until the HOLD_MS timer quits the
// event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    TInstanceCommand command = TInstanceCommand::None;
    // A verb that matches none of these leaves command at None, with no error.
    for (TInstanceCommand c :
         {TInstanceCommand::CaptureScreen, TInstanceCommand::CaptureArea, TInstanceCommand::Pick,
          TInstanceCommand::Show, TInstanceCommand::StayHidden,
          TInstanceCommand::CaptureWindow}) {
        if (CommandVerb(c) == QLatin1String(argv[2]))
            command = c;
    }
    TInstanceServer server;
    QString error;
    const TStartRole role = StartOrHandOver(QString::fromLocal8Bit(argv[1]), command, server, &error);
    if (role != TStartRole::Primary) {
        std::printf("%s\n", role == TStartRole::HandedOver ? "handed-over" : "failed");
        return 0;
    }
    std::printf("primary%s\n", server.IsListening() ? "" : " not-listening");
    // Output to a pipe is normally block-buffered; without the flush a waiting parent would not
    // see the role until exit.
    std::fflush(stdout);
    QObject::connect(&server, &TInstanceServer::CommandReceived, [](TInstanceCommand c) {
        std::printf("got %s\n", qPrintable(CommandVerb(c)));
        std::fflush(stdout);
    });
    QObject::connect(&server, &TInstanceServer::FileReceived, [](const QString& path, bool hidden) {
        std::printf("got open %s%s\n", hidden ? "hidden " : "", qPrintable(path));
        std::fflush(stdout);
    });
    QTimer::singleShot(std::atoi(argv[3]), &app, &QCoreApplication::quit);
    return app.exec();
}
