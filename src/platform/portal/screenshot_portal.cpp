/*
 * Asks the desktop portal over D-Bus for a screenshot or a picked color and reports the outcome
 * through the Finished signal. A request subscribes to the Response signal of its request object,
 * then makes the call; CallReturned handles the call's own reply and Response the later answer.
 * Both end in Finish, which drops the subscription and clears busy_, so one request runs at a
 * time. The free functions turn raw replies into a TPortalResult without touching that state.
 */
#include "platform/portal/screenshot_portal.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace huebench {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

TPortalResult Outcome(TPortalStatus status, const QString& message)
{
    TPortalResult r;
    r.Status = status;
    r.Message = message;
    return r;
}

// Response codes: 0 success, 1 cancelled by the user, 2 ended another way.
std::optional<TPortalResult> NotSuccess(uint response, bool pick)
{
    // Nothing returned means the caller should go on and read the results.
    if (response == 0)
        return std::nullopt;
    if (response == 1)
        return Outcome(TPortalStatus::Cancelled, pick ? QStringLiteral("The pick was cancelled.")
                                                      : QStringLiteral("The screenshot was cancelled."));
    return Outcome(TPortalStatus::Refused, pick ? QStringLiteral("The desktop refused to pick a color.")
                                                : QStringLiteral("The desktop refused the screenshot."));
}

std::optional<double> Channel(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // NaN passes both range comparisons, so it needs the isfinite test.
    if (!ok || !std::isfinite(d) || d < 0.0 || d > 1.0)
        return std::nullopt;
    return d;
}

}  // namespace

TPortalResult ScreenshotResponse(uint response, const QVariantMap& results)
{
    if (auto other = NotSuccess(response, false))
        return *other;
    // A missing "uri" key gives an empty text, which fails the checks below like any other bad
    // address.
    const QString text = results.value(QStringLiteral("uri")).toString();
    const QUrl uri(text);
    // Only a local file is read: another scheme would have us fetch from somewhere else.
    if (!uri.isValid() || uri.scheme() != QLatin1String("file") || !uri.host().isEmpty() || uri.hasQuery() ||
        uri.hasFragment())
        return Outcome(TPortalStatus::Failed,
                       QStringLiteral("The desktop sent the screenshot as \"%1\", which is not a local file.")
                           .arg(text.left(200)));
    const QString path = uri.toLocalFile();
    // Checked here so that a missing or unreadable file, or a folder, is reported as a portal
    // failure and not as a success with a useless path.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return Outcome(
            TPortalStatus::Failed,
            QStringLiteral("The desktop's screenshot file \"%1\" cannot be read.").arg(path.left(200)));
    TPortalResult r;
    r.Status = TPortalStatus::Success;
    r.FilePath = path;
    return r;
}

TPortalResult PickColorResponse(uint response, const QVariantMap& results)
{
    if (auto other = NotSuccess(response, true))
        return *other;
    const QVariant color = results.value(QStringLiteral("color"));
    QVariantList channels;
    // Values received over the bus stay wrapped in a QDBusArgument until they are read out; a
    // plain list of values is accepted in the other branch.
    if (color.canConvert<QDBusArgument>()) {
        // (ddd) as it comes off the bus.
        const QDBusArgument arg = color.value<QDBusArgument>();
        if (arg.currentType() == QDBusArgument::StructureType) {
            arg.beginStructure();
            // Stopping at four is enough to tell a structure that is too long: it then fails the
            // test for exactly three instead of passing on its first three values.
            while (!arg.atEnd() && channels.size() < 4) {
                if (arg.currentType() != QDBusArgument::BasicType)
                    break;
                channels << arg.asVariant();
            }
            arg.endStructure();
        }
    } else {
        channels = color.toList();
    }
    std::optional<double> r, g, b;
    if (channels.size() == 3) {
        r = Channel(channels[0]);
        g = Channel(channels[1]);
        b = Channel(channels[2]);
    }
    // A wrong count leaves all three empty, so it ends in the same failure as a channel out of
    // range.
    if (!r || !g || !b)
        return Outcome(TPortalStatus::Failed,
                       QStringLiteral("The desktop sent a color Huebench cannot read."));
    // Channel has limited d to 0..1, so the result fits a byte; 0.5 gives 127.5, which lround
    // takes to 128.
    auto byte = [](double d) { return std::uint8_t(std::lround(d * 255.0)); };
    TPortalResult result;
    result.Status = TPortalStatus::Success;
    result.Color = MakeBgrColor(byte(*r), byte(*g), byte(*b));
    return result;
}

TPortalResult PortalCallError(const QString& errorName, const QString& errorMessage)
{
    // These names mean that nobody answers for the interface or that there is no bus, so trying
    // again in this session is unlikely to help. Request passes the Disconnected name itself when
    // the bus is not connected.
    static const QStringList missing = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
    };
    if (missing.contains(errorName))
        return Outcome(
            TPortalStatus::Unavailable,
            QStringLiteral("This desktop offers no screenshot portal (org.freedesktop.portal.Screenshot)."));
    // The portal's own refusal, and the bus's when a policy (a sandbox, the permission store) denies
    // the call.
    if (errorName == QLatin1String("org.freedesktop.portal.Error.NotAllowed") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))
        return Outcome(TPortalStatus::Refused, QStringLiteral("The desktop refused the screenshot."));
    // The message comes from another process, so its length is capped before it is shown.
    return Outcome(TPortalStatus::Failed,
                   QStringLiteral("The desktop portal failed: %1").arg(errorMessage.left(200)));
}

TScreenshotPortal::TScreenshotPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus))
{
    // Registration lets Finished carry its result through queued connections.
    qRegisterMetaType<TPortalResult>();
}

TScreenshotPortal::~TScreenshotPortal()
{
    Unsubscribe();
}

bool TScreenshotPortal::Screenshot(bool interactive)
{
    pick_ = false;
    return Request(QStringLiteral("Screenshot"),
                   {{QStringLiteral("modal"), true}, {QStringLiteral("interactive"), interactive}});
}

bool TScreenshotPortal::PickColor()
{
    pick_ = true;
    return Request(QStringLiteral("PickColor"), {});
}

bool TScreenshotPortal::Request(const QString& method, const QVariantMap& options)
{
    // False means that this call started nothing and no Finished signal will follow for it; true
    // promises one later.
    if (busy_)
        return false;
    // Set before the connection test, so a second request is refused even while the queued failure
    // is still waiting.
    busy_ = true;
    if (!bus_.isConnected()) {
        // Queued, so the caller always hears the outcome after its call returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Finish(PortalCallError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), {}));
            },
            Qt::QueuedConnection);
        return true;
    }
    // The request object's path is known in advance; listening before the call means a fast
    // answer cannot be missed.
    const QString token = QStringLiteral("huebench%1").arg(++token_);
    // The portal builds the path from the caller's unique bus name without its colon and with dots
    // as underscores. For :1.42 and the first token this gives
    // /org/freedesktop/portal/desktop/request/1_42/huebench1.
    QString sender = bus_.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    Subscribe(QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token));
    QVariantMap all = options;
    // The token makes the portal use the path subscribed to above; the counter gives each request
    // of this object its own.
    all.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // Both methods take the parent window identifier first and the options second.
    call << QString() << all;
    // The call does not block. As a child of this object, the watcher goes away with it, so no
    // reply reaches a destroyed portal.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &TScreenshotPortal::CallReturned);
    return true;
}

void TScreenshotPortal::Subscribe(const QString& path)
{
    // Leaving a matching subscription alone matters: dropping and renewing it would open a gap in
    // which the answer could be lost.
    if (path == requestPath_)
        return;
    Unsubscribe();
    // Must follow Unsubscribe, which clears requestPath_.
    requestPath_ = path;
    bus_.connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                 SLOT(Response(uint, QVariantMap)));
}

void TScreenshotPortal::Unsubscribe()
{
    if (requestPath_.isEmpty())
        return;
    // The arguments have to match those of the connect call, or the subscription stays in place.
    bus_.disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                    SLOT(Response(uint, QVariantMap)));
    // An empty path stands for no subscription, which makes a repeated Unsubscribe harmless.
    requestPath_.clear();
}

void TScreenshotPortal::CallReturned(QDBusPendingCallWatcher* watcher)
{
    // Deletion is deferred because this slot runs inside the watcher's own signal.
    watcher->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    // The answer may overtake the call's reply. Finish has then already run, and subscribing again
    // would leave a listener for a request that is over.
    if (!busy_)
        return;
    if (reply.isError()) {
        // A failed call creates no request that could answer, so it has to end here or busy_ would
        // block later requests.
        Finish(PortalCallError(reply.error().name(), reply.error().message()));
        return;
    }
    // Older portals chose the path themselves.
    Subscribe(reply.value().path());
}

void TScreenshotPortal::Response(uint response, const QVariantMap& results)
{
    // A signal delivered after the request has ended is dropped, so Finished is not sent twice for
    // it.
    if (!busy_)
        return;
    Finish(pick_ ? PickColorResponse(response, results) : ScreenshotResponse(response, results));
}

void TScreenshotPortal::Finish(const TPortalResult& result)
{
    // The state is reset before the signal goes out, so a slot connected to Finished can start the
    // next request at once.
    Unsubscribe();
    busy_ = false;
    emit Finished(result, pick_);
}

}  // namespace huebench
