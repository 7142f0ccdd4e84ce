#pragma once
// Files by path on every system: paths are UTF-8 in the program, whatever the system's own code
// page, and replacing a file is one step that leaves either the old or the new content.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace huebench {

// The path named by UTF-8 text (on Windows not the ANSI code page, so any name can be reached).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen for a path of any characters. Null with errno set on failure.
std::FILE* OpenFileStream(const std::filesystem::path& path, const char* mode);

// A new file opened for binary writing; null with errno EEXIST when the name is taken, so two
// writers never share a temporary file.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Writes the stream's buffers and asks the system to put the file's data on the disk.
bool FlushToDisk(std::FILE* file);

// Renames source to target in one step, replacing an existing target (also on Windows, where a
// plain rename refuses to). The rename is on the disk when this returns, as far as the system
// allows. An empty code on success.
std::error_code RenameOver(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace huebench
