// The system calls behind one interface: the same results on Linux and on Windows (under Wine).
#include "os/files.h"
#include "os/memory.h"
#include "os/user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace huebench {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The test name and process id in its path keep tests
// and simultaneous runs from touching each other's files.
class OsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("huebench-os-") + info->name() + "-" +
                                           std::to_string(CurrentProcessId()));
        // A run that died before TearDown may have left a folder under the same name, and its
        // files would upset tests such as the one that counts directory entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure here instead of throwing, so a file that
        // can't be deleted doesn't fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void Put(const fs::path& path, const std::string& text)
    {
        // Binary mode in both helpers keeps Windows from translating line ends, so Get returns the
        // bytes Put wrote.
        std::FILE* f = OpenFileStream(path, "wb");
        ASSERT_NE(f, nullptr) << Utf8FromPath(path);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string Get(const fs::path& path)
    {
        std::FILE* f = OpenFileStream(path, "rb");
        // A marker rather than an empty string, so that a missing file and an empty one compare
        // differently.
        if (!f)
            return "<missing>";
        std::string text;
        char buf[256];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
        return text;
    }

    fs::path dir;
};

TEST_F(OsFiles, RenameOverReplacesAnExistingFileInOneStep)
{
    Put(dir / "settings.ini", "old");
    Put(dir / "new.tmp", "new");
    // The result is true on an error, so false means the rename worked. FlushToDisk below is the
    // other way round: true is success.
    EXPECT_FALSE(RenameOver(dir / "new.tmp", dir / "settings.ini"));
    EXPECT_EQ(Get(dir / "settings.ini"), "new");
    EXPECT_FALSE(fs::exists(dir / "new.tmp"));

    // A missing source is an error that leaves the target alone.
    EXPECT_TRUE(RenameOver(dir / "gone.tmp", dir / "settings.ini"));
    EXPECT_EQ(Get(dir / "settings.ini"), "new");
}

TEST_F(OsFiles, CreateNewFileNeverOpensAnExistingOne)
{
    Put(dir / "taken", "keep");
    // Cleared first, so that EEXIST can only come from the call under test.
    errno = 0;
    EXPECT_EQ(CreateNewFile(dir / "taken"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Get(dir / "taken"), "keep");

    std::FILE* f = CreateNewFile(dir / "fresh");
    ASSERT_NE(f, nullptr);
    std::fputs("data", f);
    EXPECT_TRUE(FlushToDisk(f));
    std::fclose(f);
    EXPECT_EQ(Get(dir / "fresh"), "data");
}

TEST_F(OsFiles, Utf8NamesReachTheFileAndComeBackUnchanged)
{
    // Latin, Cyrillic, CJK and a character outside the Basic Multilingual Plane.
    const std::string name = "bild-\xC3\xBC\xD0\xB6\xE7\x94\xBB\xF0\x9F\x8E\xA8.png";
    Put(dir / PathFromUtf8(name), "pixels");
    int found = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        // The name is read back from the directory listing, not from the path built above, so it
        // shows what the file system really stored.
        EXPECT_EQ(Utf8FromPath(e.path().filename()), name);
        EXPECT_EQ(Get(e.path()), "pixels");
        ++found;
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
}

TEST(OsMemory, AlignedBlocksAreAlignedAndWritable)
{
    // 2 MiB, used both as the alignment and as half the block's size.
    constexpr std::size_t huge = std::size_t(2) << 20;
    void* p = AllocateAligned(2 * huge, huge);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % huge, 0u);
    AdviseHugePages(p, 2 * huge);
    std::memset(p, 0xAB, 2 * huge);
    // The last byte of the block, to show that the whole requested size is usable after the
    // advice.
    EXPECT_EQ(static_cast<unsigned char*>(p)[2 * huge - 1], 0xAB);
    FreeAligned(p);
    // Freeing null must be harmless, as with std::free.
    FreeAligned(nullptr);
}

TEST(OsUser, HomeFolderIsAnExistingAbsoluteFolder)
{
    const fs::path home = PathFromUtf8(HomeFolder());
    EXPECT_TRUE(home.is_absolute()) << HomeFolder();
    EXPECT_TRUE(fs::is_directory(home)) << HomeFolder();
}

}  // namespace
}  // namespace huebench
