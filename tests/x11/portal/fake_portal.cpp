// A stand-in for the desktop portal on a private session bus: Screenshot answers with a PNG of one
// color written into a folder, PickColor with that color. Each call is printed on stdout.
// huebench-fake-portal WIDTH HEIGHT RRGGBB FOLDER
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QImage>
#include <QUrl>
#include <cstdio>

namespace {

// Answers in the portal's two steps: the method call returns at once with the path of a request
// object, and the result follows as a Response signal on that path. As a virtual object it gets
// the raw messages, so no slots are declared.
class TFakePortal : public QDBusVirtualObject {
public:
    int Width = 0, Height = 0;
    QRgb Color = 0;
    QString Folder;
    int Shots = 0;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // False leaves the message to Qt, which answers with an error.
        if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot"))
            return false;
        // Argument 0 is the parent window; a missing argument 1 gives an empty map.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        // The caller can work out the path beforehand and subscribe early: sender ":1.42" with
        // token "t7" gives ".../request/1_42/t7".
        const QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The reply has to leave before the signal, as the caller expects the handle first.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        QVariantMap results;
        if (message.member() == QLatin1String("Screenshot")) {
            QImage image(Width, Height, QImage::Format_RGB32);
            image.fill(Color);
            // Counting up from 1 keeps later shots from overwriting earlier ones in the same run.
            const QString path = QDir(Folder).filePath(QStringLiteral("Screenshot-%1.png").arg(++Shots));
            image.save(path);
            results[QStringLiteral("uri")] = QUrl::fromLocalFile(path).toString();
            std::printf("screenshot interactive=%d\n",
                        options.value(QStringLiteral("interactive")).toBool() ? 1 : 0);
        } else {
            std::printf("pickcolor\n");
        }
        // Output to a pipe is buffered, so a waiting reader would otherwise see nothing yet.
        std::fflush(stdout);
        QDBusMessage response = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // Response code 0 means success.
        response << 0u << results;
        connection.send(response);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    TFakePortal portal;
    portal.Width = std::atoi(argv[1]);
    portal.Height = std::atoi(argv[2]);
    // Forces full opacity: "FF8000" becomes 0xFFFF8000.
    portal.Color = 0xFF000000u | QRgb(std::strtoul(argv[3], nullptr, 16));
    portal.Folder = QString::fromLocal8Bit(argv[4]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so whoever sees the name can already call it.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake portal: cannot take the portal's name\n");
        return 1;
    }
    // Printed only once the name is held, so a script can wait for this line.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
