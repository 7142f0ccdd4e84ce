#pragma once
// One program per user and display: a second start hands its action to the running program over a
// local socket and ends: `huebench --capture screen|window|area` and `huebench --pick` (so a desktop's own
// shortcut can trigger a screenshot or a pick), a plain start (the window comes up), a hidden one
// (nothing visible) and a file to open. When none runs, the starting program takes the socket.
// Whatever arrives on the socket is untrusted: one bounded line naming a known verb, or nothing; a
// file is only ever named by an absolute path, for the editor to open as an image.
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace huebench {

enum class TInstanceCommand { None, CaptureScreen, CaptureArea, Pick, Show, StayHidden, Open, CaptureWindow };

// One request on the socket: a command, and for Open the absolute path of the file.
struct TInstanceRequest {
    TInstanceCommand Command = TInstanceCommand::None;
    QString File;
    // Open: the second start was a hidden one, so the window is not brought up for the file.
    bool Hidden = false;
};

// What a plain start (no --capture or --pick) asks of the running program, from the arguments left
// by ParseActionArguments: the hidden switches (any letter case) and the first existing file.
TInstanceRequest PlainStartRequest(const QStringList& rest);
bool IsHiddenSwitch(const QString& arg);

struct TCommandLineAction {
    TInstanceCommand Command = TInstanceCommand::None;
    // The arguments without the action's switches, for the rest of the command line.
    QStringList Rest;
    // Why the action switches could not be read; empty when they could.
    QString Error;
    // --delay: seconds to wait before a capture, so that a menu or a hover can be opened first.
    int Delay = 0;
};

TCommandLineAction ParseActionArguments(const QStringList& args);

// The words of the protocol: "huebench 1 <verb>\n" asks, "ok\n" or "error\n" answers; "open" and
// "open-hidden" carry the percent-encoded absolute path after one space.
QString CommandVerb(TInstanceCommand command);
QByteArray RequestLine(const TInstanceRequest& request);
// The request of one received line (without its newline); Command None for anything else.
TInstanceRequest ParseRequestLine(const QByteArray& line);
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
    // Stops taking commands (the program is ending): a start from now on finds no program at once
    // instead of waiting for an answer that would not come.
    void Close();
    QString Name() const;

signals:
    void CommandReceived(huebench::TInstanceCommand command);
    // A second start named a file (Command Open); CommandReceived does not come for it.
    void FileReceived(const QString& path, bool hidden);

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
TSendResult SendInstanceRequest(const QString& name, const TInstanceRequest& request, int timeoutMs = 10000);
// Whether a program answers on name.
bool InstanceRunning(const QString& name);

enum class TStartRole {
    Primary,     // this program holds the socket (or could not, and runs on its own)
    HandedOver,  // the running program took the command; this one should end
    Failed,      // a program runs but did not take the command; this one should end with an error
};

// The start: hands the request to a running program when there is one; otherwise takes the
// socket. A lock file next to the socket makes two starts at once agree on one program. A plain
// start (Show, StayHidden, Open) that no program answers runs on its own. error: set when the
// socket could not be taken (the program still runs).
TStartRole StartOrHandOver(const QString& name, const TInstanceRequest& request, TInstanceServer& server,
                           QString* error);
TStartRole StartOrHandOver(const QString& name, TInstanceCommand command, TInstanceServer& server,
                           QString* error);

}  // namespace huebench

Q_DECLARE_METATYPE(huebench::TInstanceCommand)
