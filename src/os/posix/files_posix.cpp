/*
 * Implements the file operations with POSIX calls, where a path is a plain byte string, so UTF-8
 * passes through unconverted. For a replacement that survives a crash, the new file is created and
 * written, then flushed, and only then renamed over the target.
 */
#include "os/files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace huebench {

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    return path.string();
}

std::FILE* OpenFileStream(const std::filesystem::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

std::FILE* CreateNewFile(const std::filesystem::path& path)
{
    // O_EXCL makes the check for an existing name and the creation one step. The umask still
    // narrows mode 0666.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        // close may change errno, so the reason fdopen failed is kept across it.
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

bool FlushToDisk(std::FILE* file)
{
    // fflush must come first: fsync sees only what has left the stdio buffer.
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

std::error_code RenameOver(const std::filesystem::path& source, const std::filesystem::path& target)
{
    if (::rename(source.c_str(), target.c_str()) != 0)
        return {errno, std::generic_category()};
    // Makes the rename itself durable; a folder that cannot be synced only loses that guarantee.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return {};
}

}  // namespace huebench
