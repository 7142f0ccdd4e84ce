/*
 * Feeds small pictures through the convert command and compares the files it writes by pixels,
 * size or depth. Each test saves its input in a folder of its own, calls Run and loads the output
 * back. Run calls CmdConvert in this process, returns its status and leaves standard error in
 * err_, which the next Run overwrites. Picture operations form a sequence, so the order of options
 * is part of what is tested.
 */
#include "cli/commands.h"
#include "imaging/bmp.h"
#include "imaging/file_io.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace huebench {
namespace {

namespace fs = std::filesystem;

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("huebench_convert_" + std::to_string(::getpid()) + "_" + test);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs convert with the given arguments; returns the exit status and keeps stderr.
    int Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "convert");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        const int rc = cli::CmdConvert(int(argv.size()), argv.data());
        err_ = ::testing::internal::GetCapturedStderr();
        return rc;
    }

    std::size_t FileCount() const { return std::size_t(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
    std::string err_;
};

// Distinct pixels so that every move shows; alpha 255 unless given.
TBitmap32 Numbered(int w, int h, std::uint8_t alpha = 255)
{
    // Blue holds x and green holds y, so pixel 2,1 is 0xFF000102; colors stay distinct up to 256 x
    // 256.
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, (TColor32(alpha) << 24) | TColor32(y << 8 | x));
    return b;
}

TEST_F(ConvertTest, OperationsApplyInTheOrderGiven)
{
    const TBitmap32 src = Numbered(3, 2);
    SaveBmpFile(Path("in.bmp"), src, TBmpFormat::Rgb24);

    // Rotate then flip horizontally is a transpose; the other order is the opposite transpose.
    ASSERT_EQ(Run({Path("in.bmp"), Path("a.bmp"), "--rotate", "--flip-h"}), 0) << err_;
    ASSERT_EQ(Run({Path("in.bmp"), Path("b.bmp"), "--flip-h", "--rotate"}), 0) << err_;
    const TBitmap32 a = LoadBmpFile(Path("a.bmp")), b = LoadBmpFile(Path("b.bmp"));
    ASSERT_EQ(a.Width(), 2);
    ASSERT_EQ(a.Height(), 3);
    ASSERT_EQ(b.Width(), 2);
    // x and y run over the 3 x 2 source. One clockwise turn moves x,y to 1-y,x, and the flip makes
    // that y,x. Flipping first gives 2-x,y, which the turn moves to 1-y,2-x.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(a.Pixel(y, x), src.Pixel(x, y));
            EXPECT_EQ(b.Pixel(1 - y, 2 - x), src.Pixel(x, y));
        }

    // Four rotations and two vertical flips give the original back.
    ASSERT_EQ(Run({Path("in.bmp"), Path("c.bmp"), "--rotate", "--flip-v", "--rotate", "--rotate", "--flip-v",
                   "--rotate"}),
              0);
    // A half turn between two vertical flips is still a half turn, so the sequence adds up to four
    // quarter turns.
    EXPECT_EQ(LoadBmpFile(Path("c.bmp")), src);

    // Crop after a rotation uses the rotated coordinates.
    ASSERT_EQ(Run({Path("in.bmp"), Path("d.bmp"), "--rotate", "--crop", "1,2,1,1"}), 0) << err_;
    const TBitmap32 d = LoadBmpFile(Path("d.bmp"));
    ASSERT_EQ(d.Width(), 1);
    // Pixel 1,2 of the turned picture comes from source x = 2, y = 1 - 1 = 0.
    EXPECT_EQ(d.Pixel(0, 0), src.Pixel(2, 0));
}

TEST_F(ConvertTest, TransparencyDecidesTheOutputDepth)
{
    // Two pixels in row 1 are not fully transparent, so trimming the 4 x 3 picture leaves 2 x 1.
    // The alpha of 0x80 must come through unchanged, which needs the 32-bit output.
    TBitmap32 t(4, 3, 0x00000000);
    t.SetPixel(1, 1, 0x80FF0000);
    t.SetPixel(2, 1, 0xFF00FF00);
    SaveBmpFile(Path("t.bmp"), t, TBmpFormat::Argb32V5);
    ASSERT_EQ(Run({Path("t.bmp"), Path("out.BMP"), "--trim", "transparent"}), 0) << err_;
    TBmpInfo info;
    const TBitmap32 out = LoadBmpFile(Path("out.BMP"), &info);
    EXPECT_TRUE(info.HasAlpha);
    EXPECT_EQ(info.BitsPerPixel, 32);
    ASSERT_EQ(out.Width(), 2);
    ASSERT_EQ(out.Height(), 1);
    EXPECT_EQ(out.Pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(out.Pixel(1, 0), 0xFF00FF00u);

    SaveBmpFile(Path("o.bmp"), Numbered(2, 2), TBmpFormat::Rgb24);
    ASSERT_EQ(Run({Path("o.bmp"), Path("o2.dib")}), 0) << err_;
    // info still says HasAlpha from the load above, so this also shows that loading sets it anew
    // for an opaque file.
    LoadBmpFile(Path("o2.dib"), &info);
    EXPECT_FALSE(info.HasAlpha);
    EXPECT_EQ(info.BitsPerPixel, 24);
}

TEST_F(ConvertTest, TrimOfBackgroundOnlyKeepsTheImageAndSaysSo)
{
    const TBitmap32 plain(3, 2, 0xFF336699);
    SaveBmpFile(Path("p.bmp"), plain, TBmpFormat::Rgb24);
    // The trim would leave nothing, yet the run succeeds with status 0 and the notice goes to
    // standard error.
    ASSERT_EQ(Run({Path("p.bmp"), Path("q.bmp"), "--trim", "bottomright"}), 0);
    EXPECT_NE(err_.find("background only"), std::string::npos) << err_;
    EXPECT_EQ(LoadBmpFile(Path("q.bmp")), plain);
}

TEST_F(ConvertTest, ResizeByPercentRoundsHalvesToEven)
{
    SaveBmpFile(Path("in.bmp"), Numbered(5, 3), TBmpFormat::Rgb24);
    struct Case {
        const char* arg;
        int w, h;
    };
    const Case cases[] = {
        {"50%", 2, 2},    // 2.5 -> 2, 1.5 -> 2
        {"30%", 2, 1},    // 1.5 -> 2, 0.9 -> 1
        {"100%", 5, 3},   // unchanged
        {"33.4%", 2, 1},  // 1.67 -> 2, 1.002 -> 1
        {"7x1", 7, 1},   {"1X9", 1, 9},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run({Path("in.bmp"), Path("r.bmp"), "--resize", c.arg, "--kernel", "box"}), 0)
            << c.arg << err_;
        const TBitmap32 r = LoadBmpFile(Path("r.bmp"));
        EXPECT_EQ(r.Width(), c.w) << c.arg;
        EXPECT_EQ(r.Height(), c.h) << c.arg;
    }
    // Same size changes nothing.
    ASSERT_EQ(Run({Path("in.bmp"), Path("s.bmp"), "--resize", "5x3"}), 0);
    // No kernel is named here, and equal pixels show that a resize to the current size does not
    // blur.
    EXPECT_EQ(LoadBmpFile(Path("s.bmp")), Numbered(5, 3));
}

TEST_F(ConvertTest, FailuresExplainAndLeaveOutAlone)
{
    SaveBmpFile(Path("in.bmp"), Numbered(4, 3), TBmpFormat::Rgb24);
    // The file starts with the BMP signature BM, so what follows it has to stop the load. The
    // temporary stream closes at the end of the statement, before the first run.
    std::ofstream(Path("junk.bmp")) << "BM not really";
    std::ofstream(Path("text.txt")) << "hello";
    const std::string in = Path("in.bmp"), out = Path("out.bmp");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A crop is checked against the picture as it is at that step: 4 x 3 fits the input but not
    // the 3 x 4 result of the turn. 1,1,4,1 fails because 1 + 4 = 5 passes the width of 4.
    const std::vector<Case> cases = {
        {{in}, "expected IN and OUT"},
        {{in, out, Path("third.bmp")}, "too many file names"},
        {{in, out, "--bogus"}, "unknown option '--bogus'"},
        {{in, out, "--resize"}, "--resize needs a value"},
        {{in, out, "--resize", "0x5"}, "at least 1 pixel"},
        {{in, out, "--resize", "12"}, "expected WIDTHxHEIGHT"},
        {{in, out, "--resize", "-5%"}, "above 0"},
        {{in, out, "--resize", "nan%"}, "above 0"},
        {{in, out, "--resize", "10%"}, "smaller than 1 pixel"},  // 4 x 3 at 10%: 0 x 0
        {{in, out, "--resize", "1000000x1000000"}, "too large"},
        {{in, out, "--kernel", "sharp"}, "unknown kernel (one of Albrecht, Blackman"},
        {{in, out, "--crop", "1,1,4,1"}, "outside the 4 x 3 image"},
        {{in, out, "--rotate", "--crop", "0,0,4,3"}, "outside the 3 x 4 image"},
        {{in, out, "--crop", "1,1,0,1"}, "at least 1 pixel"},
        {{in, out, "--crop", "1,-1,2,2"}, "expected X,Y,WIDTH,HEIGHT"},
        {{in, out, "--trim", "left"}, "expected transparent, topleft or bottomright"},
        {{in, out, "--quality", "0"}, "from 1 to 100"},
        {{in, Path("out.txt")}, "unsupported format '.txt'"},
        {{in, Path("noext")}, "no file extension"},
        {{Path("missing.bmp"), out}, "missing.bmp"},
        {{Path("junk.bmp"), out}, "cannot open '" + Path("junk.bmp") + "'"},
        {{Path("text.txt"), out}, "cannot open '" + Path("text.txt") + "'"},
        {{dir_.string(), out}, "it is a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 1) << c.message;
        EXPECT_NE(err_.find(c.message), std::string::npos) << "want '" << c.message << "', got: " << err_;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
    // The three are in.bmp, junk.bmp and text.txt. The count also catches out.txt and noext, which
    // the check on out.bmp in the loop does not look at.
    EXPECT_EQ(FileCount(), 3u);  // nothing written, no temporary files

    // An existing OUT survives a failed run unchanged.
    const std::vector<std::uint8_t> before = ReadFileBytes(in);
    // The file that must survive is OUT in both runs, first with an input that cannot be loaded,
    // then as its own input with a crop outside it. Bytes are compared, so a rewrite with equal
    // pixels but a different header would show too.
    EXPECT_EQ(Run({Path("junk.bmp"), in}), 1);
    EXPECT_EQ(Run({in, in, "--crop", "9,9,1,1"}), 1);
    EXPECT_EQ(ReadFileBytes(in), before);
}

}  // namespace
}  // namespace huebench
