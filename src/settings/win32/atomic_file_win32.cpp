/*
 * Reads a small file whole under a size limit, and replaces a file by writing a temporary one
 * beside it and renaming that over the target. ReadSmallFile reports a missing file apart from one
 * that cannot be read. WriteFileAtomically leaves the target alone until the new bytes are
 * written, flushed and closed; it returns an empty string on success and otherwise a message.
 */
#include "settings/atomic_file.h"

#include "os/files.h"
#include "os/user.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <windows.h>

namespace huebench {

namespace fs = std::filesystem;

namespace {

std::string ErrorText(DWORD err)
{
    return std::system_category().message(int(err));
}

// Closes its handle on every return path. It must not be copied, or both copies would close the
// same handle.
struct THandle {
    HANDLE H = INVALID_HANDLE_VALUE;
    ~THandle()
    {
        if (H != INVALID_HANDLE_VALUE)
            ::CloseHandle(H);
    }
};

}  // namespace

TReadResult ReadSmallFile(const fs::path& path, std::size_t maxBytes)
{
    TReadResult r;
    const std::string name = Utf8FromPath(path);
    THandle f;
    // Shared for reading and writing, so another copy of the program may write at the same time.
    f.H = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f.H == INVALID_HANDLE_VALUE) {
        // Taken at once, because later system calls may overwrite the last error.
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) {
            r.Status = TReadStatus::Missing;
        } else {
            r.Status = TReadStatus::Failed;
            r.Error = "Cannot read " + name + ": " + ErrorText(err) + ".";
        }
        return r;
    }
    // Failed stands until the end of the file is reached; each branch that stops earlier only
    // fills in the error.
    r.Status = TReadStatus::Failed;
    LARGE_INTEGER size{};
    if (::GetFileType(f.H) != FILE_TYPE_DISK) {  // a pipe, a console or a device
        r.Error = "Cannot read " + name + ": it is not a regular file.";
    } else if (!::GetFileSizeEx(f.H, &size)) {
        r.Error = "Cannot read " + name + ": " + ErrorText(::GetLastError()) + ".";
    } else if (std::uint64_t(size.QuadPart) > maxBytes) {
        r.Error = "Cannot read " + name + ": it is too large for a settings file.";
    } else {
        std::string bytes;
        char buf[65536];
        for (;;) {
            DWORD n = 0;
            if (!::ReadFile(f.H, buf, sizeof buf, &n, nullptr)) {
                r.Error = "Cannot read " + name + ": " + ErrorText(::GetLastError()) + ".";
                break;
            }
            // A successful read of zero bytes is the end of the file.
            if (n == 0) {
                r.Status = TReadStatus::Ok;
                r.Bytes = std::move(bytes);
                break;
            }
            bytes.append(buf, n);
            if (bytes.size() > maxBytes) {  // it grew while we read it
                r.Error = "Cannot read " + name + ": it is too large for a settings file.";
                break;
            }
        }
    }
    return r;
}

std::string WriteFileAtomically(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    fs::path target = path;
    // Renaming over a link would replace the link itself, so the file it points to becomes the
    // target.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    const std::string failure = "Cannot save the settings to " + Utf8FromPath(target) + ": ";

    // A bare file name has no parent path. The temporary file goes in the target's own folder,
    // which keeps the rename within one volume.
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    ec.clear();
    fs::create_directories(dir, ec);
    if (ec)
        return failure + ec.message() + ".";

    const DWORD oldAttributes = ::GetFileAttributesW(target.c_str());
    if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure + "it is not a regular file.";

    // Shared by all calls, so two threads saving at once get different names; the process id
    // separates running copies.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    THandle f;
    for (int attempt = 0; attempt < 100 && f.H == INVALID_HANDLE_VALUE; ++attempt) {
        temp = dir / PathFromUtf8("." + Utf8FromPath(target.filename()) + ".tmp" +
                                  std::to_string(CurrentProcessId()) + "-" + std::to_string(counter++));
        // CREATE_NEW fails on an existing file instead of overwriting it, and only that failure is
        // worth another number.
        f.H = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f.H == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return failure + ErrorText(::GetLastError()) + ".";
    }
    if (f.H == INVALID_HANDLE_VALUE)
        return failure + "no temporary file could be created.";

    DWORD err = 0;
    std::size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        DWORD n = 0;
        // WriteFile takes a 32-bit count, so each call is given at most 1 GiB and the loop goes on
        // from what was written.
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(f.H, bytes.data() + done, chunk, &n, nullptr))
            err = ::GetLastError();
        done += n;
    }
    // Flushed before the rename, so the final name does not come to stand for data still waiting
    // in the cache.
    if (err == 0 && !::FlushFileBuffers(f.H))
        err = ::GetLastError();
    ::CloseHandle(f.H);
    // Already closed, so the destructor must not close it again. The close comes before the rename
    // because the file was opened without sharing.
    f.H = INVALID_HANDLE_VALUE;
    // A read-only or hidden file stays so.
    if (err == 0 && oldAttributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(temp.c_str(), oldAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    if (err == 0) {
        if (const std::error_code replaced = RenameOver(temp, target))
            err = DWORD(replaced.value());
    }
    // DeleteFileW refuses a read-only file, so the attributes copied above are reset first. The
    // message uses the saved err, which this cleanup cannot change.
    if (err != 0) {
        ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(temp.c_str());
        return failure + ErrorText(err) + ".";
    }
    return {};
}

}  // namespace huebench
