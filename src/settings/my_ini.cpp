/*
 * Keeps settings in an INI file and chooses the store behind TMyIniFile. A read loads the file,
 * finds the key and converts its text. The typed writes turn their value into text and meet in
 * Write, which checks the entry, loads the file, edits the text and replaces the file. Between
 * calls only the path and the last error are kept.
 */
#include "settings/my_ini.h"

#include "settings/atomic_file.h"
#include "settings/ini_text.h"
#include "settings/settings_location.h"

namespace huebench {

namespace {

// The file as it is now; a file that cannot be read counts as empty, so reads give defaults.
TIniText LoadForReading(const std::filesystem::path& path)
{
    // Without a path there is nothing to open, and the empty text makes each read give its
    // default.
    if (path.empty())
        return {};
    TReadResult r = ReadSmallFile(path, TIniFileStore::MaxFileSize);
    return TIniText(r.Status == TReadStatus::Ok ? std::move(r.Bytes) : std::string());
}

}  // namespace

bool TIniFileStore::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    return IniBoolValue(LoadForReading(Path).Find(section, key), def);
}

std::int32_t TIniFileStore::ReadInteger(std::string_view section, std::string_view key,
                                        std::int32_t def) const
{
    std::optional<std::string> text = LoadForReading(Path).Find(section, key);
    if (!text)
        return def;
    // Text that is present but not a valid integer, such as "12x", gives the default too.
    return ParseIniInteger(*text).value_or(def);
}

std::string TIniFileStore::ReadString(std::string_view section, std::string_view key,
                                      std::string_view def) const
{
    return LoadForReading(Path).Find(section, key).value_or(std::string(def));
}

bool TIniFileStore::WriteBool(std::string_view section, std::string_view key, bool value)
{
    return Write(section, key, IniBoolText(value));
}

bool TIniFileStore::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    return Write(section, key, std::to_string(value));
}

bool TIniFileStore::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    return Write(section, key, value);
}

bool TIniFileStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // Must come before Set, which does not check the names or the value itself.
    if (std::string why = IniEntryError(section, key, value); !why.empty()) {
        Error = why;
        return false;
    }
    if (Path.empty()) {
        Error = "The settings cannot be saved: there is no home folder to keep them in.";
        return false;
    }
    TReadResult current = ReadSmallFile(Path, MaxFileSize);
    if (current.Status == TReadStatus::Failed) {
        // Writing now would replace a file we could not read, losing everything in it.
        Error = current.Error + " The settings were not saved.";
        return false;
    }
    // For a missing file Bytes is empty, so the edit starts from empty text and the write below
    // creates the file.
    TIniText text(std::move(current.Bytes));
    // A missing key compares unequal even to an empty value, so an empty value is still added.
    if (text.Find(section, key) == value && current.Status == TReadStatus::Ok) {
        Error.clear();
        return true;  // already stored; no need to touch the file
    }
    text.Set(section, key, value);
    // An empty result means success, so this also clears the error of an earlier write.
    Error = WriteFileAtomically(Path, text.Bytes());
    return Error.empty();
}

// An empty file name gives a store without a path: its reads return defaults and its writes fail.
TMyIniFile::TMyIniFile(bool registry, const std::string& name)
{
    if (registry)
        Store = CreatePerUserStore(name);
    else
        Store = std::make_unique<TIniFileStore>(std::filesystem::path(name));
}

}  // namespace huebench
