/*
 * Checks how a second start of the program passes its request to the one already running. The
 * first tests cover the text side: command-line switches become a command, and requests become
 * single protocol lines that are parsed back strictly. The channel tests then start probe
 * processes that share a local socket with the test, wait until a probe reports its role, send it
 * something and read what it printed. Waiting for the role comes first, because a request sent
 * earlier could find nobody listening and take the socket itself.
 */
#include "system/instance_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace huebench;

namespace {

// Qt allows one application object per process and keeps referring to argc and argv, so they are
// static. An object that already exists is left in place; one made here is never deleted.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "unit_instance";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// A probe process: NAME VERB HOLD_MS.
std::unique_ptr<QProcess> StartProbe(const QString& name, const QString& verb, int holdMs)
{
    // Destroying a QProcess kills a probe that is still running, so a test that stops early leaves
    // none behind.
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(INSTANCE_PROBE), {name, verb, QString::number(holdMs)});
    // An ASSERT would not compile here, since it returns without a value.
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
}

// Waits until the probe printed its first line (its role) and returns it.
QString WaitRole(QProcess& p)
{
    // The test has no event loop running, so the process is polled in short steps. A probe that
    // stays silent for 20 seconds gives an empty string, which then fails the caller's comparison.
    QDeadlineTimer deadline(20000);
    while (!p.canReadLine() && !deadline.hasExpired())
        p.waitForReadyRead(200);
    return QString::fromLatin1(p.readLine()).trimmed();
}

QString FinishOutput(QProcess& p)
{
    // Returns only what has not been read yet: after WaitRole the role line is missing, without it
    // the output starts with the role.
    p.waitForFinished(20000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

class InstanceChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the sockets and processes that the tests use.
        EnsureApp();
        ASSERT_TRUE(dir_.isValid());
        // The socket lies in a folder of its own for each test, so parallel runs and leftovers
        // cannot meet.
        name_ = dir_.filePath(QStringLiteral("hb.socket"));
    }
    QTemporaryDir dir_;
    QString name_;
};

}  // namespace

TEST(InstanceArguments, SwitchesAreTakenOutAndCheckedTheRestIsKept)
{
    struct TCase {
        QStringList Args;
        TInstanceCommand Command;
        QStringList Rest;
        bool Error;
    };
    // Command and error are independent. A bad delay still reports CaptureArea, so a caller has to
    // look at Error before it acts. A delay is accepted only with a capture. Repeating the same
    // switch is harmless, while two different actions are an error. Arguments that are not
    // recognised stay in Rest in their order.
    const TCase cases[] = {
        {{"--capture", "screen"}, TInstanceCommand::CaptureScreen, {}, false},
        {{"--capture=area", "shot.png"}, TInstanceCommand::CaptureArea, {"shot.png"}, false},
        {{"-h", "--pick"}, TInstanceCommand::Pick, {"-h"}, false},
        {{"screen", "--pick", "--pick"}, TInstanceCommand::Pick, {"screen"}, false},
        {{"a.png"}, TInstanceCommand::None, {"a.png"}, false},
        {{"--capture"}, TInstanceCommand::None, {}, true},
        {{"--capture", "window", "--delay", "3"}, TInstanceCommand::CaptureWindow, {}, false},
        {{"--delay=2", "--capture=area"}, TInstanceCommand::CaptureArea, {}, false},
        {{"--capture", "everything"}, TInstanceCommand::None, {}, true},
        {{"--capture", "area", "--delay", "-1"}, TInstanceCommand::CaptureArea, {}, true},
        {{"--capture", "area", "--delay", "1.5"}, TInstanceCommand::CaptureArea, {}, true},
        {{"--capture", "area", "--delay"}, TInstanceCommand::CaptureArea, {}, true},
        {{"--pick", "--delay", "2"}, TInstanceCommand::Pick, {}, true},
        {{"--capture=", "x"}, TInstanceCommand::None, {"x"}, true},
        {{"--pick", "--capture", "screen"}, TInstanceCommand::Pick, {}, true},
    };
    for (const TCase& c : cases) {
        const TCommandLineAction a = ParseActionArguments(c.Args);
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(a.Command, c.Command);
        EXPECT_EQ(a.Rest, c.Rest);
        EXPECT_EQ(!a.Error.isEmpty(), c.Error);
        // The argument 3 occurs in one row only, the window capture with a delay.
        if (!c.Error && c.Args.contains(QStringLiteral("3"))) {
            EXPECT_EQ(a.Delay, 3);
        }
    }
}

TEST(InstanceProtocol, OnlyTheExactKnownLinesAreCommands)
{
    EXPECT_EQ(ParseCommandLine("huebench 1 capture-screen"), TInstanceCommand::CaptureScreen);
    EXPECT_EQ(ParseCommandLine("huebench 1 capture-area"), TInstanceCommand::CaptureArea);
    EXPECT_EQ(ParseCommandLine("huebench 1 capture-window"), TInstanceCommand::CaptureWindow);
    EXPECT_EQ(ParseCommandLine("huebench 1 pick"), TInstanceCommand::Pick);
    // Each entry is a near miss: a blank or CR at the end, other letter case, another protocol
    // number, an unknown verb. The explicit length keeps the bytes after the NUL, which would
    // otherwise be cut off and leave a valid command.
    for (const QByteArray& bad : {QByteArray(), QByteArray("pick"), QByteArray("huebench 1 pick "),
                                  QByteArray("huebench 1 PICK"), QByteArray("huebench 2 pick"),
                                  QByteArray("huebench 1 pick\r"), QByteArray("huebench 1 pick\0x", 18),
                                  QByteArray("huebench 1 open /etc/passwd"), QByteArray("huebench 1 ")}) {
        EXPECT_EQ(ParseCommandLine(bad), TInstanceCommand::None) << bad.toStdString();
    }
}

TEST(InstanceProtocol, AFileTravelsAsAnAbsolutePathAndNothingElse)
{
    // Names with spaces, line breaks, non-ASCII and percent signs arrive unchanged.
    for (const QString& path : {QStringLiteral("/tmp/a b.png"), QStringLiteral("/tmp/x\ny.png"),
                                QStringLiteral("/home/u/Bilder/größe 100%.png")}) {
        for (bool hidden : {false, true}) {
            QByteArray line = RequestLine({TInstanceCommand::Open, path, hidden});
            ASSERT_TRUE(line.endsWith('\n'));
            // A line break inside the path must be encoded, or it would end the message early.
            EXPECT_EQ(line.count('\n'), 1);
            // The parser expects the line without its terminator.
            line.chop(1);
            const TInstanceRequest r = ParseRequestLine(line);
            EXPECT_EQ(r.Command, TInstanceCommand::Open) << line.toStdString();
            EXPECT_EQ(r.File, path);
            EXPECT_EQ(r.Hidden, hidden);
        }
    }
    EXPECT_EQ(ParseRequestLine("huebench 1 show").Command, TInstanceCommand::Show);
    EXPECT_EQ(ParseRequestLine("huebench 1 hidden").Command, TInstanceCommand::StayHidden);
    // Relative paths, embedded NULs, unencoded text, overlong paths and a missing path are refused.
    for (const QByteArray& bad :
         {QByteArray("huebench 1 open"), QByteArray("huebench 1 open "), QByteArray("huebench 1 open a.png"),
          QByteArray("huebench 1 open %2E%2E%2Fa.png"), QByteArray("huebench 1 open %2Ftmp%00x.png"),
          QByteArray("huebench 1 open %2Ftmp/a.png"), QByteArray("huebench 1 open %2Fa b"),
          QByteArray("huebench 1 opened %2Fa.png"), QByteArray("huebench 1 open-hidden"),
          QByteArray("huebench 1 open %2F") + QByteArray(4096, 'a'), QByteArray("huebench 1 show ")}) {
        // The overlong path decodes to a slash and 4096 letters. The message shows at most 60
        // bytes of it.
        EXPECT_EQ(ParseRequestLine(bad).Command, TInstanceCommand::None) << bad.left(60).toStdString();
    }
}

TEST_F(InstanceChannel, APlainStartTakesItsSwitchAndFirstExistingFile)
{
    QFile f(dir_.filePath(QStringLiteral("shot.png")));
    // The file only has to exist; it stays empty.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString file = QFileInfo(f).absoluteFilePath();
    struct TCase {
        QStringList Args;
        TInstanceCommand Command;
        bool Hidden;
        QString File;
    };
    // The hidden switch is known in several spellings and in any letter case. Missing files and
    // folders are passed over until a real file is found. Hidden alone gives StayHidden, but
    // together with a file the command is Open and the flag carries the wish.
    const TCase cases[] = {
        {{}, TInstanceCommand::Show, false, {}},
        {{"--HIDDEN"}, TInstanceCommand::StayHidden, true, {}},
        {{"/Hidden", "missing.png"}, TInstanceCommand::StayHidden, true, {}},
        {{"missing.png", file, "-h"}, TInstanceCommand::Open, true, file},
        {{dir_.path(), file}, TInstanceCommand::Open, false, file},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const TInstanceRequest r = PlainStartRequest(c.Args);
        EXPECT_EQ(r.Command, c.Command);
        EXPECT_EQ(r.Hidden, c.Hidden);
        EXPECT_EQ(r.File, c.File);
    }
}

TEST_F(InstanceChannel, APlainStartHandsOverToTheRunningProgramAndEnds)
{
    // The probe would stay for 10 seconds, long enough for all requests, and is killed as soon as
    // they are done.
    auto running = StartProbe(name_, QStringLiteral("none"), 10000);
    ASSERT_EQ(WaitRole(*running), QStringLiteral("primary"));
    QString error;
    for (const TInstanceRequest& r :
         {TInstanceRequest{TInstanceCommand::Show, {}, false},
          TInstanceRequest{TInstanceCommand::StayHidden, {}, true},
          TInstanceRequest{TInstanceCommand::Open, QStringLiteral("/tmp/a b.png"), true}}) {
        // A fresh server for every request; after a hand-over it must not have begun to listen.
        TInstanceServer second;
        EXPECT_EQ(StartOrHandOver(name_, r, second, &error), TStartRole::HandedOver);
        EXPECT_FALSE(second.IsListening());
    }
    running->kill();
    const QString out = FinishOutput(*running);
    // One string for all three lines, so their order is checked as well as their content.
    EXPECT_TRUE(out.contains(QLatin1String("got show\ngot hidden\ngot open hidden /tmp/a b.png\n")))
        << out.toStdString();

    // With nobody there, the same start becomes the program.
    TInstanceServer alone;
    EXPECT_EQ(StartOrHandOver(dir_.filePath(QStringLiteral("none.socket")),
                              TInstanceRequest{TInstanceCommand::Show, {}, false}, alone, &error),
              TStartRole::Primary);
    EXPECT_TRUE(alone.IsListening());
}

TEST_F(InstanceChannel, ACommandStartHandsItsCommandToTheRunningProgram)
{
    auto running = StartProbe(name_, QStringLiteral("none"), 10000);
    ASSERT_EQ(WaitRole(*running), QStringLiteral("primary"));

    TInstanceServer second;
    QString error;
    EXPECT_EQ(StartOrHandOver(name_, TInstanceCommand::CaptureArea, second, &error), TStartRole::HandedOver);
    EXPECT_FALSE(second.IsListening());
    // Sending needs no server object and takes no role.
    EXPECT_EQ(SendInstanceCommand(name_, TInstanceCommand::Pick), TSendResult::Delivered);

    // A plain start next to a running program runs on its own and says why it takes no commands.
    TInstanceServer plain;
    EXPECT_EQ(StartOrHandOver(name_, TInstanceCommand::None, plain, &error), TStartRole::Primary);
    // The role Primary alone does not mean that commands can arrive; IsListening tells that.
    EXPECT_FALSE(plain.IsListening());
    EXPECT_FALSE(error.isEmpty());

    running->kill();
    const QString out = FinishOutput(*running);
    EXPECT_TRUE(out.contains(QLatin1String("got capture-area\ngot pick\n"))) << out.toStdString();
}

TEST_F(InstanceChannel, UnknownOrOverlongMessagesAreRefusedAndChangeNothing)
{
    auto running = StartProbe(name_, QStringLiteral("none"), 10000);
    ASSERT_EQ(WaitRole(*running), QStringLiteral("primary"));

    // Talks to the socket directly, because the regular functions would not send malformed text.
    // It reads until the other side closes or is silent for 3 seconds; the last readAll collects
    // bytes that came in together with the disconnect.
    auto exchange = [this](const QByteArray& message) {
        QLocalSocket s;
        s.connectToServer(name_);
        EXPECT_TRUE(s.waitForConnected(2000));
        s.write(message);
        s.waitForBytesWritten(2000);
        QByteArray answer;
        while (s.state() == QLocalSocket::ConnectedState && s.waitForReadyRead(3000))
            answer += s.readAll();
        answer += s.readAll();
        return answer;
    };
    EXPECT_EQ(exchange("huebench 1 delete-everything\n"), QByteArray("error\n"));
    // The blank before the line end is enough for a refusal.
    EXPECT_EQ(exchange("huebench 1 pick \n"), QByteArray("error\n"));
    // No line end in sight: dropped without an answer.
    EXPECT_EQ(exchange(QByteArray(20000, 'x')), QByteArray());
    // The program still takes a proper command afterwards.
    EXPECT_EQ(SendInstanceCommand(name_, TInstanceCommand::CaptureScreen), TSendResult::Delivered);

    running->kill();
    const QString out = FinishOutput(*running);
    // Exactly one line, from the proper command: the refused messages were not reported as
    // commands.
    EXPECT_EQ(out.count(QLatin1String("got ")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("got capture-screen"))) << out.toStdString();
}

TEST_F(InstanceChannel, TheSocketOfAProgramThatWasKilledIsTakenOver)
{
    auto dead = StartProbe(name_, QStringLiteral("none"), 10000);
    ASSERT_EQ(WaitRole(*dead), QStringLiteral("primary"));
    // A killed process cannot clean up, so its socket file stays. Waiting for its end makes sure
    // that nobody is listening any more.
    dead->kill();
    dead->waitForFinished(5000);
    ASSERT_TRUE(QFile::exists(name_));  // left behind
    // A socket file without a listener must not count as a running program.
    EXPECT_FALSE(InstanceRunning(name_));
    EXPECT_EQ(SendInstanceCommand(name_, TInstanceCommand::Pick), TSendResult::NotRunning);

    TInstanceServer server;
    QString error;
    // Same name as before: the stale file has to be replaced, not reported as an error.
    EXPECT_EQ(StartOrHandOver(name_, TInstanceCommand::Pick, server, &error), TStartRole::Primary);
    EXPECT_TRUE(server.IsListening()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    // And it takes the next start's command.
    std::vector<TInstanceCommand> received;
    QObject::connect(&server, &TInstanceServer::CommandReceived,
                     [&received](TInstanceCommand c) { received.push_back(c); });
    QProcess next;
    next.start(QStringLiteral(INSTANCE_PROBE),
               {name_, QStringLiteral("capture-screen"), QStringLiteral("0")});
    // The server lives in this process, so its events must be handled while the probe runs. A
    // blocking waitForFinished would leave the probe without an answer.
    QDeadlineTimer deadline(20000);
    while (next.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more pass for events that arrived just as the probe ended.
    QCoreApplication::processEvents();
    EXPECT_EQ(QString::fromLatin1(next.readAllStandardOutput()).trimmed(), QStringLiteral("handed-over"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], TInstanceCommand::CaptureScreen);
}

TEST_F(InstanceChannel, TwoStartsAtOnceEndWithOneProgram)
{
    // Both starts race for the socket, so the test is repeated, each time with a new name that no
    // earlier round has touched.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString name = dir_.filePath(QStringLiteral("two%1.socket").arg(round));
        // The 3 seconds keep the winner alive until the other start has reached it.
        auto a = StartProbe(name, QStringLiteral("capture-screen"), 3000);
        auto b = StartProbe(name, QStringLiteral("pick"), 3000);
        const QString outA = FinishOutput(*a);
        const QString outB = FinishOutput(*b);
        const bool aPrimary = outA.startsWith(QLatin1String("primary\n"));
        const bool bPrimary = outB.startsWith(QLatin1String("primary\n"));
        // Fails both when two programs run and when none does.
        ASSERT_NE(aPrimary, bPrimary) << outA.toStdString() << "|" << outB.toStdString();
        const QString& primary = aPrimary ? outA : outB;
        const QString& other = aPrimary ? outB : outA;
        EXPECT_EQ(other.trimmed(), QStringLiteral("handed-over"));
        // The winner must have received the verb of the other start, not its own.
        EXPECT_TRUE(
            primary.contains(aPrimary ? QLatin1String("got pick") : QLatin1String("got capture-screen")))
            << primary.toStdString();
    }
}
