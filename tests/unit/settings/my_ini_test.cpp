/*
 * Runs typed settings reads and writes against real files in a temporary folder. TMyIniFile turns
 * Booleans, integers and strings into text, and the TIniFileStore it owns keeps that text in the
 * file. Results are checked through the reading methods and often in the file's bytes as well. A
 * write that cannot be done has to return false, leave what is on disk as it was and give the
 * reason in LastError, while a read that finds nothing usable falls back to the caller's default.
 */
#include "settings/my_ini.h"
#include "settings/settings_keys.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace huebench;
namespace fs = std::filesystem;

namespace {

// Each call makes a store of its own, so two results for the same path have only the file in
// common.
TMyIniFile IniStore(const fs::path& p)
{
    return TMyIniFile(std::make_unique<TIniFileStore>(p));
}

// Only the file itself (and what the test made) may be in the folder: no temporary files left over.
std::size_t EntryCount(const fs::path& dir)
{
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(IniFileStore, WritesTheStoredFormsAndReadsThemBack)
{
    TTempFolder dir;
    const fs::path file = dir / "huebench.ini";
    TMyIniFile store = IniStore(file);

    EXPECT_TRUE(store.ReadBool("Settings", "StayOnTop", true));
    EXPECT_FALSE(fs::exists(file)) << "reading must never create the file";

    // The order of these writes fixes the text expected below: sections and keys stand in the
    // order of their first write. StayOnTop is written twice, and the second write changes its
    // line in place instead of adding one.
    EXPECT_TRUE(store.WriteBool("Settings", "StayOnTop", true));
    EXPECT_TRUE(store.WriteBool("Settings", "HandleCopyColor", false));
    EXPECT_TRUE(store.WriteString("Settings", "Language", "huebench.de.lang"));
    EXPECT_TRUE(store.WriteInteger("Position", "Left", -1200));
    // The smallest integer has no positive counterpart in 32 bits, so a reader that took the
    // digits first and negated them afterwards would overflow.
    EXPECT_TRUE(store.WriteInteger("Position", "Top", INT32_MIN));
    EXPECT_TRUE(store.WriteBool("SaveImage", "JPEGProgressive", true));
    EXPECT_TRUE(store.WriteBool("Settings", "StayOnTop", false));
    EXPECT_EQ(store.LastError(), "");

    EXPECT_EQ(ReadBytes(file), "[Settings]\nStayOnTop=0\nHandleCopyColor=0\nLanguage=huebench.de.lang\n\n"
                               "[Position]\nLeft=-1200\nTop=-2147483648\n\n"
                               "[SaveImage]\nJPEGProgressive=1\n");
    EXPECT_FALSE(store.ReadBool("Settings", "StayOnTop", true));
    EXPECT_FALSE(store.ReadBool("Settings", "HandleCopyColor", true));
    EXPECT_EQ(store.ReadString("Settings", "Language", ""), "huebench.de.lang");
    EXPECT_EQ(store.ReadInteger("Position", "Left", 0), -1200);
    EXPECT_EQ(store.ReadInteger("Position", "Top", 0), INT32_MIN);
    EXPECT_NE(ReadSetting(store, settings::JpegProgressive), 0) << "a Boolean written, read as an integer";
    EXPECT_EQ(EntryCount(dir.Path), 1u);
}

TEST(IniFileStore, MissingOrInvalidValuesGiveTheDefault)
{
    TTempFolder dir;
    WriteBytes(dir / "h.ini", "[Settings]\nStayOnTop=\nCaptureAlpha=0\nLanguage=\n"
                              "[SaveImage]\nJPEGQuality=high\nFormat= 3 \n");
    TMyIniFile store = IniStore(dir / "h.ini");

    // Asking with both defaults shows that the empty value really yields the default; one call
    // alone could be right by chance.
    EXPECT_TRUE(store.ReadBool("Settings", "StayOnTop", true));
    EXPECT_FALSE(store.ReadBool("Settings", "StayOnTop", false));
    EXPECT_FALSE(store.ReadBool("Settings", "CaptureAlpha", true));
    EXPECT_TRUE(store.ReadBool("Settings", "BestFit_NewImages", true));
    EXPECT_EQ(store.ReadString("Settings", "Language", "x"), "") << "present but empty is a value";
    // ReadSetting takes the default from the key's own definition. "high" is no number, so the
    // quality comes back as 90, while " 3 " is read as 3 despite its blanks.
    EXPECT_EQ(ReadSetting(store, settings::ColorAlpha), "1");
    EXPECT_EQ(ReadSetting(store, settings::JpegQuality), 90);
    EXPECT_EQ(ReadSetting(store, settings::SaveImageFormat), 3);
    EXPECT_EQ(ReadSetting(store, settings::ColorValue), 11895021);
}

TEST(IniFileStore, CopiesSharingAFileKeepEachOthersChanges)
{
    TTempFolder dir;
    // Both stores are made before anything is written. If one kept the contents from its creation
    // and wrote them back, the third write would wipe out the Top value set through b; each write
    // therefore has to start from what the file holds at that moment.
    TMyIniFile a = IniStore(dir / "h.ini");
    TMyIniFile b = IniStore(dir / "h.ini");
    ASSERT_TRUE(a.WriteInteger("Position", "Left", 10));
    ASSERT_TRUE(b.WriteInteger("Position", "Top", 20));
    ASSERT_TRUE(a.WriteBool("Settings", "StayOnTop", true));
    EXPECT_EQ(b.ReadInteger("Position", "Left", 0), 10);
    EXPECT_EQ(a.ReadInteger("Position", "Top", 0), 20);
    EXPECT_TRUE(b.ReadBool("Settings", "StayOnTop", false));
}

TEST(IniFileStore, DamagedFileGivesDefaultsAndKeepsItsBytesOnWrite)
{
    TTempFolder dir;
    const fs::path file = dir / "h.ini";
    static const char raw[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe=\x01\x02[\x03";
    // The size comes from the array, less its closing NUL, because the bytes contain NULs of their
    // own that would cut a plain conversion short.
    const std::string garbage(raw, sizeof raw - 1);
    WriteBytes(file, garbage);
    TMyIniFile store = IniStore(file);

    EXPECT_TRUE(store.ReadBool("Settings", "StayOnTop", true));
    EXPECT_EQ(store.ReadInteger("SaveImage", "JPEGQuality", 90), 90);
    ASSERT_TRUE(store.WriteInteger("SaveImage", "JPEGQuality", 75));
    EXPECT_EQ(store.ReadInteger("SaveImage", "JPEGQuality", 90), 75);
    // Only the beginning is compared: the new section is added behind the damaged bytes, which
    // must all still be there.
    EXPECT_EQ(ReadBytes(file).substr(0, garbage.size()), garbage);
}

TEST(IniFileStore, RefusedWriteChangesNothingAndSaysWhy)
{
    TTempFolder dir;
    const fs::path file = dir / "h.ini";
    TMyIniFile store = IniStore(file);
    ASSERT_TRUE(store.WriteString("Settings", "Language", "huebench.fr.lang"));
    const std::string before = ReadBytes(file);

    // Written as it stands, this value would bring in lines of its own, among them a StayOnTop
    // setting nobody asked for.
    EXPECT_FALSE(store.WriteString("Settings", "Language", "evil\n[Settings]\nStayOnTop=1"));
    EXPECT_NE(store.LastError(), "");
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(store.WriteBool("Settings", "StayOnTop", false));
    EXPECT_EQ(store.LastError(), "") << "a write that succeeds clears the error";
}

TEST(IniFileStore, ThingsThatAreNotAReadableSettingsFileAreNeverReplaced)
{
    const struct {
        const char* Name;
        void (*Make)(const fs::path&);
    } cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"oversized file",
         [](const fs::path& p) {
             // The valid text in front adds 8 bytes to the limit, so the file is just too large.
             // It does hold k=1, so reading false with a default of false proves that none of it
             // was used.
             WriteBytes(p, "[S]\nk=1\n" + std::string(TIniFileStore::MaxFileSize, ';'));
         }},
    };
    for (const auto& c : cases) {
        TTempFolder dir;
        const fs::path file = dir / "h.ini";
        c.Make(file);
        const auto typeBefore = fs::symlink_status(file).type();
        // A folder has no file size to ask for, so 0 stands in and the size is compared only for
        // the regular file.
        const auto sizeBefore = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        TMyIniFile store = IniStore(file);

        EXPECT_TRUE(store.ReadBool("S", "k", true)) << c.Name;
        EXPECT_FALSE(store.ReadBool("S", "k", false)) << c.Name;
        EXPECT_FALSE(store.WriteBool("S", "k", false)) << c.Name;
        // The message has to name the path, so the user can find the thing that is in the way.
        EXPECT_NE(store.LastError().find(file.string()), std::string::npos)
            << c.Name << ": " << store.LastError();
        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore) << c.Name;
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(fs::file_size(file), sizeBefore) << c.Name;
        }
        // A failed write must not leave a temporary file beside the original either.
        EXPECT_EQ(EntryCount(dir.Path), 1u) << c.Name;
    }
}

