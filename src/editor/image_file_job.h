#pragma once
// Opens and saves image files in a worker thread, so that a long decode or encode never freezes
// the window. The caller keeps showing what it has until Loaded arrives; nothing is handed over on
// failure or when cancelled. One job at a time.
#include "codecs/image_file.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace huebench {

class TImageFileJob : public QObject {
    Q_OBJECT
public:
    // How long a job runs before it counts as long (Busy is signalled).
    static constexpr int kBusyDelayMs = 200;

    explicit TImageFileJob(QObject* parent = nullptr);
    ~TImageFileJob() override;  // cancels a running job and waits for its thread

    // Starts loading fileName; false when a job is already running.
    bool Load(const QString& fileName);
    // Starts saving a copy of image as fileName (format by extension, as SaveImageAs).
    bool Save(const QString& fileName, const TBitmap32& image, bool hasAlpha, const TSaveOptions& options);
    // Asks the running job to stop; Cancelled follows (or its result, if it was already done).
    void Cancel();
    bool Running() const { return running_; }

signals:
    // The job has run for kBusyDelayMs: time for the hourglass and a progress display.
    void Busy();
    // 0..100, while busy.
    void Progress(int percent);
    void Loaded(const QString& fileName, std::shared_ptr<huebench::TLoadedImage> image);
    void Saved(const QString& fileName);
    // Load: the one message kCannotOpenImage; save: the reason.
    void Failed(const QString& fileName, const QString& error);
    void Cancelled(const QString& fileName);
    // After any of the four above: the hourglass can go.
    void Finished();

private:
    class TJobProgress;
    bool Start(const QString& fileName, std::function<void(TJobProgress&)> work);
    void Poll();
    void Join();

    std::thread worker_;
    std::shared_ptr<TJobProgress> job_;
    QTimer busyTimer_;
    QTimer pollTimer_;
    bool running_ = false;
};

}  // namespace huebench
