#pragma once
// Whole-file reads and all-or-nothing writes.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace huebench {

// The whole file; throws std::runtime_error ("cannot read 'path': reason") on failure or when the
// file is larger than maxBytes.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::uint64_t maxBytes = std::uint64_t(1)
                                                                                          << 31);

// A file's bytes, mapped read-only where the system can (a decoder then reads the page cache
// without a copy), else read into memory (pipes, special files). Throws like ReadFileBytes.
class TMappedFile {
public:
    explicit TMappedFile(const std::string& path, std::uint64_t maxBytes = std::uint64_t(1) << 31);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::vector<std::uint8_t> copy_;
};

// Writes data to a new temporary file in path's folder, flushes it to disk and renames it over
// path. On failure the temporary file is removed, path is untouched and std::runtime_error
// ("cannot write 'path': reason") is thrown.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> data);

// Receives a file's bytes in order, a piece at a time.
using TByteSink = std::function<void(std::span<const std::uint8_t>)>;
// The same for bytes made while the file is written: produce hands them to the sink piece by
// piece, so a large file is never whole in memory. Whatever produce throws removes the temporary
// file and is thrown on unchanged.
void WriteFileAtomic(const std::string& path, const std::function<void(const TByteSink&)>& produce);

}  // namespace huebench
