// The INI store against what only POSIX file systems have: pipes, permission bits, symbolic links.
#include "settings/my_ini.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace huebench;
namespace fs = std::filesystem;

namespace {

TMyIniFile IniStore(const fs::path& p)
{
    return TMyIniFile(std::make_unique<TIniFileStore>(p));
}

// Counts the entries directly inside dir; a leftover temporary file would raise the number.
std::size_t EntryCount(const fs::path& dir)
{
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(IniFileStore, PipeInPlaceOfTheFileNeitherHangsNorIsReplaced)
{
    TTempFolder dir;
    const fs::path file = dir / "h.ini";
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A store that simply opened the path would hang in the first read below.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    TMyIniFile store = IniStore(file);
    EXPECT_TRUE(store.ReadBool("S", "k", true));
    EXPECT_FALSE(store.ReadBool("S", "k", false));
    EXPECT_FALSE(store.WriteBool("S", "k", false));
    EXPECT_NE(store.LastError().find(file.string()), std::string::npos) << store.LastError();
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::fifo);
    EXPECT_EQ(EntryCount(dir.Path), 1u);
}

TEST(IniFileStore, FailedWriteInReadOnlyFolderKeepsTheOldFile)
{
    // The superuser may write to the folder whatever its permission bits say, so the failure
    // expected below would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    TTempFolder dir;
    const fs::path file = dir / "h.ini";
    TMyIniFile store = IniStore(file);
    ASSERT_TRUE(store.WriteBool("Settings", "StayOnTop", true));
    const std::string before = ReadBytes(file);
    // Without the write bit nothing can be created or renamed in the folder. The file itself stays
    // writable, so the refusal below comes from the folder: the store does not fall back to
    // overwriting the old file in place.
    fs::permissions(dir.Path, fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_FALSE(store.WriteBool("Settings", "StayOnTop", false));
    EXPECT_NE(store.LastError(), "");
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(store.ReadBool("Settings", "StayOnTop", false));
    EXPECT_EQ(EntryCount(dir.Path), 1u);
}

TEST(IniFileStore, WriteKeepsPermissionsAndReplacesTheLinkedFile)
{
    TTempFolder dir;
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real/h.ini";
    WriteBytes(real, "; mine\n");
    // Only the owner may read and write the file. A replacement made with default permissions
    // could be open to others, so the old bits have to be carried over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, dir / "h.ini");

    TMyIniFile store = IniStore(dir / "h.ini");
    ASSERT_TRUE(store.WriteBool("Settings", "StayOnTop", true)) << store.LastError();
    // Renaming a new file onto the link would put a plain file in its place and leave the real one
    // outdated. The write has to follow the link and replace its target, so leftovers are looked
    // for in the target's folder.
    EXPECT_TRUE(fs::is_symlink(dir / "h.ini"));
    EXPECT_EQ(ReadBytes(real), "; mine\n\n[Settings]\nStayOnTop=1\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(EntryCount(dir / "real"), 1u);
}
