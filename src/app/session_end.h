#pragma once
// The program's end from outside: SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in a terminal,
// a closed terminal) and the desktop session's end. Each ends the program as "Exit" in the tray
// menu does, except that an unsaved image is not asked about but kept in a recovery file, which
// the next start offers to open.
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace huebench {

class TBitmap32;

// Turns the termination signals into a Qt signal on the event loop: the handler only writes one
// byte to a pipe, which a socket notifier reads.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;
    // False when the pipe could not be made (the default signal actions stay).
    bool Installed() const { return notifier_ != nullptr; }

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();
    QSocketNotifier* notifier_ = nullptr;
};

// $XDG_STATE_HOME/huebench/recovery.png ($XDG_STATE_HOME: ~/.local/state when unset, empty or
// relative). Empty when there is no home folder either.
QString RecoveryFilePath();
// Writes the image there (atomically); false with a reason on failure.
bool WriteRecoveryImage(const TBitmap32& image, bool hasAlpha, QString* error);

}  // namespace huebench
