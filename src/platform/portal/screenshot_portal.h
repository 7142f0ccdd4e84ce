#pragma once
// Screenshots and picked colors through the desktop portal (org.freedesktop.portal.Screenshot), the
// one way a Wayland program may see the screen. Each call is a request: the portal answers the
// call with a request object and later sends that object's Response signal with the outcome.
#include "color/color_value.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class QDBusPendingCallWatcher;

namespace huebench {

enum class TPortalStatus {
    Success,
    Cancelled,    // the user closed the desktop's dialog
    Refused,      // the desktop (or its permission store) said no
    Unavailable,  // no portal, or one without the screenshot interface
    Failed,       // an answer we cannot use (a bad URI, a malformed color, a broken reply)
};

struct TPortalResult {
    TPortalStatus Status = TPortalStatus::Failed;
    QString FilePath;               // a screenshot: the local file the portal wrote
    std::optional<BgrColor> Color;  // a picked color
    QString Message;                // for anything but success: one line saying what happened
};

// The Response signal of a Screenshot request: only a file:// URI naming a local file is taken.
TPortalResult ScreenshotResponse(uint response, const QVariantMap& results);
// The Response signal of a PickColor request: "color" is three doubles in 0..1.
TPortalResult PickColorResponse(uint response, const QVariantMap& results);
// An error reply to the call itself.
TPortalResult PortalCallError(const QString& errorName, const QString& errorMessage);

class TScreenshotPortal : public QObject {
    Q_OBJECT
public:
    explicit TScreenshotPortal(QDBusConnection bus, QObject* parent = nullptr);
    ~TScreenshotPortal() override;

    // A request is on its way; a new one is refused until it is answered.
    bool Busy() const { return busy_; }
    // interactive: the desktop lets the user choose a window or an area (where it offers that).
    // False when a request is still open; otherwise Finished follows, once.
    bool Screenshot(bool interactive);
    bool PickColor();

signals:
    void Finished(huebench::TPortalResult result, bool pick);

private slots:
    void Response(uint response, const QVariantMap& results);

private:
    bool Request(const QString& method, const QVariantMap& options);
    void Subscribe(const QString& path);
    void Unsubscribe();
    void CallReturned(QDBusPendingCallWatcher* watcher);
    void Finish(const TPortalResult& result);

    QDBusConnection bus_;
    bool busy_ = false;
    bool pick_ = false;
    QString requestPath_;
    int token_ = 0;
};

}  // namespace huebench

Q_DECLARE_METATYPE(huebench::TPortalResult)
