#pragma once
// Runs one huebench-cli command in-process and gives its exit status and what it wrote.
#include <cstdio>
#include <string>
#include <vector>

namespace huebench::test {

struct TCommandResult {
    int status;
    std::string out, err;
};

inline std::string ReadAndClose(std::FILE* f)
{
    std::string s;
    std::rewind(f);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

// run is the command's entry, e.g. cli::RunColorCommand; name becomes argv[0].
template <class Run> TCommandResult RunCommand(const char* name, std::vector<std::string> args, Run run)
{
    args.insert(args.begin(), name);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = run(int(args.size()), argv.data(), out, err);
    return {status, ReadAndClose(out), ReadAndClose(err)};
}

}  // namespace huebench::test
