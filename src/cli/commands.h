#pragma once
// Each huebench-cli command lives in its own file; argv[0] is the command's name.
namespace huebench::cli {

int CmdColor(int argc, char** argv);
int CmdContrast(int argc, char** argv);
int CmdConvert(int argc, char** argv);
int CmdInfo(int argc, char** argv);
int CmdFormats(int argc, char** argv);

}  // namespace huebench::cli
