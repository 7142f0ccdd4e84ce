#pragma once
// Start with the session on Windows: the string value "Huebench" under the current user's
// Software\Microsoft\Windows\CurrentVersion\Run, holding the command line that starts the program
// hidden.
#include <string>

namespace huebench {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValueName = "Huebench";

// The quoted executable path, a blank and -h. The path cannot hold a double quote on Windows, so
// the quotes alone keep blanks in it from splitting the command line.
std::string RunKeyCommandLine(const std::string& executablePath);

// The stored command line; empty when there is none or it cannot be read.
std::string ReadRunKeyAutoStart();
// Stores the command line (creating the key when missing); false when the registry refused.
bool WriteRunKeyAutoStart(const std::string& commandLine);
// Deletes the value; true when it is gone afterwards.
bool RemoveRunKeyAutoStart();

}  // namespace huebench
