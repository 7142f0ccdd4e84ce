/*
 * Gives a test a private, randomly named folder that is deleted with its contents at the end of
 * the scope, and helpers that read and write whole files as raw bytes.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder for one test, removed afterwards.
class TTempFolder {
public:
    TTempFolder()
    {
        // A name nobody else has: create_directory fails on an existing one.
        std::random_device rd;
        for (int attempt = 0; attempt < 100 && Path.empty(); ++attempt) {
            std::filesystem::path p =
                std::filesystem::temp_directory_path() / ("huebench-settings-" + std::to_string(rd()));
            std::error_code ec;
            if (std::filesystem::create_directory(p, ec))
                Path = p;
        }
        if (Path.empty())
            std::abort();
    }
    ~TTempFolder()
    {
        std::error_code ec;
        // Restores access to the folder in case a test took it away, since remove_all could not
        // empty it otherwise. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(Path, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return Path / name; }

    std::filesystem::path Path;
};

inline std::string ReadBytes(const std::filesystem::path& p)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}
