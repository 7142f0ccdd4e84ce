/*
 * Checks where settings are kept on a POSIX system: beside the executable, or in a per-user file
 * when an installation marker is found. The path rules are tested as plain tables without touching
 * the disk. The store tests build a real folder tree, point XDG_CONFIG_HOME into it before any
 * location is chosen, and then compare the bytes that a write leaves behind. That order matters,
 * because a store created earlier could reach the real configuration of whoever runs the tests.
 */
#include "settings/settings_location.h"
#include "temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace huebench;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts back what was there.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value) : Name(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. Old
        // stays empty for an unset variable, so the destructor can tell that from one set to "".
        if (const char* old = std::getenv(name))
            Old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv()
    {
        if (Old)
            ::setenv(Name, Old->c_str(), 1);
        else
            ::unsetenv(Name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* Name;
    std::optional<std::string> Old;
};

}  // namespace

TEST(SettingsLocation, IniFileTakesTheExecutablesNameWithIniExtension)
{
    // Only the last extension of the file name is replaced: hue.bench.bin keeps its first dot, and
    // the dot in the folder hue.bench is left alone.
    const char* cases[][2] = {
        {"/opt/huebench/huebench", "/opt/huebench/huebench.ini"},
        {"/opt/huebench/huebench.exe", "/opt/huebench/huebench.ini"},
        {"/opt/hue.bench/huebench", "/opt/hue.bench/huebench.ini"},
        {"/opt/tools/hue.bench.bin", "/opt/tools/hue.bench.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFileBesideExecutable(c[0]), fs::path(c[1])) << c[0];
}

TEST(SettingsLocation, PerUserFileFollowsXdgConfigHome)
{
    // A relative XDG_CONFIG_HOME counts as unset and falls back to .config in the home folder.
    // With neither folder known the result is an empty path.
    const struct {
        TUserDirs Dirs;
        const char* Expected;
    } cases[] = {
        {{"/cfg", "/home/u"}, "/cfg/huebench/huebench.ini"},
        {{"", "/home/u"}, "/home/u/.config/huebench/huebench.ini"},
        {{"relative/cfg", "/home/u"}, "/home/u/.config/huebench/huebench.ini"},
        {{"", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PerUserSettingsFile(c.Dirs), fs::path(c.Expected)) << c.Dirs.XdgConfigHome;
}

TEST(SettingsLocation, WithoutMarkerSettingsGoBesideTheExecutableAtTheFirstWrite)
{
    TTempFolder dir;
    // Declared after dir, so the variable is restored before the folder it names is deleted.
    TScopedEnv xdg("XDG_CONFIG_HOME", (dir / "config").string());
    const fs::path exe = dir / "huebench";
    WriteBytes(exe, "");

    EXPECT_FALSE(ChooseSettingsLocation(exe).Registry);
    auto store = CreateSettingsStore(exe);
    // No file exists yet, so the answer is the default passed in.
    EXPECT_TRUE(store->ReadBool("Settings", "ColorInUpperCase", true));
    EXPECT_FALSE(fs::exists(dir / "huebench.ini")) << "reading writes nothing";

    ASSERT_TRUE(store->WriteBool("Settings", "StayOnTop", true));
    EXPECT_EQ(ReadBytes(dir / "huebench.ini"), "[Settings]\nStayOnTop=1\n");
    EXPECT_FALSE(fs::exists(dir / "config"));
}

TEST(SettingsLocation, MarkerSelectsThePerUserStore)
{
    TTempFolder dir;
    TScopedEnv xdg("XDG_CONFIG_HOME", (dir / "config").string());
    const fs::path exe = dir / "bin/huebench";
    fs::create_directory(dir / "bin");
    // The marker counts by its presence; its content is arbitrary. The config folder is not
    // created here, so the write below has to make it.
    WriteBytes(dir / "bin/installed.dat", "whatever it holds");

    EXPECT_TRUE(ChooseSettingsLocation(exe).Registry);
    auto store = CreateSettingsStore(exe);
    ASSERT_TRUE(store->WriteInteger("Trim", "Color", 2)) << store->LastError();
    EXPECT_EQ(ReadBytes(dir / "config/huebench/huebench.ini"), "[Trim]\nColor=2\n");
    EXPECT_FALSE(fs::exists(dir / "bin/huebench.ini"));
    EXPECT_EQ(store->ReadInteger("Trim", "Color", 0), 2);
}

TEST(SettingsLocation, MarkerCountsBesideTheExecutableOrInItsInstalledDataFolder)
{
    struct Case {
        const char* Marker;  // relative to the prefix; the executable is <prefix>/bin/huebench
        bool Installed;
    };
    // The share folder is looked for next to bin, not inside it, and a marker directly in the
    // prefix does not count.
    const Case cases[] = {
        {"bin/installed.dat", true},
        {"share/huebench/installed.dat", true},
        {"bin/share/huebench/installed.dat", false},
        {"share/other/installed.dat", false},
        {"installed.dat", false},
    };
    for (const Case& c : cases) {
        TTempFolder dir;
        const fs::path prefix = dir / "usr";
        fs::create_directories(prefix / "bin");
        fs::create_directories((prefix / c.Marker).parent_path());
        WriteBytes(prefix / c.Marker, "");
        EXPECT_EQ(ChooseSettingsLocation(prefix / "bin/huebench").Registry, c.Installed) << c.Marker;
    }
}

TEST(SettingsLocation, NoHomeFolderGivesDefaultsAndFailedWrites)
{
    // With an empty path reads still work and return the caller's default, while a write reports
    // false and leaves a message in LastError.
    TMyIniFile store(std::make_unique<TIniFileStore>(PerUserSettingsFile({"", ""})));
    EXPECT_EQ(store.ReadInteger("Resize", "Resampler", 9), 9);
    EXPECT_FALSE(store.WriteInteger("Resize", "Resampler", 3));
    EXPECT_NE(store.LastError(), "");
}
