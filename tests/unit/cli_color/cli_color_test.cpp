/*
 * Runs the color command in-process on made-up argument lists and compares its exit status,
 * standard output and standard error. Each run writes to its own pair of temporary files in place
 * of the two streams, which are read back and closed before the checks. Status 0 goes with a full
 * report and an empty error text, 1 with a single error line for text that is no color, and 2 with
 * a usage message.
 */
#include "cli/cmd_color.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Result {
    int status;
    std::string out, err;
};

// The command leaves the position at the end of what it wrote, hence the rewind. Closing a tmpfile
// also deletes it, so f must not be used afterwards.
std::string ReadAll(std::FILE* f)
{
    std::string s;
    std::rewind(f);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

Result RunColor(std::vector<std::string> args)
{
    // The name goes in before the pointers are taken, because an insert can move the strings.
    args.insert(args.begin(), "color");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // Ends argv as for main; args.size() below leaves it out of the count.
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = huebench::cli::RunColorCommand(int(args.size()), argv.data(), out, err);
    return {status, ReadAll(out), ReadAll(err)};
}

struct Case {
    std::vector<std::string> args;
    const char* out;
};

}  // namespace

TEST(CliColor, PrintsTheSixNotationsTheNotationAndTheBoxText)
{
    // With notation 5 the digits 0000FF are read blue first, so they mean red, #FF0000, and the
    // text gains its $.
    const Case cases[] = {
        {{"rgba(10, 20, 30, .5)"},
         "#0A141E\nrgb(10, 20, 30)\nrgba(10, 20, 30, .5)\nhsl(210, 50%, 8%)\nhsla(210, 50%, 8%, "
         ".5)\n$1E140A\n"
         "notation: 2\ntext: rgba(10, 20, 30, .5)\n"},
        {{"--notation", "5", "0000FF"},
         "#FF0000\nrgb(255, 0, 0)\nrgba(255, 0, 0, 1)\nhsl(0, 100%, 50%)\nhsla(0, 100%, 50%, 1)\n$0000FF\n"
         "notation: 5\ntext: $0000FF\n"},
        {{"--lower", "--notation=3", " Red\n"},
         "#ff0000\nrgb(255, 0, 0)\nrgba(255, 0, 0, 1)\nhsl(0, 100%, 50%)\nhsla(0, 100%, 50%, 1)\n$0000FF\n"
         "notation: 3\ntext: Red\n"},
        // Any parse resets the alpha text unless the text brings its own.
        {{"--alpha", "0.3", "rgb(50%, 50%, 50%)"},
         "#808080\nrgb(128, 128, 128)\nrgba(128, 128, 128, 1)\nhsl(0, 0%, 50%)\nhsla(0, 0%, 50%, "
         "1)\n$808080\n"
         "notation: 1\ntext: rgb(50%, 50%, 50%)\n"},
        {{"--notation", "200", "--", "abc"},
         "#AABBCC\nrgb(170, 187, 204)\nrgba(170, 187, 204, 1)\nhsl(210, 25%, 73%)\nhsla(210, 25%, 73%, "
         "1)\n$CCBBAA\n"
         "notation: 0\ntext: #abc\n"},
        // The start color again: nothing is rebuilt, the notation still follows the text.
        {{"#ED80B5"},
         "#ED80B5\nrgb(237, 128, 181)\nrgba(237, 128, 181, 1)\nhsl(331, 75%, 72%)\nhsla(331, 75%, 72%, "
         "1)\n$B580ED\n"
         "notation: 0\ntext: #ED80B5\n"},
        // A system color reference shows its low three bytes.
        {{"clBtnFace"},
         "#0F0000\nrgb(15, 0, 0)\nrgba(15, 0, 0, 1)\nhsl(0, 100%, 3%)\nhsla(0, 100%, 3%, 1)\n$00000F\n"
         "notation: 5\ntext: clBtnFace\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = RunColor(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliColor, NotAColorGoesToStandardErrorWithStatusOne)
{
    for (const char* text : {"light gray", "rgb(300, 0, 0)", ""}) {
        const Result r = RunColor({text});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("not a color: ") + text + "\n");
    }
}

TEST(CliColor, BadArgumentsAreUsageErrors)
{
    // The empty list still gives argc 1, the bare name. 256 and -1 lie just outside the notation
    // numbers the command takes, while 200 is accepted above.
    const std::vector<std::string> cases[] = {
        {},
        {"red", "blue"},
        {"--notation", "256", "red"},
        {"--notation", "-1", "red"},
        {"--notation", "x", "red"},
        {"--notation"},
        {"--lower=yes", "red"},
        {"--bogus", "red"},
    };
    for (const auto& args : cases) {
        const Result r = RunColor(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: huebench-cli color"), std::string::npos) << r.err;
    }
}
