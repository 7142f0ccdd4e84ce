#pragma once
#include <cstdio>

namespace huebench::cli {

// The color command with its output streams given, so that it can be run in-process.
int RunColorCommand(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace huebench::cli
