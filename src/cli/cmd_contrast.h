#pragma once
#include <cstdio>

namespace huebench::cli {

// The contrast command with its output streams given, so that it can be run in-process.
int RunContrastCommand(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace huebench::cli
