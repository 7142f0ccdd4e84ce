// The settings store's registry mode and the Run key, in the registry of the Wine prefix.
#include "platform/win32/run_key_autostart.h"
#include "settings/my_ini.h"
#include "settings/settings_location.h"
#include "settings/win32/registry.h"
#include "settings/win32/registry_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace huebench {
namespace {

namespace fs = std::filesystem;

// A key of its own per test, removed before and after.
class RegistryTest : public ::testing::Test {
protected:
    // The key is named after the running test, so tests cannot see each other's values. The result
    // of the delete is ignored because the key normally does not exist yet; it matters only after
    // a run that ended before TearDown.
    void SetUp() override
    {
        key = std::string("Software\\HuebenchTest\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, WideFromUtf8(key).c_str());
    }
    // Deletes the shared parent, not just this test's key, so tests on the same registry must run
    // one after another.
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\HuebenchTest"); }

    // The stored type and raw text of a value, as another program (regedit) sees it.
    std::pair<DWORD, std::wstring> Raw(const std::string& section, const std::string& name)
    {
        // The size goes in as bytes, not characters. A value too big for the buffer makes the call
        // fail and comes back as REG_NONE, just like a missing one.
        wchar_t data[256] = {};
        DWORD type = 0, size = sizeof data;
        if (::RegGetValueW(HKEY_CURRENT_USER, WideFromUtf8(key + "\\" + section).c_str(), WideFromUtf8(name).c_str(),
                           RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
            return {REG_NONE, L""};
        // A number is turned into decimal text so that both types compare the same way: a stored
        // DWORD 2 gives {REG_DWORD, L"2"}.
        if (type == REG_DWORD) {
            DWORD number = 0;
            std::memcpy(&number, data, sizeof number);
            return {type, std::to_wstring(number)};
        }
        return {type, data};
    }
    // RegSetKeyValueW creates a missing subkey, so a test can seed values before any store exists.
    // A failed ASSERT_EQ leaves only this helper; the calling test goes on.
    void PutRaw(const std::string& section, const std::string& name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, WideFromUtf8(key + "\\" + section).c_str(),
                                    WideFromUtf8(name).c_str(), type, data, size),
                  ERROR_SUCCESS);
    }
    void PutText(const std::string& section, const std::string& name, const std::wstring& text)
    {
        // The byte count includes the terminating null: L"-1" is three characters, six bytes.
        PutRaw(section, name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
    }

    // Path below HKEY_CURRENT_USER in UTF-8; the sections are its subkeys.
    std::string key;
};

TEST_F(RegistryTest, WritesTextValuesInSectionSubkeysAndReadsThemBack)
{
    TRegistryStore store(HKEY_CURRENT_USER, key);
    EXPECT_TRUE(store.WriteBool("Settings", "StayOnTop", true));
    EXPECT_TRUE(store.WriteBool("Settings", "CaptureAlpha", false));
    EXPECT_TRUE(store.WriteInteger("SaveImage", "JPEGQuality", -75));
    // The two bytes C3 B1 are one character in UTF-8 and must arrive in the registry as the single
    // UTF-16 unit 00F1 checked below.
    EXPECT_TRUE(store.WriteString("Settings", "Language", "Espa\xC3\xB1ol"));

    EXPECT_EQ(Raw("Settings", "StayOnTop"), std::make_pair(DWORD(REG_SZ), std::wstring(L"-1")));
    EXPECT_EQ(Raw("Settings", "CaptureAlpha"), std::make_pair(DWORD(REG_SZ), std::wstring(L"0")));
    EXPECT_EQ(Raw("SaveImage", "JPEGQuality"), std::make_pair(DWORD(REG_SZ), std::wstring(L"-75")));
    EXPECT_EQ(Raw("Settings", "Language"), std::make_pair(DWORD(REG_SZ), std::wstring(L"Espa\u00F1ol")));

    // Each default differs from the stored value, so a read that merely fell back to its default
    // would fail here.
    EXPECT_TRUE(store.ReadBool("Settings", "StayOnTop", false));
    EXPECT_FALSE(store.ReadBool("Settings", "CaptureAlpha", true));
    EXPECT_EQ(store.ReadInteger("SaveImage", "JPEGQuality", 90), -75);
    EXPECT_EQ(store.ReadString("Settings", "Language", ""), "Espa\xC3\xB1ol");
    // Missing values and sections give the defaults.
    EXPECT_TRUE(store.ReadBool("Settings", "BestFit_NewImages", true));
    EXPECT_EQ(store.ReadInteger("Resize", "Resampler", 9), 9);
    EXPECT_EQ(store.ReadString("Nowhere", "Language", "de"), "de");
}

TEST_F(RegistryTest, NumbersStoredByOthersStayNumbers)
{
    const DWORD one = 1, seven = 7;
    PutRaw("Settings", "HandleCopyColor", REG_DWORD, &one, sizeof one);
    PutRaw("Resize", "Units", REG_DWORD, &seven, sizeof seven);
    TRegistryStore store(HKEY_CURRENT_USER, key);
    EXPECT_TRUE(store.ReadBool("Settings", "HandleCopyColor", false));
    EXPECT_EQ(store.ReadInteger("Resize", "Units", 1), 7);

    // Overwriting keeps the type already in the registry: these stay REG_DWORD, while the same
    // calls on a new value, as in the test above, create REG_SZ.
    EXPECT_TRUE(store.WriteBool("Settings", "HandleCopyColor", false));
    EXPECT_TRUE(store.WriteInteger("Resize", "Units", 2));
    EXPECT_EQ(Raw("Settings", "HandleCopyColor"), std::make_pair(DWORD(REG_DWORD), std::wstring(L"0")));
    EXPECT_EQ(Raw("Resize", "Units"), std::make_pair(DWORD(REG_DWORD), std::wstring(L"2")));
    EXPECT_FALSE(store.ReadBool("Settings", "HandleCopyColor", true));
}

TEST_F(RegistryTest, TextReadAsBooleanOrInteger)
{
    // Reading with both defaults tells a parsed false from a fallback: "0" gives false twice, but
    // "yes please" gives false and then true, which is just the default handed back. In the same
    // way 42 marks text that is no integer, such as "True", which still reads as a boolean.
    struct Case {
        const wchar_t* text;
        bool asBool;  // read with the default false...
        bool asBoolDefTrue;  // ...and with the default true
        std::int32_t asInt;  // default 42
    };
    const Case cases[] = {
        {L"-1", true, true, -1},      {L"0", false, false, 0},     {L"1", true, true, 1},
        {L"True", true, true, 42},    {L"false", false, false, 42}, {L"25", true, true, 25},
        {L"yes please", false, true, 42}, {L"", false, true, 42},
    };
    // The store is opened once, before the values exist, so every read has to fetch the current
    // text and not one remembered from an earlier row.
    TRegistryStore store(HKEY_CURRENT_USER, key);
    for (const Case& c : cases) {
        PutText("Settings", "Value", c.text);
        // All rows fail on the same lines, so the trace adds the text that was being read.
        SCOPED_TRACE(testing::Message() << "text \"" << Utf8FromWide(c.text) << "\"");
        EXPECT_EQ(store.ReadBool("Settings", "Value", false), c.asBool);
        EXPECT_EQ(store.ReadBool("Settings", "Value", true), c.asBoolDefTrue);
        EXPECT_EQ(store.ReadInteger("Settings", "Value", 42), c.asInt);
    }
}

TEST_F(RegistryTest, InstalledCopyKeepsItsSettingsInTheRegistryAndWritesNoIniFile)
{
    const fs::path dir = fs::temp_directory_path() / "huebench-installed";
    // An INI file left by an earlier run would break the check that none is written.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Only the presence of the marker counts, so it stays empty. The temporary stream creates and
    // closes it within this statement. The executable itself is never created; its path is enough.
    std::ofstream(dir / InstalledMarkerName) << "";
    const fs::path exe = dir / "huebench.exe";

    TSettingsLocation where = ChooseSettingsLocation(exe);
    EXPECT_TRUE(where.Registry);
    EXPECT_EQ(where.Name, "Software\\Huebench");
    // Opens the test's own key instead of where.Name, so the real settings key is not written.
    TMyIniFile store(true, key);
    // The cast is made on a pointer so that a wrong backend gives null and a failed check, not an
    // exception.
    EXPECT_NE(dynamic_cast<const TRegistryStore*>(&store.Backend()), nullptr);
    EXPECT_TRUE(store.WriteInteger("Position", "Left", 12));
    EXPECT_EQ(Raw("Position", "Left").second, L"12");
    EXPECT_FALSE(fs::exists(dir / "huebench.ini"));

    // Without the marker: the INI file beside the executable.
    fs::remove(dir / InstalledMarkerName);
    where = ChooseSettingsLocation(exe);
    EXPECT_FALSE(where.Registry);
    TMyIniFile ini(false, where.Name);
    EXPECT_TRUE(ini.WriteInteger("Position", "Left", 12));
    EXPECT_TRUE(fs::exists(dir / "huebench.ini"));
    EXPECT_EQ(ini.ReadInteger("Position", "Left", 0), 12);
    // Written again in place (a rename over the existing file, which plain Windows renames refuse).
    EXPECT_TRUE(ini.WriteInteger("Position", "Left", 13)) << ini.LastError();
    EXPECT_EQ(ini.ReadInteger("Position", "Left", 0), 13);
    fs::remove_all(dir);
}

TEST_F(RegistryTest, RunKeyHoldsTheQuotedPathAndMinusH)
{
    // The space in "Program Files" is why the command line needs quotes around the path.
    const std::string exe = "C:\\Program Files\\Huebench\\huebench.exe";
    const std::string line = RunKeyCommandLine(exe);
    EXPECT_EQ(line, "\"C:\\Program Files\\Huebench\\huebench.exe\" -h");

    // This is the real Run key of the current user, which TearDown does not touch; the removal at
    // the end of the test clears it.
    ASSERT_TRUE(WriteRunKeyAutoStart(line));
    wchar_t data[512] = {};
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Huebench",
                             RRF_RT_ANY, &type, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(std::wstring(data), L"\"C:\\Program Files\\Huebench\\huebench.exe\" -h");
    EXPECT_EQ(ReadRunKeyAutoStart(), line);
    // A moved executable no longer matches.
    EXPECT_NE(ReadRunKeyAutoStart(), RunKeyCommandLine("D:\\huebench.exe"));

    EXPECT_TRUE(RemoveRunKeyAutoStart());
    // A missing entry reads as empty text, and removing it once more still counts as success.
    EXPECT_EQ(ReadRunKeyAutoStart(), "");
    EXPECT_TRUE(RemoveRunKeyAutoStart());  // already gone
}

}  // namespace
}  // namespace huebench
