#pragma once
// The user and the process, as the settings and temporary names need them.
#include <cstdint>
#include <string>

namespace huebench {

// The user's home folder ($HOME or the account's on POSIX, the profile folder on Windows), UTF-8;
// empty when there is none.
std::string HomeFolder();

std::uint32_t CurrentProcessId();

}  // namespace huebench
