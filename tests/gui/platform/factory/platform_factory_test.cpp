/*
 * Checks how a platform backend is chosen from a request and the state of the session, and how the
 * null backend behaves. Choice_data lists the cases and Qt Test runs Choice once for each row. The
 * inputs are passed as arguments, so those results do not depend on the desktop the tests run on.
 * Only the last test creates a backend and uses it.
 */
#include "platform/platform_factory.h"
#include "platform/screen_pixels.h"

#include <QtTest>

using namespace huebench;

// Lets the enum be stored in a QVariant, which the kind column and its QFETCH need.
Q_DECLARE_METATYPE(huebench::TPlatformKind)

class PlatformFactoryTest : public QObject {
    Q_OBJECT
private slots:
    void Choice_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<TPlatformKind>("kind");
        QTest::addColumn<bool>("warned");
        // The values in a row follow the order of the columns above: request, X display, built
        // with X11, Wayland, then the expected kind and warning.
        const auto X11 = TPlatformKind::X11, Null = TPlatformKind::Null;
        QTest::newRow("X display") << "" << true << true << false << X11 << false;
        QTest::newRow("no X display") << "" << false << true << false << Null << false;
        QTest::newRow("built without X11") << "" << true << false << false << Null << false;
        QTest::newRow("null forced on X") << "null" << true << true << false << Null << false;
        // A forced backend is taken even when the session does not seem to offer it. Only a build
        // without X11 overrules the request, with a warning.
        QTest::newRow("x11 forced without display") << "x11" << false << true << false << X11 << false;
        QTest::newRow("any case, blanks") << " X11 " << false << true << false << X11 << false;
        QTest::newRow("x11 forced, not built") << "x11" << true << false << false << Null << true;
        // An unknown value gives a warning and then the same choice as an empty request.
        QTest::newRow("unknown value") << "wayland" << true << true << false << X11 << true;
        QTest::newRow("unknown value, no display") << "win32" << false << true << false << Null << true;
        const auto Portal = TPlatformKind::Portal;
        QTest::newRow("Wayland, native") << "" << false << true << true << Portal << false;
        QTest::newRow("Wayland through XWayland") << "" << true << true << true << Portal << false;
        QTest::newRow("Wayland, x11 forced") << "x11" << true << true << true << X11 << false;
        QTest::newRow("Wayland, null forced") << "null" << true << true << true << Null << false;
        QTest::newRow("portal forced on X") << "Portal" << true << true << false << Portal << false;
        QTest::newRow("Wayland, unknown value") << "bogus" << true << true << true << Portal << true;
    }
    void Choice()
    {
        QFETCH(QString, requested);
        QFETCH(bool, display);
        QFETCH(bool, built);
        QFETCH(bool, wayland);
        QFETCH(TPlatformKind, kind);
        QFETCH(bool, warned);
        const TPlatformChoice choice = ChoosePlatform(requested, display, built, wayland);
        QCOMPARE(choice.Kind, kind);
        // Only the presence of a warning is compared, so its wording can change freely.
        QCOMPARE(!choice.Warning.isEmpty(), warned);
    }

    void WaylandSession()
    {
        // Either argument is enough on its own, and the second is compared without regard to case
        // or surrounding blanks.
        QVERIFY(IsWaylandSession(QStringLiteral("wayland-0"), QString()));
        QVERIFY(IsWaylandSession(QString(), QStringLiteral("wayland")));
        QVERIFY(IsWaylandSession(QString(), QStringLiteral(" Wayland ")));
        QVERIFY(!IsWaylandSession(QString(), QStringLiteral("x11")));
        QVERIFY(!IsWaylandSession(QString(), QString()));
    }

    // The null backend runs the shared services and reads nothing from the screen.
    void NullBackendReadsNothing()
    {
        const std::unique_ptr<TPlatform> platform = CreatePlatform(TPlatformKind::Null);
        TScreenPixels& screen = platform->ScreenPixels();
        QVERIFY(!screen.Open());
        // Reading after the failed Open() must give no value, not a made-up colour.
        QCOMPARE(screen.PixelAt(QPointF(1, 1)), std::nullopt);
        screen.Close();
        QVERIFY(!platform->ExecutablePath().isEmpty());
    }
};

QTEST_MAIN(PlatformFactoryTest)
#include "platform_factory_test.moc"
