#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace huebench {

enum class TReadStatus { Ok, Missing, Failed };

struct TReadResult {
    TReadStatus Status = TReadStatus::Missing;
    std::string Bytes;
    std::string Error;  // why it failed, for Failed
};

// Reads a whole regular file of at most maxBytes. Anything else there (a folder, a device, a pipe
// that would block, a file too large to be what we expect) is Failed, never a hang.
TReadResult ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces the file's content so that a crash or a full disk leaves either the old or the new
// content, never a mix: the bytes go to a temporary file in the same folder, which is flushed to
// disk and renamed over the target. A symbolic link is followed, so the file it points to is
// replaced rather than the link. An existing file keeps its permission bits; missing folders are
// created. Returns an empty string on success, else the reason; the old file is then untouched.
std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace huebench
