/*
 * Reads whole files under a size limit and replaces files so that a reader sees either the old
 * content or the complete new one. TMappedFile tries a memory mapping first and falls back to
 * ReadFileBytes, so both share one limit and one error form. The span overload of WriteFileAtomic
 * wraps its bytes in a producer and calls the streaming overload, which does the real work. Errors
 * end in Fail, except those a producer throws itself.
 */
#include "imaging/file_io.h"

#include "os/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace huebench {

namespace {

[[noreturn]] void Fail(const char* verb, const std::string& path, const std::string& reason)
{
    throw std::runtime_error(std::string("cannot ") + verb + " '" + path + "': " + reason);
}

// The result of fclose is dropped here, which suits reading and cleanup. A writer has to release
// the pointer and close it by hand to learn of a late error.
struct TFileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::uint64_t maxBytes)
{
    std::error_code ec;
    // Tested first because fopen can succeed on a folder on POSIX systems and fail only at the
    // first read. The error_code overload keeps a missing path from throwing here, leaving it to
    // fopen to give the reason.
    if (std::filesystem::is_directory(path, ec))
        Fail("read", path, "it is a folder");
    std::unique_ptr<std::FILE, TFileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f)
        Fail("read", path, std::strerror(errno));
    std::vector<std::uint8_t> data;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The reported size only allows an early refusal and a single allocation. When it can't be
    // had, the loop below still enforces the limit.
    if (!ec && size > maxBytes)
        Fail("read", path, "the file is too large");
    if (!ec)
        data.reserve(std::size_t(size));
    std::uint8_t buf[65536];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
        if (n == 0)
            break;
        // Counts bytes really read, since a file can grow after its size was taken. Checking
        // before the insert keeps data from ever exceeding maxBytes.
        if (data.size() + n > maxBytes)
            Fail("read", path, "the file is too large");
        data.insert(data.end(), buf, buf + n);
    }
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart.
    if (std::ferror(f.get()))
        Fail("read", path, std::strerror(errno));
    return data;
}

TMappedFile::TMappedFile(const std::string& path, std::uint64_t maxBytes)
{
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file must not reach mmap, which rejects a length of zero; it goes to the reading
    // path like pipes do.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (std::uint64_t(st.st_size) > maxBytes) {
            ::close(fd);
            // The descriptor is a plain int with no owner, so it is closed before Fail throws.
            Fail("read", path, "the file is too large");
        }
        // A mapping stays valid after its descriptor is closed, so only the address and length
        // need keeping.
        void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (p != MAP_FAILED) {
            // Decoders read front to back: read ahead generously.
            ::madvise(p, std::size_t(st.st_size), MADV_SEQUENTIAL);
            data_ = static_cast<const std::uint8_t*>(p);
            size_ = std::size_t(st.st_size);
            mapped_ = true;
            return;
        }
    } else if (fd >= 0) {
        ::close(fd);
    }
#endif
    // Reached when opening, checking or mapping did not work out, so a failed open is reported
    // with ReadFileBytes' message. data_ then points into copy_, which must not be changed while
    // the object lives.
    copy_ = ReadFileBytes(path, maxBytes);
    data_ = copy_.data();
    size_ = copy_.size();
}

TMappedFile::~TMappedFile()
{
#ifndef _WIN32
    if (mapped_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
#endif
}

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> data)
{
    WriteFileAtomic(path, [data](const TByteSink& sink) {
        // With no data the sink is not called, and the result is an empty file.
        if (!data.empty())
            sink(data);
    });
}

void WriteFileAtomic(const std::string& path, const std::function<void(const TByteSink&)>& produce)
{
    namespace fs = std::filesystem;
    const fs::path target = PathFromUtf8(path);
    std::error_code ec;
    if (fs::is_directory(target, ec))
        Fail("write", path, "it is a folder");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // A fresh name beside the target, so the final rename stays on one file system.
    std::random_device rd;
    fs::path tmp;
    std::unique_ptr<std::FILE, TFileCloser> f;
    // A new random name is tried only when the last one was taken; another error, such as a
    // missing folder, would just repeat.
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rd()));
        tmp = folder / PathFromUtf8("." + Utf8FromPath(target.filename()) + suffix);
        f.reset(CreateNewFile(tmp));  // never reuse an existing file
        if (!f && errno != EEXIST)
            break;
    }
    if (!f)
        Fail("write", path, std::strerror(errno));

    // After a failed write the rest of the bytes are not made: the producer is stopped by an
    // exception of our own, told apart from its own ones.
    struct TWriteFailed {};
    // errno is saved at the point of failure, because the closing and removing that follow may
    // overwrite it.
    int err = 0;
    bool ok = true;
    try {
        produce([&](std::span<const std::uint8_t> bytes) {
            if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
                err = errno;
                throw TWriteFailed{};
            }
        });
    } catch (const TWriteFailed&) {
        ok = false;
    } catch (...) {
        // The file is closed before removal because Windows generally refuses to delete an open
        // one. The error_code overload keeps a failed removal from replacing the producer's
        // exception.
        f.reset();
        fs::remove(tmp, ec);
        throw;
    }
    // Flushing has to come before the rename; otherwise a crash could leave the target's name on a
    // file whose bytes never reached the disk.
    if (ok && !FlushToDisk(f.get())) {
        ok = false;
        err = errno;
    }
    // Released from its owner so that the result of fclose can be checked, since buffered writes
    // may fail only here. Testing ok keeps the first error.
    if (std::fclose(f.release()) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) {
        // An overwritten file keeps its permission bits.
        const fs::file_status old = fs::status(target, ec);
        if (!ec && fs::is_regular_file(old))
            fs::permissions(tmp, old.permissions(), fs::perm_options::replace, ec);
        // Overwrites ec, so failing to copy the permission bits does not fail the write.
        ec = RenameOver(tmp, target);
        if (!ec)
            return;
    }
    const std::string reason = ec ? ec.message() : std::string(std::strerror(err ? err : EIO));
    fs::remove(tmp, ec);
    Fail("write", path, reason);
}

}  // namespace huebench
