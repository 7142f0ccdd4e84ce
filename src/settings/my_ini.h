#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace huebench {

// Where settings live: an INI file, or (on Windows) the registry. Reads never fail: whatever cannot
// be found or read gives the default. Writes are persisted before they return; a write that cannot
// be persisted changes nothing, returns false and leaves the reason in LastError() (cleared by the
// next write that succeeds).
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    virtual bool ReadBool(std::string_view section, std::string_view key, bool def) const = 0;
    virtual std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                     std::int32_t def) const = 0;
    virtual std::string ReadString(std::string_view section, std::string_view key,
                                   std::string_view def) const = 0;
    virtual bool WriteBool(std::string_view section, std::string_view key, bool value) = 0;
    virtual bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value) = 0;
    virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;

    const std::string& LastError() const { return Error; }

protected:
    std::string Error;
};

// An INI file. Every call reads the file afresh, so several running copies of the program never
// undo each other's changes, and a write edits only its own line of whatever is on disk now.
// A file that cannot be read (no permission, not a regular file, implausibly large) reads as
// empty and is never overwritten: writes then fail instead of replacing what the user has.
class TIniFileStore : public TSettingsStore {
public:
    // Settings files are a few hundred bytes; a larger limit only guards against reading a huge
    // file at every call.
    static constexpr std::size_t MaxFileSize = 1 << 20;

    explicit TIniFileStore(std::filesystem::path path) : Path(std::move(path)) {}

    const std::filesystem::path& FilePath() const { return Path; }

    bool ReadBool(std::string_view section, std::string_view key, bool def) const override;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const override;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const override;
    bool WriteBool(std::string_view section, std::string_view key, bool value) override;
    bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;

private:
    bool Write(std::string_view section, std::string_view key, std::string_view value);

    std::filesystem::path Path;
};

// The per-user store: the registry key `keyName` under the current user on Windows; elsewhere,
// without a registry, the per-user INI file (see PerUserSettingsFile) and keyName is not used.
std::unique_ptr<TSettingsStore> CreatePerUserStore(const std::string& keyName);

// The program's one settings object: forwards every call to the store chosen at startup.
class TMyIniFile {
public:
    explicit TMyIniFile(std::unique_ptr<TSettingsStore> store) : Store(std::move(store)) {}
    // The registry store (registry = true, name = the key under the current user) or the INI file
    // store (name = the file path). Where there is no registry, the registry store is the per-user
    // INI file (see PerUserSettingsFile); the key name is then not used.
    TMyIniFile(bool registry, const std::string& name);

    bool ReadBool(std::string_view section, std::string_view key, bool def) const
    {
        return Store->ReadBool(section, key, def);
    }
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const
    {
        return Store->ReadInteger(section, key, def);
    }
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const
    {
        return Store->ReadString(section, key, def);
    }
    bool WriteBool(std::string_view section, std::string_view key, bool value)
    {
        return Store->WriteBool(section, key, value);
    }
    bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
    {
        return Store->WriteInteger(section, key, value);
    }
    bool WriteString(std::string_view section, std::string_view key, std::string_view value)
    {
        return Store->WriteString(section, key, value);
    }

    // Why the last write failed; empty after a write that succeeded.
    const std::string& LastError() const { return Store->LastError(); }
    const TSettingsStore& Backend() const { return *Store; }

private:
    std::unique_ptr<TSettingsStore> Store;
};

}  // namespace huebench
