// The portal's answers: first the Response contents alone, then whole requests against a fake
// portal on a private session bus (dbus-daemon), as the desktop would answer them.
#include "platform/portal/screenshot_portal.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace huebench;

namespace {

// At most one application object exists per process, and it is never deleted. argc, name and argv
// are static because QCoreApplication keeps referring to them for as long as it lives. If an
// instance exists already, app is null and nothing is created.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "unit_portal";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// The file is no real image, so a test that succeeds with this path shows that the answer is
// accepted without its contents being decoded. It lives only as long as dir, which removes its
// folder when destroyed.
QString WriteFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // f is flushed and closed by its destructor on return, so the bytes are in the file before the
    // caller uses the path.
    f.write("not really a png");
    return path;
}

}  // namespace

TEST(PortalResponse, ScreenshotTakesOnlyALocalFileUri)
{
    EnsureApp();
    QTemporaryDir dir;
    // The blank in the name matters: toString() leaves it as a blank and toEncoded() turns it into
    // %20, so the two checks below cover both spellings of the same path.
    const QString shot = WriteFile(dir, QStringLiteral("shot 1.png"));
    auto uri = [](const QString& text) { return QVariantMap{{QStringLiteral("uri"), text}}; };

    TPortalResult ok = ScreenshotResponse(0, uri(QUrl::fromLocalFile(shot).toString()));
    EXPECT_EQ(ok.Status, TPortalStatus::Success);
    EXPECT_EQ(ok.FilePath, shot);
    // As portals send it: percent-encoded.
    EXPECT_EQ(ScreenshotResponse(0, uri(QString::fromLatin1(QUrl::fromLocalFile(shot).toEncoded()))).FilePath,
              shot);

    EXPECT_EQ(ScreenshotResponse(1, {}).Status, TPortalStatus::Cancelled);
    // The uri is a good one here, yet the code 2 decides: the results count only when the code is
    // 0.
    EXPECT_EQ(ScreenshotResponse(2, uri(QUrl::fromLocalFile(shot).toString())).Status,
              TPortalStatus::Refused);
    EXPECT_FALSE(ScreenshotResponse(1, {}).Message.isEmpty());

    // All of these come with code 0, so the uri alone has to make the answer fail. The host and
    // query rows name the file that does exist, so finding the file is not enough: the uri has to
    // be plain and local as well.
    const QString bad[] = {
        QString(),
        QStringLiteral("https://example.com/shot.png"),
        QStringLiteral("file://otherhost") + shot,
        QUrl::fromLocalFile(shot).toString() + QStringLiteral("?x=1"),
        QStringLiteral("smb://server/share/shot.png"),
        QStringLiteral("/tmp/not-a-uri.png"),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))).toString(),
        QUrl::fromLocalFile(dir.path()).toString(),  // a folder
    };
    for (const QString& text : bad) {
        const TPortalResult r = ScreenshotResponse(0, uri(text));
        EXPECT_EQ(r.Status, TPortalStatus::Failed) << text.toStdString();
        EXPECT_FALSE(r.Message.isEmpty());
        // A rejected answer carries no path, so a caller that overlooks the status has no file to
        // open by mistake.
        EXPECT_TRUE(r.FilePath.isEmpty());
    }
}

TEST(PortalResponse, PickedColorIsThreeChannelsInRange)
{
    EnsureApp();
    const auto color = [](QVariantList v) { return QVariantMap{{QStringLiteral("color"), v}}; };
    // Channels run from 0 to 1 and are scaled to 0..255 with rounding: 0.5 * 255 = 127.5 becomes
    // 128.
    const TPortalResult ok = PickColorResponse(0, color({0.0, 0.5, 1.0}));
    ASSERT_EQ(ok.Status, TPortalStatus::Success);
    EXPECT_EQ(ok.Color, MakeBgrColor(0, 128, 255));
    EXPECT_EQ(PickColorResponse(1, {}).Status, TPortalStatus::Cancelled);
    // In order: no color, too few and too many channels, one above 1, one below 0, not a number,
    // and text. NaN needs its own row because each comparison with it is false, so a check of the
    // form "below 0 or above 1" would let it pass.
    for (const QVariantMap& bad :
         {QVariantMap{}, color({0.1, 0.2}), color({0.1, 0.2, 0.3, 0.4}), color({0.1, 1.5, 0.3}),
          color({-0.1, 0.2, 0.3}), color({qQNaN(), 0.2, 0.3}), color({QStringLiteral("red"), 0.2, 0.3})}) {
        EXPECT_EQ(PickColorResponse(0, bad).Status, TPortalStatus::Failed);
    }
}

// The error's name picks the status. An unknown service or method means there is no portal to ask,
// NotAllowed means it was asked and said no, and NoReply tells neither, so it counts as a plain
// failure.
TEST(PortalResponse, CallErrorsTellAMissingPortalFromARefusal)
{
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"), {}).Status,
              TPortalStatus::Unavailable);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), {}).Status,
              TPortalStatus::Unavailable);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"), {}).Status,
              TPortalStatus::Refused);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.NoReply"), QStringLiteral("timeout"))
                  .Status,
              TPortalStatus::Failed);
}

namespace {

// The portal's desktop object as a fake: answers Screenshot and PickColor with a request handle
// and then that request's Response, as the test scripted it.
class TFakePortal : public QDBusVirtualObject {
public:
    explicit TFakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    // When false, each call is answered with an UnknownInterface error, as from a desktop whose
    // portal lacks the Screenshot interface.
    bool WithInterface = true;
    // Sent as the signal's first argument, with Results as the second. Tests set both before
    // starting a request, and they stay in force for later requests until changed.
    uint Response = 0;
    QVariantMap Results;
    bool PickAsStruct = false;  // PickColor's color as a real (ddd)
    // Options of the latest call that got past the interface check; a call answered with the error
    // leaves them as they were.
    QVariantMap LastOptions;
    // Counts calls answered with an error too, so a test can tell that a request was not repeated.
    int Calls = 0;

    QString introspect(const QString&) const override { return {}; }
    // Answers in two steps, as a portal does: the method reply carries only the request's handle,
    // and the outcome follows as a Response signal sent from that handle's path. Returning true
    // tells QtDBus that the message has been dealt with.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        ++Calls;
        if (!WithInterface || message.interface() != QLatin1String("org.freedesktop.portal.Screenshot")) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                         QStringLiteral("no such interface")));
            return true;
        }
        // Both portal methods take the parent window first and the options second. A missing
        // argument gives an invalid variant and so an empty map.
        LastOptions = qdbus_cast<QVariantMap>(message.arguments().value(1));
        // The handle follows the portal's rule, so a client can work it out before it calls: the
        // caller's unique name without its colon and with dots as underscores, then its
        // handle_token. A caller :1.5 with token abc gets .../request/1_5/abc.
        QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(sender, LastOptions.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        QVariantMap results = Results;
        if (PickAsStruct && message.member() == QLatin1String("PickColor")) {
            const QVariantList c = results.value(QStringLiteral("color")).toList();
            // Left as a QVariantList, the color would travel as an array of variants. Building the
            // argument by hand puts three doubles in a structure on the bus, which the receiver
            // has to unpack differently.
            QDBusArgument arg;
            arg.beginStructure();
            arg << c.value(0).toDouble() << c.value(1).toDouble() << c.value(2).toDouble();
            arg.endStructure();
            results[QStringLiteral("color")] = QVariant::fromValue(arg);
        }
        // The signal's path is the handle from the reply. It names no receiver, so it reaches the
        // client only through a subscription to that path.
        QDBusMessage signal = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << Response << results;
        bus_.send(signal);
        return true;
    }

private:
    QDBusConnection bus_;
};

// Each test gets its own bus daemon, with the fake and the client on separate connections to it,
// so messages really cross a bus and the user's session bus is left alone. SetUp must have read
// the address before Client or Serve can connect.
class PortalOnBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // Without --nofork the daemon could detach from the QProcess, and kill() in TearDown would
        // miss it. The address is printed to standard output, where the loop below waits for it.
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForStarted(5000)) << "dbus-daemon is needed (scripts/setup installs it)";
        QDeadlineTimer deadline(10000);
        // Waits for a whole line, since part of an address would be useless. If none comes within
        // 10 seconds, the address is most likely empty and the assertion below stops the test.
        while (!daemon_.canReadLine() && !deadline.hasExpired())
            daemon_.waitForReadyRead(200);
        address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
    }
    void TearDown() override
    {
        // Qt keeps connections by name, and connectToBus with a name in use returns the old one.
        // Without these two lines the next test would get a connection to this test's dead daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-client"));
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    QDBusConnection Client()
    {
        // Calling this again within a test gives the same connection, because the name is already
        // known to Qt.
        return QDBusConnection::connectToBus(address_, QStringLiteral("portal-client"));
    }
    // Puts the fake portal on the bus under the portal's well-known name.
    TFakePortal& Serve()
    {
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("portal-service"));
        EXPECT_TRUE(service.isConnected());
        fake_ = std::make_unique<TFakePortal>(service);
        // The object is registered before the name, so whoever finds the portal by its name finds
        // the object behind it too.
        EXPECT_TRUE(
            service.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), fake_.get()));
        EXPECT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        return *fake_;
    }
    // Runs one request to its end.
    std::vector<std::pair<TPortalResult, bool>> Run(TScreenshotPortal& portal,
                                                    const std::function<bool()>& start)
    {
        // Each entry is one Finished signal: the result, and whether it came from PickColor rather
        // than Screenshot. The list is empty after a timeout, which is why the callers first
        // assert a size of 1.
        std::vector<std::pair<TPortalResult, bool>> finished;
        const QMetaObject::Connection c = QObject::connect(
            &portal, &TScreenshotPortal::Finished,
            [&finished](const TPortalResult& r, bool pick) { finished.emplace_back(r, pick); });
        // The connection is made before the start, so a request that ends at once is recorded as
        // well.
        EXPECT_TRUE(start());
        QDeadlineTimer deadline(10000);
        while (finished.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Any second answer would arrive now.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The lambda refers to the local list, so it must be detached before that list goes out of
        // use; the portal lives on in the caller.
        QObject::disconnect(c);
        return finished;
    }

    QProcess daemon_;
    QString address_;
    std::unique_ptr<TFakePortal> fake_;
};

}  // namespace

TEST_F(PortalOnBus, ScreenshotArrivesAsTheFileNamedByTheResponse)
{
    QTemporaryDir dir;
    const QString shot = WriteFile(dir, QStringLiteral("Screenshot.png"));
    TFakePortal& fake = Serve();
    fake.Results = {{QStringLiteral("uri"), QUrl::fromLocalFile(shot).toString()}};
    TScreenshotPortal portal(Client());

    const auto finished = Run(portal, [&] { return portal.Screenshot(true); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first.Status, TPortalStatus::Success);
    EXPECT_EQ(finished[0].first.FilePath, shot);
    EXPECT_FALSE(finished[0].second);
    EXPECT_EQ(fake.LastOptions.value(QStringLiteral("interactive")).toBool(), true);
    // Busy has to be false again by now, or the second request below would be refused at its
    // start.
    EXPECT_FALSE(portal.Busy());
    // Ours to read, not to delete: the desktop may have saved it for the user.
    EXPECT_TRUE(QFile::exists(shot));

    // The next request gets its own answer.
    const auto again = Run(portal, [&] { return portal.Screenshot(false); });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(fake.LastOptions.value(QStringLiteral("interactive")).toBool(), false);
}

// One portal object goes through all four answers in a row, so a request that did not end properly
// would show as a refused start in the next round. The last row reports success but has no uri at
// all.
TEST_F(PortalOnBus, CancelRefusalAndABadUriEndTheRequestOnceWithAMessage)
{
    TFakePortal& fake = Serve();
    TScreenshotPortal portal(Client());
    const struct {
        uint Response;
        QVariantMap Results;
        TPortalStatus Status;
    } cases[] = {
        {1, {}, TPortalStatus::Cancelled},
        {2, {}, TPortalStatus::Refused},
        {0, {{QStringLiteral("uri"), QStringLiteral("http://example.com/a.png")}}, TPortalStatus::Failed},
        {0, {}, TPortalStatus::Failed},
    };
    for (const auto& c : cases) {
        fake.Response = c.Response;
        fake.Results = c.Results;
        const auto finished = Run(portal, [&] { return portal.Screenshot(false); });
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].first.Status, c.Status);
        EXPECT_FALSE(finished[0].first.Message.isEmpty());
        EXPECT_FALSE(portal.Busy());
    }
}

TEST_F(PortalOnBus, PickColorReadsTheStructFromTheBus)
{
    TFakePortal& fake = Serve();
    fake.PickAsStruct = true;
    // The fake turns this list into a structure before sending. Each channel is then scaled by
    // 255, so 0.2 becomes 51.
    fake.Results = {{QStringLiteral("color"), QVariantList{1.0, 0.0, 0.2}}};
    TScreenshotPortal portal(Client());
    const auto finished = Run(portal, [&] { return portal.PickColor(); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].second);
    ASSERT_EQ(finished[0].first.Status, TPortalStatus::Success);
    EXPECT_EQ(finished[0].first.Color, MakeBgrColor(255, 0, 51));
}

// Two ways to have no portal: nobody owns the bus name, or its owner does not know the interface.
// Both must end as Unavailable through the Finished signal, although the start itself succeeds.
TEST_F(PortalOnBus, AMissingPortalOrInterfaceIsUnavailable)
{
    {
        TScreenshotPortal portal(Client());  // nobody owns the portal's name
        const auto finished = Run(portal, [&] { return portal.Screenshot(false); });
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].first.Status, TPortalStatus::Unavailable);
    }
    TFakePortal& fake = Serve();
    fake.WithInterface = false;
    TScreenshotPortal portal(Client());
    const auto finished = Run(portal, [&] { return portal.PickColor(); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first.Status, TPortalStatus::Unavailable);
    // One call only: the error ends the request without a second try.
    EXPECT_EQ(fake.Calls, 1);
}

TEST_F(PortalOnBus, ASecondRequestWhileOneIsOpenIsRefused)
{
    Serve();
    TScreenshotPortal portal(Client());
    // The test runs no event loop between these calls, so the first request is still open when the
    // other two arrive. Both kinds share the one slot: an open Screenshot blocks PickColor too.
    EXPECT_TRUE(portal.Screenshot(false));
    EXPECT_TRUE(portal.Busy());
    EXPECT_FALSE(portal.Screenshot(true));
    EXPECT_FALSE(portal.PickColor());
}
