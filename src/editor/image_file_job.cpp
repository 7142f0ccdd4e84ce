/*
 * Runs one load or save in a std::thread and brings the result back to the object's thread with a
 * queued call. Start sets up a shared TJobProgress, the delay timer and the worker; a job that
 * outlasts the delay gets Busy and then a progress poll every 100 ms. Percent and Stop are used by
 * both threads during the work, hence atomic; the worker's results are read after the join.
 */
#include "editor/image_file_job.h"

#include <QFile>
#include <QMetaObject>
#include <new>

namespace huebench {

// Shared by the worker and the window: the worker writes progress and its result, the window
// reads progress by timer and the result once the worker has posted that it is done.
class TImageFileJob::TJobProgress : public TProgress {
public:
    bool Report(double done) override
    {
        // Rounds to the nearest percent: 0.426 gives 43. Returning false is how a cancel reaches
        // the running work.
        Percent = int(done * 100.0 + 0.5);
        return !Stop;
    }
    std::atomic<int> Percent{0};
    std::atomic<bool> Stop{false};
    QString FileName;
    bool Saving = false;
    bool Ok = false;
    QString Error;
    std::shared_ptr<TLoadedImage> Image;
};

TImageFileJob::TImageFileJob(QObject* parent) : QObject(parent)
{
    busyTimer_.setSingleShot(true);
    busyTimer_.setInterval(kBusyDelayMs);
    pollTimer_.setInterval(100);
    connect(&busyTimer_, &QTimer::timeout, this, [this] {
        emit Busy();
        // Polls at once, so the display does not wait another 100 ms for its first number.
        Poll();
        pollTimer_.start();
    });
    connect(&pollTimer_, &QTimer::timeout, this, &TImageFileJob::Poll);
}

TImageFileJob::~TImageFileJob()
{
    if (job_)
        job_->Stop = true;
    // Destroying a std::thread that is still joinable ends the program, hence the wait.
    Join();
}

void TImageFileJob::Join()
{
    if (worker_.joinable())
        worker_.join();
}

void TImageFileJob::Poll()
{
    if (job_)
        emit Progress(job_->Percent);
}

void TImageFileJob::Cancel()
{
    if (job_)
        job_->Stop = true;
}

bool TImageFileJob::Start(const QString& fileName, std::function<void(TJobProgress&)> work)
{
    if (running_)
        return false;
    Join();
    auto job = std::make_shared<TJobProgress>();
    job->FileName = fileName;
    job_ = job;
    running_ = true;
    busyTimer_.start();
    worker_ = std::thread([this, job, work = std::move(work)] {
        work(*job);
        // Back in the window's thread: hand over the result (or nothing).
        QMetaObject::invokeMethod(
            this,
            [this, job] {
                Join();
                busyTimer_.stop();
                pollTimer_.stop();
                // Cleared before the signals, so a slot may start the next job at once; job, held
                // by this lambda, still carries the result.
                running_ = false;
                job_.reset();
                // A cancel that came too late to stop a successful job is ignored, and Loaded or
                // Saved follows.
                if (job->Stop && !job->Ok)
                    emit Cancelled(job->FileName);
                else if (!job->Ok)
                    emit Failed(job->FileName, job->Error);
                else if (job->Saving)
                    emit Saved(job->FileName);
                else
                    emit Loaded(job->FileName, job->Image);
                emit Finished();
            },
            Qt::QueuedConnection);
    });
    return true;
}

bool TImageFileJob::Load(const QString& fileName)
{
    const std::string path = QFile::encodeName(fileName).toStdString();
    return Start(fileName, [path](TJobProgress& job) {
        try {
            auto image = std::make_shared<TLoadedImage>();
            job.Ok = LoadImageFile(path, *image, &job);
            if (job.Ok)
                job.Image = std::move(image);
        } catch (const std::bad_alloc&) {
            // An exception leaving the thread function would end the program; lack of memory
            // becomes an ordinary failure instead.
            job.Ok = false;
        }
        if (!job.Ok)
            job.Error = QString::fromUtf8(kCannotOpenImage);
    });
}

bool TImageFileJob::Save(const QString& fileName, const TBitmap32& image, bool hasAlpha,
                         const TSaveOptions& options)
{
    const std::string path = QFile::encodeName(fileName).toStdString();
    std::shared_ptr<const TBitmap32> copy;
    try {
        // Copied in the caller's thread, so later edits cannot reach the pixels being encoded.
        // Without memory for the copy, Save returns false and no signal follows.
        copy = std::make_shared<const TBitmap32>(image);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Start(fileName, [path, copy, hasAlpha, options](TJobProgress& job) {
        job.Saving = true;
        std::string error;
        job.Ok = SaveImageAs(path, *copy, hasAlpha, options, &error, &job) == TSaveResult::Ok;
        job.Error = QString::fromStdString(error);
    });
}

}  // namespace huebench
