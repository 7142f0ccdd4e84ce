/*
 * Checks which backend ChoosePlatform picks from the requested name, the presence of a display and
 * whether X11 was built in, and that the null backend can be created and used. The choice takes
 * all three as arguments, so the table covers each case without changing the environment.
 */
#include "platform/platform_factory.h"
#include "platform/screen_pixels.h"

#include <QtTest>

using namespace huebench;

// Lets the enum be a column of the test table, whose cells are stored by meta type.
Q_DECLARE_METATYPE(huebench::TPlatformKind)

class PlatformFactoryTest : public QObject {
    Q_OBJECT
private slots:
    void Choice_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("built");
        QTest::addColumn<TPlatformKind>("kind");
        QTest::addColumn<bool>("warned");
        const auto X11 = TPlatformKind::X11, Null = TPlatformKind::Null;
        QTest::newRow("X display") << "" << true << true << X11 << false;
        QTest::newRow("no X display") << "" << false << true << Null << false;
        QTest::newRow("built without X11") << "" << true << false << Null << false;
        QTest::newRow("null forced on X") << "null" << true << true << Null << false;
        QTest::newRow("x11 forced without display") << "x11" << false << true << X11 << false;
        // The name is trimmed and compared without case, so this acts like "x11" and is obeyed
        // even without a display.
        QTest::newRow("any case, blanks") << " X11 " << false << true << X11 << false;
        // A forced backend that is not built falls back to Null with a warning; without a request
        // the same fallback is silent.
        QTest::newRow("x11 forced, not built") << "x11" << true << false << Null << true;
        // An unknown name warns and then counts as no request: X11 with a display, Null without
        // one.
        QTest::newRow("unknown value") << "wayland" << true << true << X11 << true;
        QTest::newRow("unknown value, no display") << "win32" << false << true << Null << true;
    }
    void Choice()
    {
        QFETCH(QString, requested);
        QFETCH(bool, display);
        QFETCH(bool, built);
        QFETCH(TPlatformKind, kind);
        QFETCH(bool, warned);
        const TPlatformChoice choice = ChoosePlatform(requested, display, built);
        QCOMPARE(choice.Kind, kind);
        QCOMPARE(!choice.Warning.isEmpty(), warned);
    }

    // The null backend runs the shared services and reads nothing from the screen.
    void NullBackendReadsNothing()
    {
        const std::unique_ptr<TPlatform> platform = CreatePlatform(TPlatformKind::Null);
        TScreenPixels& screen = platform->ScreenPixels();
        QVERIFY(!screen.Open());
        QCOMPARE(screen.PixelAt(QPointF(1, 1)), std::nullopt);
        // Close must be harmless after an Open that returned false.
        screen.Close();
        QVERIFY(!platform->ExecutablePath().isEmpty());
    }
};

QTEST_MAIN(PlatformFactoryTest)
#include "platform_factory_test.moc"
