#pragma once
// One program per user and display: `huebench --capture screen|area` and `huebench --pick` hand
// their action to the running program over a local socket, so a desktop's own shortcut can
// trigger a screenshot or a pick; when none runs, the starting program takes the socket itself.
// Whatever arrives on the socket is untrusted: one short line naming a known verb, or nothing.
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace huebench {

enum class TInstanceCommand { None, CaptureScreen, CaptureArea, Pick };

struct TCommandLineAction {
    TInstanceCommand Command = TInstanceCommand::None;
    // The arguments without the action's switches, for the rest of the command line.
    QStringList Rest;
    // Why the action switches could not be read; empty when they could.
    QString Error;
};

TCommandLineAction ParseActionArguments(const QStringList& args);

// The words of the protocol: "huebench 1 <verb>\n" asks, "ok\n" or "error\n" answers.
QString CommandVerb(TInstanceCommand command);
// The command of one received line (without its newline); None for anything else.
TInstanceCommand ParseCommandLine(const QByteArray& line);

// The socket of this user's program on this display: in the per-user runtime folder when there is
// one, else a per-user name in the temporary folder.
QString InstanceSocketName();

class TInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceServer(QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Takes the socket name. A socket left by a program that is gone is removed first; a live one
    // is left alone and false is returned.
    bool Listen(const QString& name);
    bool IsListening() const;
    QString Name() const;

signals:
    void CommandReceived(huebench::TInstanceCommand command);

private:
    void AcceptConnection();
    void ReadClient(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

enum class TSendResult {
    Delivered,   // the program answered "ok"
    NotRunning,  // nobody listens on the name
    NoAnswer,    // a program is there but did not take the command in time
};
// Sends a command to the program listening on name.
TSendResult SendInstanceCommand(const QString& name, TInstanceCommand command, int timeoutMs = 10000);
// Whether a program answers on name.
bool InstanceRunning(const QString& name);

enum class TStartRole {
    Primary,     // this program holds the socket (or could not, and runs on its own)
    HandedOver,  // the running program took the command; this one should end
    Failed,      // a program runs but did not take the command; this one should end with an error
};

// The start: with a command, hands it to a running program when there is one; otherwise (or for
// a plain start) takes the socket. A lock file next to the socket makes two starts at once agree
// on one program. error: set when the socket could not be taken (the program still runs).
TStartRole StartOrHandOver(const QString& name, TInstanceCommand command, TInstanceServer& server,
                           QString* error);

}  // namespace huebench

Q_DECLARE_METATYPE(huebench::TInstanceCommand)
