// The portal's answers: first the Response contents alone, then whole requests against a fake
// portal on a private session bus (dbus-daemon), as the desktop would answer them.
#include "platform/portal/screenshot_portal.h"
#include "support/fake_portal_bus.h"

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

// Creates the application object that Qt's event processing needs, once per process and only if
// there is none yet. QCoreApplication keeps references to argc and argv, so these are static and
// live as long as it does. The object is never deleted.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "unit_portal";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The tests expect success with this content, so an answer is judged by its URI and by the
    // file being there, not by whether it is a picture.
    f.write("not really a png");
    return path;
}

}  // namespace

TEST(PortalResponse, ScreenshotTakesOnlyALocalFileUri)
{
    EnsureApp();
    QTemporaryDir dir;
    // The space in the name matters: toString() leaves it readable while toEncoded() writes %20,
    // and both must lead to the same file.
    const QString shot = WriteFile(dir, QStringLiteral("shot 1.png"));
    auto uri = [](const QString& text) { return QVariantMap{{QStringLiteral("uri"), text}}; };

    TPortalResult ok = ScreenshotResponse(0, uri(QUrl::fromLocalFile(shot).toString()));
    EXPECT_EQ(ok.Status, TPortalStatus::Success);
    EXPECT_EQ(ok.FilePath, shot);
    // As portals send it: percent-encoded.
    EXPECT_EQ(ScreenshotResponse(0, uri(QString::fromLatin1(QUrl::fromLocalFile(shot).toEncoded()))).FilePath,
              shot);

    EXPECT_EQ(ScreenshotResponse(1, {}).Status, TPortalStatus::Cancelled);
    // The response code is looked at first: a usable URI doesn't turn code 2 into a success.
    EXPECT_EQ(ScreenshotResponse(2, uri(QUrl::fromLocalFile(shot).toString())).Status,
              TPortalStatus::Refused);
    EXPECT_FALSE(ScreenshotResponse(1, {}).Message.isEmpty());

    // Several of these carry the path of the existing file and are wrong only in the host or the
    // added query, so finding a file at the path is not enough to accept a URI.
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
        EXPECT_TRUE(r.FilePath.isEmpty());
    }
}

TEST(PortalResponse, PickedColorIsThreeChannelsInRange)
{
    EnsureApp();
    const auto color = [](QVariantList v) { return QVariantMap{{QStringLiteral("color"), v}}; };
    const TPortalResult ok = PickColorResponse(0, color({0.0, 0.5, 1.0}));
    ASSERT_EQ(ok.Status, TPortalStatus::Success);
    // Channels run from 0 to 1 and are rounded, not cut: 0.5 x 255 = 127.5 becomes 128.
    EXPECT_EQ(ok.Color, MakeBgrColor(0, 128, 255));
    EXPECT_EQ(PickColorResponse(1, {}).Status, TPortalStatus::Cancelled);
    // The wrong number of channels, values out of range, and two quieter cases: NaN is neither
    // below 0 nor above 1, so a plain range check written that way lets it through, and the text
    // "red" converts to 0 unless the conversion's success is checked.
    for (const QVariantMap& bad :
         {QVariantMap{}, color({0.1, 0.2}), color({0.1, 0.2, 0.3, 0.4}), color({0.1, 1.5, 0.3}),
          color({-0.1, 0.2, 0.3}), color({qQNaN(), 0.2, 0.3}), color({QStringLiteral("red"), 0.2, 0.3})}) {
        EXPECT_EQ(PickColorResponse(0, bad).Status, TPortalStatus::Failed);
    }
}

// Unavailable covers both a service that isn't there and one that lacks the method. The two
// permission errors count as a refusal, and another error such as a timeout is a plain failure.
TEST(PortalResponse, CallErrorsTellAMissingPortalFromARefusal)
{
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"), {}).Status,
              TPortalStatus::Unavailable);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), {}).Status,
              TPortalStatus::Unavailable);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"), {}).Status,
              TPortalStatus::Refused);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), {}).Status,
              TPortalStatus::Refused);
    EXPECT_EQ(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.NoReply"), QStringLiteral("timeout"))
                  .Status,
              TPortalStatus::Failed);
}

namespace {

// Each test has its own session bus, so the desktop's real portal is never asked. The portal's
// name has no owner until Serve is called, which the test for a missing portal relies on.
class PortalOnBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // bus.
        ASSERT_TRUE(bus_.Start()) << "dbus-daemon is needed (scripts/setup installs it)";
    }

    QDBusConnection Client() { return bus_.Client(); }
    // Puts the fake portal on the bus under the portal's well-known name.
    TFakePortal& Serve()
    {
        TFakePortal* fake = bus_.Serve();
        EXPECT_TRUE(fake);
        return *fake;
    }
    // Runs one request to its end.
    std::vector<std::pair<TPortalResult, bool>> Run(TScreenshotPortal& portal,
                                                    const std::function<bool()>& start)
    {
        // Holds each Finished signal, not just the first, so that callers can check that a request
        // ends exactly once. The slot is connected before the request starts so that no early
        // answer is lost.
        std::vector<std::pair<TPortalResult, bool>> finished;
        const QMetaObject::Connection c = QObject::connect(
            &portal, &TScreenshotPortal::Finished,
            [&finished](const TPortalResult& r, bool pick) { finished.emplace_back(r, pick); });
        EXPECT_TRUE(start());
        // After ten seconds without an answer the list comes back empty and the caller's size
        // check fails, instead of the test hanging.
        QDeadlineTimer deadline(10000);
        while (finished.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Any second answer would arrive now.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The lambda refers to the local list, so it must not stay connected after this function
        // returns. Otherwise the next Run on the same portal would call it too.
        QObject::disconnect(c);
        return finished;
    }

    TPrivateSessionBus bus_;
};

}  // namespace

TEST_F(PortalOnBus, ScreenshotArrivesAsTheFileNamedByTheResponse)
{
    QTemporaryDir dir;
    const QString shot = WriteFile(dir, QStringLiteral("Screenshot.png"));
    TFakePortal& fake = Serve();
    fake.Screenshot.Results = {{QStringLiteral("uri"), QUrl::fromLocalFile(shot).toString()}};
    TScreenshotPortal portal(Client());

    const auto finished = Run(portal, [&] { return portal.Screenshot(true); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first.Status, TPortalStatus::Success);
    EXPECT_EQ(finished[0].first.FilePath, shot);
    // The flag tells a color pick from a screenshot; false means screenshot.
    EXPECT_FALSE(finished[0].second);
    EXPECT_EQ(fake.LastOptions.value(QStringLiteral("interactive")).toBool(), true);
    EXPECT_FALSE(portal.Busy());
    // Ours to read, not to delete: the desktop may have saved it for the user.
    EXPECT_TRUE(QFile::exists(shot));

    // The next request gets its own answer.
    const auto again = Run(portal, [&] { return portal.Screenshot(false); });
    ASSERT_EQ(again.size(), 1u);
    // The value was true after the first request, so false shows that the fake received the second
    // one with its own options.
    EXPECT_EQ(fake.LastOptions.value(QStringLiteral("interactive")).toBool(), false);
}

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
    // One portal object serves all the cases, so each unsuccessful end must also leave it ready
    // for the next request.
    for (const auto& c : cases) {
        fake.Screenshot = {c.Response, c.Results};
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
    // The response test above passes a plain list. A D-Bus struct inside a variant map reaches Qt
    // as a QDBusArgument instead, which has to be unpacked before its channels can be read.
    fake.PickAsStruct = true;
    fake.Pick.Results = {{QStringLiteral("color"), QVariantList{1.0, 0.0, 0.2}}};
    TScreenshotPortal portal(Client());
    const auto finished = Run(portal, [&] { return portal.PickColor(); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].second);
    ASSERT_EQ(finished[0].first.Status, TPortalStatus::Success);
    EXPECT_EQ(finished[0].first.Color, MakeBgrColor(255, 0, 51));
}

TEST_F(PortalOnBus, AMissingPortalOrInterfaceIsUnavailable)
{
    {
        TScreenshotPortal portal(Client());  // nobody owns the portal's name
        // Run also expects the start to return true: a missing portal is not known at that moment
        // and is reported later through Finished.
        const auto finished = Run(portal, [&] { return portal.Screenshot(false); });
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].first.Status, TPortalStatus::Unavailable);
    }
    TFakePortal& fake = Serve();
    // Now the name has an owner but the interface is missing, which must look the same to the
    // caller as no portal at all.
    fake.WithInterface = false;
    TScreenshotPortal portal(Client());
    const auto finished = Run(portal, [&] { return portal.PickColor(); });
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first.Status, TPortalStatus::Unavailable);
    // One recorded call means the request did reach the fake and was not repeated after the error.
    EXPECT_EQ(fake.Calls.size(), 1);
}

TEST_F(PortalOnBus, ASecondRequestWhileOneIsOpenIsRefused)
{
    // Run is not used here. With no event processing between the calls, the fake's answer can't be
    // delivered, so the first request is still open when the others are tried.
    Serve();
    TScreenshotPortal portal(Client());
    EXPECT_TRUE(portal.Screenshot(false));
    EXPECT_TRUE(portal.Busy());
    // The refusal is the return value itself, for the same kind of request as well as for a color
    // pick.
    EXPECT_FALSE(portal.Screenshot(true));
    EXPECT_FALSE(portal.PickColor());
}
