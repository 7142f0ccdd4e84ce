/*
 * Turns the program's start switches into a request and either passes it over a local socket to a
 * program already running or makes this program the listener. On the starting side,
 * StartOrHandOver holds a lock file while it first tries SendInstanceRequest and then Listen. On
 * the listening side, AcceptConnection ties a connection to ReadClient, which parses one line,
 * answers it and emits a signal for a valid request. RequestLine and ParseRequestLine are the two
 * ends of one text format and share kGreeting and CommandVerb, so they must change together. The
 * listener answers from its event loop.
 */
#include "system/instance_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace huebench {

namespace {

constexpr char kGreeting[] = "huebench 1 ";
// Longer lines are not ours; the connection is dropped before it can grow. A path is at most
// PATH_MAX bytes, percent-encoded three times as long.
constexpr qsizetype kMaxLine = 3 * 4096 + 64;
// Applies to the decoded path, while kMaxLine bounds the encoded line. A path of 4096 bytes, all
// escaped, takes 12288 of the 12352 bytes, which leaves 64 for greeting, verb, space and newline.
constexpr qsizetype kMaxPath = 4096;
// A client that connects and sends nothing is dropped after this long.
constexpr int kIdleMs = 5000;

QString LockPath(const QString& name)
{
    // A name with a slash is already a path, so the lock lies beside the socket. Qt puts a bare
    // name in the temporary folder, and the lock follows it there.
    if (name.contains(QLatin1Char('/')))
        return name + QStringLiteral(".lock");
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

}  // namespace

// Errors do not stop the scan: Rest is still filled, and a later error replaces an earlier one.
TCommandLineAction ParseActionArguments(const QStringList& args)
{
    TCommandLineAction action;
    // Repeating the same command is accepted. A different second one leaves the first in place and
    // sets Error: "--pick --capture=screen" keeps Pick.
    auto set = [&action](TInstanceCommand command, const QString& text) {
        if (action.Command != TInstanceCommand::None && action.Command != command)
            action.Error = QStringLiteral("only one of --capture and --pick can be given (%1)").arg(text);
        else
            action.Command = command;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--pick")) {
            set(TInstanceCommand::Pick, arg);
        } else if (arg == QLatin1String("--capture") || arg.startsWith(QLatin1String("--capture="))) {
            QString kind;
            if (arg == QLatin1String("--capture")) {
                // The next argument is consumed whatever it looks like. With none left, kind stays
                // empty and ends in the error below.
                if (i + 1 < args.size())
                    kind = args[++i];
            } else {
                kind = arg.mid(10);
            }
            if (kind == QLatin1String("screen"))
                set(TInstanceCommand::CaptureScreen, arg);
            else if (kind == QLatin1String("window"))
                set(TInstanceCommand::CaptureWindow, arg);
            else if (kind == QLatin1String("area"))
                set(TInstanceCommand::CaptureArea, arg);
            else
                action.Error =
                    QStringLiteral("--capture takes \"screen\", \"window\" or \"area\", not \"%1\"").arg(kind);
        } else if (arg == QLatin1String("--delay") || arg.startsWith(QLatin1String("--delay="))) {
            const QString value = arg == QLatin1String("--delay") ? (i + 1 < args.size() ? args[++i] : QString())
                                                                   : arg.mid(8);
            bool ok = false;
            const int seconds = value.toInt(&ok);
            // toInt accepts a leading plus, so that is refused separately. A missing value is an
            // empty string, which toInt fails on.
            if (!ok || seconds < 0 || seconds > 3600 || value.startsWith(QLatin1Char('+')))
                action.Error = QStringLiteral("--delay takes whole seconds from 0 to 3600, not \"%1\"").arg(value);
            else
                action.Delay = seconds;
        } else {
            action.Rest << arg;
        }
    }
    // Checked after the loop so that the switches may come in either order. A delay of 0 looks the
    // same as none given and passes with any command; an earlier error is kept.
    if (action.Delay > 0 && action.Error.isEmpty() &&
        (action.Command == TInstanceCommand::None || action.Command == TInstanceCommand::Pick))
        action.Error = QStringLiteral("--delay goes with --capture");
    return action;
}

bool IsHiddenSwitch(const QString& arg)
{
    static const char* const switches[] = {"-h", "/h", "-hidden", "/hidden", "--hidden"};
    // Works on a copy and folds ASCII letters alone, independent of locale: "-HIDDEN" becomes
    // "-hidden".
    QString lower = arg;
    for (QChar& c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    for (const char* s : switches)
        if (lower == QLatin1String(s))
            return true;
    return false;
}

TInstanceRequest PlainStartRequest(const QStringList& rest)
{
    TInstanceRequest request;
    for (const QString& arg : rest) {
        // Tested before the file check, so a file named "-h" in the current folder has to be given
        // as "./-h".
        if (IsHiddenSwitch(arg)) {
            request.Hidden = true;
        } else if (request.File.isEmpty()) {
            // A relative name is resolved here because the running program may have another
            // current folder. Arguments that name no existing file are skipped silently.
            const QFileInfo info(arg);
            if (info.exists() && !info.isDir())
                request.File = info.absoluteFilePath();
        }
    }
    // A file outranks the hidden switch; Hidden then travels along with Open.
    request.Command = !request.File.isEmpty() ? TInstanceCommand::Open
                      : request.Hidden        ? TInstanceCommand::StayHidden
                                              : TInstanceCommand::Show;
    return request;
}

QString CommandVerb(TInstanceCommand command)
{
    // Without a default label a compiler can warn about a new command that has no verb. None
    // yields an empty verb, which ParseRequestLine refuses.
    switch (command) {
    case TInstanceCommand::Show:
        return QStringLiteral("show");
    case TInstanceCommand::StayHidden:
        return QStringLiteral("hidden");
    case TInstanceCommand::Open:
        return QStringLiteral("open");
    case TInstanceCommand::CaptureScreen:
        return QStringLiteral("capture-screen");
    case TInstanceCommand::CaptureArea:
        return QStringLiteral("capture-area");
    case TInstanceCommand::CaptureWindow:
        return QStringLiteral("capture-window");
    case TInstanceCommand::Pick:
        return QStringLiteral("pick");
    case TInstanceCommand::None:
        break;
    }
    return {};
}

QByteArray RequestLine(const TInstanceRequest& request)
{
    QByteArray line = QByteArray(kGreeting) + CommandVerb(request.Command).toLatin1();
    if (request.Command == TInstanceCommand::Open) {
        if (request.Hidden)
            line += "-hidden";
        // Encoding keeps spaces and newlines in a file name from breaking the line: "/tmp/a b.png"
        // is sent as "%2Ftmp%2Fa%20b.png".
        line += ' ' + QFile::encodeName(request.File).toPercentEncoding();
    }
    return line + '\n';
}

// The request stays at its defaults until a line has passed all the checks for its verb, so a
// refused line never yields a half-filled request.
TInstanceRequest ParseRequestLine(const QByteArray& line)
{
    TInstanceRequest request;
    if (!line.startsWith(kGreeting))
        return request;
    // sizeof counts the terminating null, hence the minus one: 11 characters are cut off,
    // including the trailing space.
    const QByteArray verb = line.mid(qsizetype(sizeof(kGreeting) - 1));
    // Commands without a path, compared whole, so trailing text makes them fail. A new command of
    // this kind must be added here as well as in CommandVerb.
    for (TInstanceCommand c :
         {TInstanceCommand::CaptureScreen, TInstanceCommand::CaptureArea, TInstanceCommand::Pick,
          TInstanceCommand::Show, TInstanceCommand::StayHidden,
          TInstanceCommand::CaptureWindow}) {
        if (verb == CommandVerb(c).toLatin1()) {
            request.Command = c;
            return request;
        }
    }
    const qsizetype space = verb.indexOf(' ');
    const QByteArray openVerb = verb.left(space);
    if (space < 0 || (openVerb != "open" && openVerb != "open-hidden"))
        return request;
    const QByteArray encoded = verb.mid(space + 1);
    // Only the unreserved characters and escapes: nothing the encoder would not write.
    for (char c : encoded) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
        if (!plain)
            return request;
    }
    const QByteArray path = QByteArray::fromPercentEncoding(encoded);
    // These tests need the decoded bytes, since "%00" and "%2F" show what they are only after
    // decoding. The empty test comes first because front() needs at least one byte.
    if (path.isEmpty() || path.size() > kMaxPath || path.front() != '/' || path.contains('\0'))
        return request;
    request.Command = TInstanceCommand::Open;
    request.File = QFile::decodeName(path);
    request.Hidden = openVerb == "open-hidden";
    return request;
}

TInstanceCommand ParseCommandLine(const QByteArray& line)
{
    return ParseRequestLine(line).Command;
}

QString InstanceSocketName()
{
    // One program per display: a program on another display could not show its window on this one.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    QString safe;
    // The display becomes part of a single file name, so a slash must not survive: ":0" gives
    // "huebench-_0.socket".
    for (QChar c : display)
        safe += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ? c : QLatin1Char('_');
    const QString file =
        QStringLiteral("huebench-%1.socket").arg(safe.isEmpty() ? QStringLiteral("none") : safe);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(file);
    // Has no slash, so both Qt and LockPath place it in the temporary folder, where the user id
    // keeps users apart.
    return QStringLiteral("huebench-%1-%2").arg(::getuid()).arg(file);
}

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent)
{
    // Lets the command type travel through queued signal connections.
    qRegisterMetaType<TInstanceCommand>();
}

TInstanceServer::~TInstanceServer() = default;

bool TInstanceServer::IsListening() const
{
    return server_ && server_->isListening();
}

void TInstanceServer::Close()
{
    if (server_)
        server_->close();
}

QString TInstanceServer::Name() const
{
    return server_ ? server_->fullServerName() : QString();
}

bool TInstanceServer::Listen(const QString& name)
{
    // The name is not compared: a server that already listens has to be closed before it can take
    // another one.
    if (IsListening())
        return true;
    // The server object outlives Close, so listening again reuses it and newConnection is not
    // connected twice.
    if (!server_) {
        server_ = new QLocalServer(this);
        // Only this user may hand actions to the program.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &TInstanceServer::AcceptConnection);
    }
    // Listening would replace a live program's socket file (Qt renames its new socket into
    // place), so a program that answers keeps its name.
    if (InstanceRunning(name))
        return false;
    if (server_->listen(name))
        return true;
    // Other failures, such as a missing folder, do not point to a leftover socket, so nothing is
    // removed for them.
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // The socket of a program that ended without closing it.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void TInstanceServer::AcceptConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadClient(socket); });
        // Set once and not restarted by data, so it limits the whole connection. With the socket
        // as context, the timer's call is dropped when the socket is deleted.
        QTimer::singleShot(kIdleMs, socket, [socket] { socket->abort(); });
    }
}

void TInstanceServer::ReadClient(QLocalSocket* socket)
{
    // One request per connection: later bytes are discarded, so they neither pile up nor start a
    // second action.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine)
            socket->abort();
        return;
    }
    // One byte more than kMaxLine leaves room for the newline. A longer line comes back without it
    // and is dropped below.
    QByteArray line = socket->readLine(kMaxLine + 1);
    if (!line.endsWith('\n')) {
        socket->abort();
        return;
    }
    line.chop(1);
    const TInstanceRequest request = ParseRequestLine(line);
    socket->setProperty("answered", true);
    // The answer says that the line was understood, not how the action went, since the signals are
    // emitted afterwards.
    socket->write(request.Command == TInstanceCommand::None ? "error\n" : "ok\n");
    socket->disconnectFromServer();
    if (request.Command == TInstanceCommand::Open)
        emit FileReceived(request.File, request.Hidden);
    else if (request.Command != TInstanceCommand::None)
        emit CommandReceived(request.Command);
}

// Carries no file, so it does not suit Open: the path would be empty and the receiver would answer
// "error".
TSendResult SendInstanceCommand(const QString& name, TInstanceCommand command, int timeoutMs)
{
    TInstanceRequest request;
    request.Command = command;
    return SendInstanceRequest(name, request, timeoutMs);
}

TSendResult SendInstanceRequest(const QString& name, const TInstanceRequest& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return TSendResult::NotRunning;
    socket.write(RequestLine(request));
    if (!socket.waitForBytesWritten(timeoutMs))
        return TSendResult::NoAnswer;
    // The running program may still be starting; it answers once its event loop runs.
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kMaxLine) {
        // Bytes already received are checked first, because waitForReadyRead waits for new ones.
        // The timeout applies to each wait, not to the whole answer.
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(timeoutMs))
            break;
        answer += socket.readAll();
    }
    // A refusal ("error") and silence both come out as NoAnswer.
    return answer == "ok\n" ? TSendResult::Delivered : TSendResult::NoAnswer;
}

bool InstanceRunning(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // A connection proves that something listens, not that its event loop is running.
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

TStartRole StartOrHandOver(const QString& name, TInstanceCommand command, TInstanceServer& server,
                           QString* error)
{
    TInstanceRequest request;
    request.Command = command;
    return StartOrHandOver(name, request, server, error);
}

TStartRole StartOrHandOver(const QString& name, const TInstanceRequest& request, TInstanceServer& server,
                           QString* error)
{
    // Two starts at once: the second waits until the first listens, then hands its command over.
    QLockFile lock(LockPath(name));
    // The lock is held until return, when Listen has been tried, so a second start then finds the
    // listener. Failing to get it within 15 seconds does not stop the start; it only changes the
    // error text below.
    const bool locked = lock.tryLock(15000);
    const TInstanceCommand command = request.Command;
    const bool plainStart = command == TInstanceCommand::Show || command == TInstanceCommand::StayHidden ||
                            command == TInstanceCommand::Open;
    if (command != TInstanceCommand::None) {
        switch (SendInstanceRequest(name, request)) {
        case TSendResult::Delivered:
            return TStartRole::HandedOver;
        // After the break a plain start still reaches Listen. If the stuck program still accepts
        // connections, Listen returns false, error is set and the role is Primary all the same.
        case TSendResult::NoAnswer:
            // A program that is stuck (or too old to know the verb) is no reason not to start.
            if (plainStart)
                break;
            if (error)
                *error = QStringLiteral("the running program at %1 did not take the command").arg(name);
            return TStartRole::Failed;
        case TSendResult::NotRunning:
            break;
        }
    }
    if (!server.Listen(name) && error) {
        if (InstanceRunning(name))
            *error = QStringLiteral("another program already takes the commands at %1").arg(name);
        else
            *error = QStringLiteral("cannot %1 %2; commands will not reach this program")
                         .arg(locked ? QStringLiteral("listen on") : QStringLiteral("lock"), name);
    }
    // Also reached when Listen failed, so Primary does not prove that the socket is held;
    // server.IsListening() tells.
    return TStartRole::Primary;
}

}  // namespace huebench
