// The info, formats and convert commands over every readable and writable format.
#include "cli/commands.h"
#include "codecs/formats.h"
#include "codecs/image_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace huebench {
namespace {

namespace fs = std::filesystem;

// The build has to define HUEBENCH_TEST_DATA as a string. The fixture folders codecs, own and
// formats lie directly below it.
const std::string kData = HUEBENCH_TEST_DATA;

struct TRun {
    int Code;
    std::string Out, Err;
};

// These entries take no streams, so GoogleTest captures the stdout and stderr of the whole process
// around the call. The caller passes the command word itself as the first of args.
TRun RunCommand(int (*cmd)(int, char**), std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // GoogleTest allows one capturer per stream at a time, so both captures must be collected
    // before the next run starts.
    const int code = cmd(int(argv.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    return {code, out, ::testing::internal::GetCapturedStderr()};
}

// Gives each test an empty directory of its own. Process id and test name are both in the path, so
// tests running in parallel processes do not meet.
class CliDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("huebench_cli_codecs_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that died with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Only builds the name; nothing is created until a command writes there.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// One file of each readable format, with what info must say about it.
struct InfoCase {
    // Relative to kData.
    const char* File;
    // Just the beginning of the expected output. A row that stops after the format line leaves
    // size and alpha unchecked.
    const char* Output;
};

TEST_F(CliDir, EveryReadableFormatOpensThroughInfoAndConvert)
{
    // png-named.jpg has to be reported as PNG: the content decides, not the extension.
    const InfoCase cases[] = {
        {"codecs/rgba32.bmp", "format: Windows Bitmap Image\nsize: 4x2\nalpha: yes\n"},
        {"codecs/rgb.jpg", "format: Joint Photographic Experts Group Image\nsize: 32x16\nalpha: no\n"},
        {"codecs/png-named.jpg", "format: Portable Network Graphics\nsize: 4x2\nalpha: no\n"},
        {"codecs/rgb.mng", "format: Multiple Network Graphics\nsize: 4x2\nalpha: no\n"},
        {"own/jng_rgba_jdaa.jng", "format: JPEG Network Graphics\n"},
        {"codecs/trans.gif", "format: Graphics Interchange Format\nsize: 4x2\nalpha: yes\n"},
        {"own/dds_bgr24.dds", "format: DirectDraw Surface\n"},
        {"own/tga_rgba32_rle.tga", "format: Truevision Targa Image\n"},
        {"codecs/raw.pbm", "format: Portable Bit Map\nsize: 4x2\nalpha: no\n"},
        {"codecs/ascii.pgm", "format: Portable Gray Map\nsize: 4x2\nalpha: no\n"},
        {"codecs/raw.ppm", "format: Portable Pixel Map\nsize: 4x2\nalpha: no\n"},
        {"own/pam_rgba16.pam", "format: Portable Arbitrary Map\n"},
        {"own/pfm_rgb_littleendian.pfm", "format: Portable Float Map\n"},
        {"own/hdr_rgb_flat.hdr", "format: Radiance HDR/RGBE\n"},
        {"codecs/rgba.jp2", "format: JPEG 2000 Image\nsize: 4x2\nalpha: yes\n"},
        {"own/psd_rgba8.psd", "format: Photoshop Image\n"},
        {"own/pcx_palette8.pcx", "format: ZSoft Paintbrush Image\n"},
        {"codecs/trans.xpm", "format: X Window Pixmap\nsize: 4x2\nalpha: yes\n"},
        {"formats/lossless-alpha.webp", "format: WebP Image\nsize: 4x2\nalpha: yes\n"},
        {"formats/rgba.avif", "format: AV1 Image File Format\nsize: 32x16\nalpha: yes\n"},
        {"formats/orient-6.tif", "format: Tagged Image File Format\nsize: 4x2\nalpha: no\n"},
        {"formats/rgb.heic", "format: High Efficiency Image File Format\nsize: 32x16\nalpha: no\n"},
    };
    for (const InfoCase& c : cases) {
        const std::string file = kData + "/" + c.File;
        // A missing fixture counts as a failure, but the loop goes on so that the other formats
        // are still tried.
        if (!fs::exists(file)) {
            ADD_FAILURE() << "missing fixture " << c.File;
            continue;
        }
        const TRun info = RunCommand(cli::CmdInfo, {"info", file});
        EXPECT_EQ(info.Code, 0) << c.File << ": " << info.Err;
        // rfind with position 0 can match only at the very start, so this is a prefix test: 0 when
        // it matches, npos when it does not.
        EXPECT_EQ(info.Out.rfind(c.Output, 0), 0u) << c.File << " gave:\n" << info.Out;
        // Each round writes the same out.png, so from the second on the command also has to
        // replace an existing file.
        const TRun convert = RunCommand(cli::CmdConvert, {"convert", file, Path("out.png")});
        EXPECT_EQ(convert.Code, 0) << c.File << ": " << convert.Err;
    }
    // Ties the table to the registry: adding a format without adding a row here fails the test.
    EXPECT_EQ(std::size(cases), ImageFormats().size());
    // A phone photo stored a quarter turn off: info gives the size it is shown at.
    const TRun info = RunCommand(cli::CmdInfo, {"info", kData + "/codecs/orient-6.jpg"});
    // 16x32 is the stored 32x16 with its sides swapped by the quarter turn.
    EXPECT_EQ(info.Out.rfind("format: Joint Photographic Experts Group Image\nsize: 16x32\n", 0), 0u)
        << info.Out;
}

TEST_F(CliDir, InfoAndConvertRefuseBadFilesWithTheOneMessage)
{
    const TRun info = RunCommand(cli::CmdInfo, {"info", kData + "/codecs/truncated.png"});
    EXPECT_EQ(info.Code, 1);
    EXPECT_NE(info.Err.find("Cannot open image."), std::string::npos) << info.Err;
    EXPECT_TRUE(info.Out.empty());
    const TRun convert =
        RunCommand(cli::CmdConvert, {"convert", kData + "/codecs/garbage.bin", Path("x.png")});
    EXPECT_EQ(convert.Code, 1);
    EXPECT_NE(convert.Err.find("Cannot open image."), std::string::npos) << convert.Err;
    // An output extension of a format that is read but not written: message, nothing written.
    const TRun dds = RunCommand(cli::CmdConvert, {"convert", kData + "/codecs/rgb24.png", Path("x.dds")});
    // The input is a good PNG, so it is the output name alone that makes this run fail.
    EXPECT_EQ(dds.Code, 1);
    EXPECT_NE(dds.Err.find("unsupported format '.dds'"), std::string::npos) << dds.Err;
    // Checked after all three refusals, so it covers x.png and x.dds as well as any temporary file
    // beside them.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(CliDir, FormatsPrintsTheOpenThenTheSaveFilter)
{
    const TRun r = RunCommand(cli::CmdFormats, {"formats"});
    EXPECT_EQ(r.Code, 0);
    // Compares with the library's own strings, so this fixes only their order and the line ends;
    // parts of the text itself are checked in codecs_test.cpp.
    EXPECT_EQ(r.Out, OpenDialogFilter() + "\n" + SaveDialogFilter() + "\n");
}

TEST_F(CliDir, ConvertWritesEveryWritableFormatWithItsOptions)
{
    const std::string in = kData + "/codecs/rgba32.png";  // has transparency
    for (const char* name :
         {"a.bmp", "a.dib", "a.jpg", "a.JPEG", "a.png", "a.gif", "a.tga", "a.psd", "a.pdd", "a.webp", "a.avif"}) {
        const TRun r =
            RunCommand(cli::CmdConvert, {"convert", in, Path(name), "--background", "rgb(0, 0, 255)"});
        // Stops here on failure, since the load below needs the written file.
        ASSERT_EQ(r.Code, 0) << name << ": " << r.Err;
        TLoadedImage img;
        ASSERT_TRUE(LoadImageFile(Path(name), img)) << name;
        // GIF counts as flat although GIF files with transparency can be read: on writing, the
        // image is composed over the background.
        const bool flat = img.Format->Id == TFormatId::Jpeg || img.Format->Id == TFormatId::Gif;
        EXPECT_EQ(img.HasAlpha, !flat) << name;
        // The fully transparent corner: kept transparent, or the background where alpha cannot go.
        const TColor32 corner = img.Bitmap.Pixel(3, 1);
        if (flat)  // opaque and blue (JPEG smears a 4x2 image, so only roughly)
            EXPECT_TRUE((corner >> 24) == 255 && (corner & 0xFF) > 128 && ((corner >> 16) & 0xFF) < 100)
                << name << std::hex << " " << corner;
        else
            EXPECT_EQ(corner >> 24, 0u) << name;
    }
    // Quality and progressive reach the JPEG writer.
    const std::string photo = kData + "/codecs/rgb.jpg";
    ASSERT_EQ(RunCommand(cli::CmdConvert, {"convert", photo, Path("q1.jpg"), "--quality", "1"}).Code, 0);
    ASSERT_EQ(
        RunCommand(cli::CmdConvert, {"convert", photo, Path("q100.jpg"), "--quality", "100", "--progressive"})
            .Code,
        0);
    EXPECT_LT(fs::file_size(Path("q1.jpg")), fs::file_size(Path("q100.jpg")));
    // --quality reaches WebP and AVIF too; --lossless writes an exact WebP and nothing else.
    for (const char* ext : {".webp", ".avif"}) {
        // The same photo is written at both qualities, so a larger file at 95 shows that the
        // option arrived.
        const std::string q10 = Path(std::string("q10") + ext), q95 = Path(std::string("q95") + ext);
        ASSERT_EQ(RunCommand(cli::CmdConvert, {"convert", photo, q10, "--quality", "10"}).Code, 0) << ext;
        ASSERT_EQ(RunCommand(cli::CmdConvert, {"convert", photo, q95, "--quality", "95"}).Code, 0) << ext;
        EXPECT_LT(fs::file_size(q10), fs::file_size(q95)) << ext;
    }
    ASSERT_EQ(RunCommand(cli::CmdConvert, {"convert", in, Path("exact.webp"), "--lossless"}).Code, 0);
    TLoadedImage source, exact;
    ASSERT_TRUE(LoadImageFile(in, source));
    ASSERT_TRUE(LoadImageFile(Path("exact.webp"), exact));
    // The source has transparency, so the comparison takes in alpha as well as color.
    EXPECT_EQ(exact.Bitmap, source.Bitmap);
    // Two refusals: lossless for a format without it, and lossless together with a quality.
    // args[2] is the output path, which must not exist afterwards.
    for (const auto& args : {std::vector<std::string>{"convert", in, Path("l.jpg"), "--lossless"},
                             std::vector<std::string>{"convert", in, Path("l.webp"), "--lossless", "--quality", "50"}}) {
        const TRun r = RunCommand(cli::CmdConvert, args);
        EXPECT_EQ(r.Code, 1) << args[2];
        EXPECT_NE(r.Err.find("--lossless"), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(args[2]));
    }
    const TRun bad =
        RunCommand(cli::CmdConvert, {"convert", in, Path("b.jpg"), "--background", "not a colour"});
    // The message has to name the option, and the bad color must stop the run before b.jpg is
    // created.
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.find("--background"), std::string::npos) << bad.Err;
    EXPECT_FALSE(fs::exists(Path("b.jpg")));
}

}  // namespace
}  // namespace huebench
