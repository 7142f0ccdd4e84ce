/*
 * Builds the command line for starting hidden and keeps it in an XDG autostart entry.
 * AutoStartCommandLine yields the escaped Exec value, Write stores it verbatim and ReadExecLine
 * returns it still escaped, so the two strings can be compared directly. All file access goes
 * through path_, which is fixed at construction.
 */
#include "platform/autostart.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace huebench {

namespace fs = std::filesystem;

std::string AutoStartCommandLine(const std::string& executablePath)
{
    // First the argument quoting of the Exec key, then the general string escapes, as a reader
    // undoes them in the opposite order.
    std::string quoted = "\"";
    // For example, /opt/a$b becomes "/opt/a\$b" here, and the second loop doubles that backslash.
    // A backslash in the path itself ends up as four.
    for (char c : executablePath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single % would start a field code, so 50% is written as 50%%.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += "\" -h";

    std::string line;
    for (char c : quoted) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        default: line += c;
        }
    }
    return line;
}

fs::path XdgAutoStartFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value falls through to the home folder.
    if (config && *config && fs::path(config).is_absolute())
        return fs::path(config) / "autostart";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".config" / "autostart";
}

TXdgAutoStartFile::TXdgAutoStartFile(fs::path folder) : path_(std::move(folder) / "huebench.desktop") {}

std::optional<std::string> TXdgAutoStartFile::ReadExecLine() const
{
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string line;
    bool inMainGroup = false;
    while (std::getline(in, line)) {
        // Binary mode keeps the "\r" of CRLF lines, which would spoil the group comparison and the
        // returned value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        // Exec keys in other groups, such as desktop actions, are passed over; the first match in
        // the main group wins.
        if (!inMainGroup || line.rfind("Exec", 0) != 0)
            continue;
        std::size_t i = 4;
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size() || line[i] != '=')
            continue;  // another key that starts with "Exec"
        ++i;
        while (i < line.size() && line[i] == ' ')
            ++i;
        return line.substr(i);
    }
    return std::nullopt;
}

bool TXdgAutoStartFile::Write(const std::string& execLine) const
{
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec)
        return false;
    // The temporary file sits in the same folder because a rename cannot cross file systems.
    const fs::path temp = path_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Huebench\n"
               "Exec="
            << execLine
            << "\n"
               "Icon=huebench\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n";
        // Flushing before the test brings out write errors, such as a full disk, while the old
        // entry is still untouched.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path_, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool TXdgAutoStartFile::Remove() const
{
    std::error_code ec;
    fs::remove(path_, ec);
    // Removing a file that does not exist sets no error, so an entry already gone counts as
    // success.
    return !ec && !fs::exists(path_, ec);
}

}  // namespace huebench
