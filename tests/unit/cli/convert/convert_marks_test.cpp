/*
 * Draws marks on a small white picture through the convert command and checks pixels of the file
 * it writes. The tests go through Mark, which builds an argument vector, calls CmdConvert in this
 * process, keeps the status in rc_ and standard error in err_, and loads the output back. A test
 * has to look at rc_ before it reads pixels, since a failed run returns an empty bitmap.
 */
#include "cli/commands.h"
#include "imaging/bmp.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace huebench {
namespace {

namespace fs = std::filesystem;

class ConvertMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folder; leftovers under a reused id are removed next.
        dir_ = fs::temp_directory_path() / ("huebench_marks_" + std::to_string(::getpid()) + "_" + test);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SaveBmpFile(Path("in.bmp"), TBitmap32(40, 30, kWhite), TBmpFormat::Rgb24);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Marks the white 40 x 30 picture; the result, or an empty bitmap when convert failed.
    TBitmap32 Mark(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"convert", Path("in.bmp"), Path("out.bmp")});
        std::vector<char*> argv;
        // argv points into the strings of args, so args must have its final size before this loop
        // and stay unchanged until CmdConvert returns.
        for (std::string& a : args)
            argv.push_back(a.data());
        // A test may call Mark several times; without this, a picture from an earlier call could
        // pass for the result of this one.
        fs::remove(Path("out.bmp"));
        ::testing::internal::CaptureStderr();
        rc_ = cli::CmdConvert(int(argv.size()), argv.data());
        err_ = ::testing::internal::GetCapturedStderr();
        return rc_ == 0 ? LoadBmpFile(Path("out.bmp")) : TBitmap32();
    }

    static constexpr TColor32 kWhite = 0xFFFFFFFF;
    fs::path dir_;
    std::string err_;
    int rc_ = 0;
};

TEST_F(ConvertMarksTest, PenOptionsApplyToTheMarksAfterThem)
{
    const TBitmap32 b = Mark({"--rect", "0,0,10,10", "--color", "rgb(0, 0, 255)", "--width", "2", "--rect",
                              "20,0,10,10", "--color", "lime", "--fill-rect", "20,20,4,4"});
    ASSERT_EQ(rc_, 0) << err_;
    // Default pen: red, 3 wide, inside 0,0..10,10.
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFF0000u);
    // An outline 3 wide drawn inwards covers columns 0 to 2, so column 2 is red and column 3 is
    // white.
    EXPECT_EQ(b.Pixel(2, 5), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(3, 5), kWhite);
    // X 0 and W 10 cover columns 0 to 9, so column 10 is already outside the box.
    EXPECT_EQ(b.Pixel(10, 5), kWhite);
    EXPECT_EQ(b.Pixel(21, 5), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(22, 5), kWhite);
    EXPECT_EQ(b.Pixel(23, 23), 0xFF00FF00u);
}

TEST_F(ConvertMarksTest, MarksApplyInTheOrderGiven)
{
    // A box then a pixelation over it: the box's red is averaged into the cell; the other order
    // pixelates white and leaves the box crisp.
    const TBitmap32 a = Mark({"--fill-rect", "0,0,2,4", "--pixelate", "0,0,4,4,4"});
    ASSERT_EQ(rc_, 0) << err_;
    EXPECT_EQ(a.Pixel(3, 3), 0xFFFF8080u);  // (255 + 255) / 2 red, (0 + 255) / 2 = 127.5 -> 128
    const TBitmap32 b = Mark({"--pixelate", "0,0,4,4,4", "--fill-rect", "0,0,2,4"});
    ASSERT_EQ(rc_, 0) << err_;
    EXPECT_EQ(b.Pixel(3, 3), kWhite);
    EXPECT_EQ(b.Pixel(1, 3), 0xFFFF0000u);
}

TEST_F(ConvertMarksTest, EveryMarkDrawsAndMarksOutsideThePictureAreCut)
{
    // The text row shows that commas after the second one belong to the text. The last box starts
    // at -50,-50 and ends at column 19 and row 9, so its right and bottom edges fall inside the
    // picture.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--ellipse", "5,5,30,20"},
                                               {"--fill-ellipse", "5,5,30,20"},
                                               {"--line", "2,2,37,27"},
                                               {"--arrow", "2,2,37,27"},
                                               {"--highlight", "5,5,10,10"},
                                               {"--text", "2,2,Hi, there"},
                                               {"--step", "20,15"},
                                               {"--blur", "0,0,40,30"},
                                               {"--rect", "-50,-50,70,60"}}) {
        const TBitmap32 b = Mark({"--color", "#102030", args[0], args[1]});
        ASSERT_EQ(rc_, 0) << args[0] << ": " << err_;
        ASSERT_EQ(b.Width(), 40);
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                changed += b.Pixel(x, y) != kWhite;
        // A blur of plain white changes nothing; every other mark shows.
        if (args[0] == "--blur")
            EXPECT_EQ(changed, 0);
        else
            EXPECT_GT(changed, 5) << args[0];
    }
    // The text's letters are the pen's color, drawn from X,Y on; the step's circle is around X,Y.
    const TBitmap32 t = Mark({"--color", "#000000", "--font-size", "16", "--text", "10,8,MW"});
    // Exact black alone is counted, so a blended pixel at a letter's edge falls in neither number.
    int dark = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (t.Pixel(x, y) == 0xFF000000u)
                ++(x >= 10 && y >= 8 ? dark : outside);
    EXPECT_GT(dark, 20);
    EXPECT_EQ(outside, 0);
    const TBitmap32 s = Mark({"--step", "20,15", "--step", "5,5"});
    EXPECT_EQ(s.Pixel(20, 3), 0xFFFF0000u);  // radius 15 around the first step's pixel
    int light = 0;                           // the number, white on red, near the centre
    // This 13 x 13 window reaches 6 pixels from 20,15, and its corners lie about 8.5 away, within
    // the circle, so the white background is not counted as part of the number.
    for (int y = 9; y < 22; ++y)
        for (int x = 14; x < 27; ++x)
            light += GreenComponent(s.Pixel(x, y)) > 200;
    EXPECT_GT(light, 8);
}

TEST_F(ConvertMarksTest, BadArgumentsSayWhichPartIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--rect", "1,2,x,4"}, "--rect 1,2,x,4: W is not a whole number: 'x'"},
        {{"--rect", "1,2,3"}, "expected X,Y,W,H"},
        {{"--rect", "1,2,0,4"}, "W must be from 1"},
        {{"--arrow", "1,2,3,y"}, "Y2 is not a whole number"},
        {{"--pixelate", "1,2,3,4,0"}, "CELL must be from 1"},
        {{"--blur", "1,2,3,4,5,6"}, "expected X,Y,W,H[,RADIUS]"},
        {{"--step", "1.5,2"}, "X is not a whole number"},
        {{"--text", "1,2"}, "expected X,Y,TEXT"},
        {{"--color", "blurple"}, "--color blurple: not a color"},
        {{"--width", "0"}, "--width 0: expected a whole number from 1 to 1000"},
        {{"--ellipse"}, "--ellipse needs a value"},
    };
    for (const Case& c : cases) {
        Mark(c.args);
        EXPECT_EQ(rc_, 1) << c.says;
        // The expected texts are fragments looked for anywhere in the message, so the words around
        // them may change.
        EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
        // Mark deletes the output before each run, so this proves that the failed run wrote none.
        EXPECT_FALSE(fs::exists(Path("out.bmp")));
    }
}

}  // namespace
}  // namespace huebench
