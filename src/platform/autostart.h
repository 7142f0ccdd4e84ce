#pragma once
// Start with the session: the command line that starts the program hidden, and the desktop-entry
// file that holds it on XDG desktops.
#include <filesystem>
#include <optional>
#include <string>

namespace huebench {

// The Exec= value that starts the program hidden: the quoted executable path, a blank and -h.
// Quoting follows the desktop-entry rules (", `, $ and \ escaped inside the quotes, % doubled,
// then the string escapes for \ and control characters), so no path can add arguments, field
// codes or further lines to the entry.
std::string AutoStartCommandLine(const std::string& executablePath);

// Where the session looks for autostart entries: $XDG_CONFIG_HOME/autostart (only when that is an
// absolute path), otherwise $HOME/.config/autostart.
std::filesystem::path XdgAutoStartFolder();

// The program's autostart entry "huebench.desktop" in one folder.
class TXdgAutoStartFile {
public:
    explicit TXdgAutoStartFile(std::filesystem::path folder);
    const std::filesystem::path& FilePath() const { return path_; }

    // The raw Exec= value of the [Desktop Entry] group; nothing when the file or key is missing
    // or unreadable.
    std::optional<std::string> ReadExecLine() const;
    // Replaces the entry with one whose Exec= value is execLine (written to a temporary file and
    // renamed, so a failed write leaves the old entry); false on failure.
    bool Write(const std::string& execLine) const;
    // Deletes the entry; true when it is gone afterwards.
    bool Remove() const;

private:
    std::filesystem::path path_;
};

}  // namespace huebench
