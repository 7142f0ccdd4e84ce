/*
 * Implements the file operations with the wide-character Windows calls, so names do not pass
 * through the ANSI code page. For a replacement that survives a crash, the new file is written and
 * flushed before it is renamed over the target.
 */
#include "os/files.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace huebench {

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    // char8_t text tells the path constructor that the bytes are UTF-8; plain char would be read
    // in the system's code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::FILE* OpenFileStream(const std::filesystem::path& path, const char* mode)
{
    // Widening char by char is enough because mode strings are ASCII.
    std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wmode.c_str());
}

std::FILE* CreateNewFile(const std::filesystem::path& path)
{
    // _O_BINARY stops "\n" from becoming "\r\n" on writing.
    const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::_fdopen(fd, "wb");
    if (!f) {
        // _close may change errno, so the _fdopen error is kept across it.
        const int err = errno;
        ::_close(fd);
        errno = err;
    }
    return f;
}

bool FlushToDisk(std::FILE* file)
{
    return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

std::error_code RenameOver(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // Write-through: the call returns once the rename is on the disk.
    if (!::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {int(::GetLastError()), std::system_category()};
    return {};
}

}  // namespace huebench
