/*
 * Finds the home folder and process id through POSIX, trusting a non-empty HOME before the account
 * database.
 */
#include "os/user.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace huebench {

std::string HomeFolder()
{
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an account entry gives 0 with found left null.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::uint32_t CurrentProcessId()
{
    return std::uint32_t(::getpid());
}

}  // namespace huebench
