/*
 * Turns termination signals into a Qt signal and writes an image to a per-user recovery file. The
 * signal handler puts the signal's number into a socket pair, the notifier wakes the event loop,
 * and ReadPipe emits Received there, where ordinary Qt code may run. The pair is a process-wide
 * global because a signal handler gets no object pointer.
 */
#include "app/session_end.h"

#include "codecs/image_file.h"
#include "imaging/bitmap32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace huebench {

namespace {

int g_signalPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnTerminationSignal(int signalNumber)
{
    // write may change errno under the code that the signal interrupted, so it is put back before
    // returning.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Only an async-signal-safe write; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
    errno = saved;
}

}  // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent)
{
    // A second object keeps notifier_ null, so its destructor leaves the first one's handlers and
    // descriptors alone.
    if (g_signalPipe[0] >= 0)
        return;  // one owner per process
    // Non-blocking keeps the handler from hanging on a full buffer; close-on-exec keeps both ends
    // out of started programs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TTerminationSignals::ReadPipe);
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals()
{
    if (!notifier_)
        return;
    // From here on a signal ends the program the usual way again.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
    // Deleted before its descriptor is closed, so it never watches a closed or reused number.
    delete notifier_;
    notifier_ = nullptr;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void TTerminationSignals::ReadPipe()
{
    unsigned char bytes[16];
    // One read takes up to 16 waiting signals and only the last is reported: SIGINT (2) then
    // SIGTERM (15) gives Received(15).
    const ssize_t n = ::read(g_signalPipe[1], bytes, sizeof bytes);
    if (n > 0)
        emit Received(int(bytes[n - 1]));
}

QString RecoveryFilePath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
        // QDir::homePath falls back to the root folder, which counts as no home here.
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == QDir::rootPath())
            return {};
        state = home + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/huebench/recovery.png");
}

bool WriteRecoveryImage(const TBitmap32& image, bool hasAlpha, QString* error)
{
    const QString path = RecoveryFilePath();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no home folder for the recovery file");
        return false;
    }
    // Private: the picture may be a screenshot of anything.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    // Done on every save, so a folder that already existed is narrowed to its owner too.
    QFile::setPermissions(QFileInfo(path).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::string reason;
    if (SaveImageAs(QFile::encodeName(path).toStdString(), image, hasAlpha, TSaveOptions{}, &reason) !=
        TSaveResult::Ok) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromStdString(reason));
        return false;
    }
    return true;
}

}  // namespace huebench
