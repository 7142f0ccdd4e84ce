#pragma once
// The desktop portal's desktop object as a fake on a private session bus (a dbus-daemon of the
// test's own): Screenshot and PickColor answer with a request handle and then that request's
// Response, as the test scripted them.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace huebench {

class TFakePortal : public QDBusVirtualObject {
public:
    explicit TFakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    struct TAnswer {
        uint Response = 0;
        QVariantMap Results;
    };
    bool WithInterface = true;
    TAnswer Screenshot, Pick;
    bool PickAsStruct = false;  // PickColor's color as a real (ddd)
    QVariantMap LastOptions;
    QStringList Calls;  // the methods called, in order

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        Calls << message.member();
        if (!WithInterface || message.interface() != QLatin1String("org.freedesktop.portal.Screenshot")) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                         QStringLiteral("no such interface")));
            return true;
        }
        LastOptions = qdbus_cast<QVariantMap>(message.arguments().value(1));
        QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(sender, LastOptions.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        const bool pick = message.member() == QLatin1String("PickColor");
        const TAnswer& answer = pick ? Pick : Screenshot;
        QVariantMap results = answer.Results;
        if (PickAsStruct && pick) {
            const QVariantList c = results.value(QStringLiteral("color")).toList();
            QDBusArgument arg;
            arg.beginStructure();
            arg << c.value(0).toDouble() << c.value(1).toDouble() << c.value(2).toDouble();
            arg.endStructure();
            results[QStringLiteral("color")] = QVariant::fromValue(arg);
        }
        QDBusMessage signal = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << answer.Response << results;
        bus_.send(signal);
        return true;
    }

private:
    QDBusConnection bus_;
};

// A session bus of the test's own (dbus-daemon, which scripts/setup installs), with the fake
// portal served on it under the portal's well-known name. The bus starts no services by itself:
// with the real portal installed, a call to a name nobody owns would otherwise start it.
class TPrivateSessionBus {
public:
    ~TPrivateSessionBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-client"));
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    // False when no bus could be started.
    bool Start()
    {
        if (!dir_.isValid())
            return false;
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile out(config);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig>\n"
                  "  <type>session</type>\n"
                  "  <listen>unix:tmpdir=/tmp</listen>\n"
                  "  <policy context=\"default\">\n"
                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                  "    <allow eavesdrop=\"true\"/>\n"
                  "    <allow own=\"*\"/>\n"
                  "  </policy>\n"
                  "</busconfig>\n");
        out.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!daemon_.canReadLine() && !deadline.hasExpired())
            daemon_.waitForReadyRead(200);
        address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
        return !address_.isEmpty();
    }
    const QString& Address() const { return address_; }
    // The program's side of the bus.
    QDBusConnection Client()
    {
        return QDBusConnection::connectToBus(address_, QStringLiteral("portal-client"));
    }
    // Puts the fake portal on the bus; null when the bus would not take it.
    TFakePortal* Serve()
    {
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("portal-service"));
        if (!service.isConnected())
            return nullptr;
        portal_ = std::make_unique<TFakePortal>(service);
        if (!service.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                           portal_.get()) ||
            !service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
            return nullptr;
        return portal_.get();
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    std::unique_ptr<TFakePortal> portal_;
};

}  // namespace huebench
