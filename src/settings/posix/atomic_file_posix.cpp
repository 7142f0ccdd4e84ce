/*
 * Reads small files whole and replaces files through POSIX calls. Reading opens first and then
 * checks the open descriptor before taking any bytes. Writing fills a temporary file next to the
 * target, flushes and closes it, and only then renames it over the target and syncs the folder.
 * Failures come back as text built from errno. The one piece of shared state is the counter for
 * temporary names, which is atomic so that threads draw different numbers.
 */
#include "settings/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace huebench {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err)
{
    return std::generic_category().message(err);
}

// write may take fewer bytes than asked, so the loop goes on with the rest, and a call interrupted
// by a signal is repeated. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced only loses that guarantee.
void SyncFolder(const fs::path& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

TReadResult ReadSmallFile(const fs::path& path, std::size_t maxBytes)
{
    TReadResult r;
    // Non-blocking, so that a pipe in place of the file cannot stall the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        // ENOENT also covers a missing folder on the way to the file.
        if (err == ENOENT) {
            r.Status = TReadStatus::Missing;
        } else {
            r.Status = TReadStatus::Failed;
            r.Error = "Cannot read " + path.string() + ": " + ErrnoText(err) + ".";
        }
        return r;
    }
    // Failed stands until the read loop reaches the end of the file, so the error branches only
    // have to set the text.
    r.Status = TReadStatus::Failed;
    struct stat st {};
    // Asking the descriptor rather than the path makes sure the checks apply to the same file that
    // is read.
    if (::fstat(fd, &st) != 0) {
        r.Error = "Cannot read " + path.string() + ": " + ErrnoText(errno) + ".";
    } else if (!S_ISREG(st.st_mode)) {
        r.Error = "Cannot read " + path.string() + ": it is not a regular file.";
    } else if (std::size_t(st.st_size) > maxBytes) {
        r.Error = "Cannot read " + path.string() + ": it is too large for a settings file.";
    } else {
        std::string bytes;
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r.Error = "Cannot read " + path.string() + ": " + ErrnoText(errno) + ".";
                break;
            }
            if (n == 0) {
                r.Status = TReadStatus::Ok;
                // Bytes is filled only here, so a read that breaks off never hands out part of a
                // file.
                r.Bytes = std::move(bytes);
                break;
            }
            bytes.append(buf, std::size_t(n));
            if (bytes.size() > maxBytes) {  // it grew while we read it
                r.Error = "Cannot read " + path.string() + ": it is too large for a settings file.";
                break;
            }
        }
    }
    ::close(fd);
    return r;
}

std::string WriteFileAtomically(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;  // a dangling link is simply replaced
    }
    const std::string failure = "Cannot save the settings to " + target.string() + ": ";

    // A bare file name has no parent path, so the current folder is named explicitly. The
    // temporary file goes in the same folder because rename cannot move a file across file
    // systems.
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    ec.clear();
    fs::create_directories(dir, ec);
    if (ec)
        return failure + ec.message() + ".";

    // Follows links, so a dangling one counts as no old file. The mode read here is put on the
    // temporary file later.
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return failure + "it is not a regular file.";

    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int fd = -1;
    // O_EXCL refuses a name that already exists, such as a leftover temporary file, and the next
    // counter value is tried. Any other error ends the save at once. For "a.ini" in process 12 the
    // first name is ".a.ini.tmp12-0".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure + ErrnoText(errno) + ".";
    }
    if (fd < 0)
        return failure + "no temporary file could be created.";

    // Holds the first failure, since the later close and unlink may change errno. Each step runs
    // only if those before it succeeded, and the mode is set before fsync so that the flush comes
    // after it.
    int err = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        err = errno;
    else if (hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    else if (::fsync(fd) != 0)
        err = errno;
    // close runs even after a failure, to release the descriptor, but its own error counts only if
    // there was none before.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // The target is first touched here, so a failure in an earlier step leaves the old file as it
    // was.
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return failure + ErrnoText(err) + ".";
    }
    SyncFolder(dir);
    return {};
}

}  // namespace huebench
