// huebench-cli's access to its Qt half: the module is looked for only beside the command itself
// (never on a search path or by an environment variable), opened once, on first use, and never
// closed.
#include "cli/qt_half.h"
#include "codecs/xpm.h"

#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace huebench {

namespace cli {

namespace {

struct TLoaded {
    const TCliQtHalf* Table = nullptr;
    std::string Error;
};

TLoaded Load()
{
    TLoaded r;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        r.Error = "cannot find the command's own folder: " + ec.message();
        return r;
    }
    const std::filesystem::path module = self.parent_path() / HUEBENCH_CLI_QT_MODULE;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        r.Error = why ? why : "cannot load " + module.string();
        return r;
    }
    using TEntry = const TCliQtHalf* (*)();
    const auto entry = reinterpret_cast<TEntry>(::dlsym(handle, "huebench_cli_qt_half"));
    const TCliQtHalf* table = entry ? entry() : nullptr;
    if (!table || table->Version != kCliQtHalfVersion) {
        r.Error = module.string() + " belongs to another build of huebench-cli";
        return r;
    }
    r.Table = table;
    return r;
}

}  // namespace

const TCliQtHalf* CliQtHalf(std::string* error)
{
    static const TLoaded loaded = Load();
    if (!loaded.Table && error)
        *error = loaded.Error;
    return loaded.Table;
}

}  // namespace cli

bool DecodeXpm(std::span<const std::uint8_t> data, TImageRecord& out)
{
    const cli::TCliQtHalf* qt = SniffXpm(data) ? cli::CliQtHalf() : nullptr;
    return qt && qt->DecodeXpm(data, out);
}

}  // namespace huebench
