/*
 * Checks the translation files from single lines up to the choice of a language. The first tests
 * parse texts held in memory: lookup by name, the language's own name, the translator credit and
 * the codes taken from a locale name. The later ones write files into two temporary folders, which
 * stand for the one beside the program and the installed one, and check which file is chosen,
 * listed, found or refused. In those tests the order of the folders matters, because the first one
 * hides files of the same name in the second.
 */
#include "settings/translation.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

// Expected is nullopt where the lookup must yield nothing, which is also the result for a name
// whose first line has an empty value.
struct TTextCase {
    const char* Name;
    std::string File;
    const char* Lookup;
    std::optional<std::string> Expected;
};

// Counts copies, not bytes: 255 copies of a two-byte Cyrillic letter make 510 bytes.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

}  // namespace

TEST(Translation, LooksUpTextsByTheFileRules)
{
    // The limit of 255 applies after the escapes are replaced. 200 escapes become 400 characters,
    // and the cut leaves 127 whole CR LF pairs (254 characters) plus a single CR. The row with
    // binary bytes gives explicit lengths, because a plain literal would end at its NUL.
    const TTextCase cases[] = {
        {"plain", "Form_Main.Caption=Farbe\n", "Form_Main.Caption", "Farbe"},
        {"names ignore letter case", "FORM_MAIN.button_open.HINT=Öffnen\n", "Form_Main.Button_Open.Hint",
         "Öffnen"},
        {"the first line of a name wins", "a=eins\nA=zwei\na=drei\n", "a", "eins"},
        {"an empty first line still wins, and keeps the text", "a=\na=zwei\n", "a", std::nullopt},
        {"value keeps blanks and further '='", "a= x = y \n", "a", " x = y "},
        {"blanks before '=' belong to the name", "a =x\n", "a", std::nullopt},
        {"blanks before '=' are matched as written", "a =x\n", "a ", "x"},
        {"line without '=' names nothing", "a\na=x\n", "a", "x"},
        {"missing name", "a=x\n", "b", std::nullopt},
        {"\\n becomes a line break", "a=zwei\\nZeilen\n", "a", "zwei\r\nZeilen"},
        {"so does \\N", "a=zwei\\NZeilen\n", "a", "zwei\r\nZeilen"},
        {"a lone backslash stays", "a=C:\\temp\\\n", "a", "C:\\temp\\"},
        {"CR line ends", "a=1\rb=2\rc=3", "b", "2"},
        {"CR LF line ends", "a=1\r\nb=2\r\nc=3\r\n", "c", "3"},
        {"mixed line ends", "a=1\r\n\rb=2\n\nc=3\r", "c", "3"},
        {"byte-order mark before the first name", "\xEF\xBB\xBFLanguage=Deutsch\n", "Language", "Deutsch"},
        {"binary bytes pass through", std::string("a=\0\xff\n", 5), "a", std::string("\0\xff", 2)},
        {"a 255-character value stays whole", "a=" + Repeat("x", 255), "a", Repeat("x", 255)},
        {"longer values are cut", "a=" + Repeat("x", 300), "a", Repeat("x", 255)},
        {"the cut counts letters, not bytes", "a=" + Repeat("Я", 300), "a", Repeat("Я", 255)},
        {"line breaks count toward the cut", "a=" + Repeat("\\n", 200), "a", Repeat("\r\n", 127) + "\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTranslation(c.File).Text(c.Lookup), c.Expected) << c.Name;
}

TEST(Translation, LanguageNameAndTranslatorCredit)
{
    // Listable needs a Language line with a real name, so a missing, empty or placeholder value
    // fails it. Blanks around the value are ignored when it is compared with English, but a blank
    // before '=' makes a different name.
    struct TCase {
        const char* Name;
        std::string File;
        bool Listable;
        bool English;
        std::string Credit;
    } cases[] = {
        {"a translation with credit",
         "Language=Deutsch\nForm_Main.Label_Translator.Caption=Übersetzt von A\n", true, false,
         "Übersetzt von A"},
        {"English hides the credit", "Language= English \nForm_Main.Label_Translator.Caption=Me\n", true,
         true, ""},
        {"blank credit is hidden", "Language=Français\nForm_Main.Label_Translator.Caption=   \n", true, false,
         ""},
        {"no Language line", "Form_Main.Caption=x\n", false, false, ""},
        {"empty Language", "Language=\n", false, false, ""},
        {"the placeholder", "Language=Language\n", false, false, ""},
        {"blanks around '=' do not define Language", "Language = Deutsch\n", false, false, ""},
        {"an empty file", "", false, false, ""},
    };
    for (const auto& c : cases) {
        const TTranslation t(c.File);
        EXPECT_EQ(t.Listable(), c.Listable) << c.Name;
        EXPECT_EQ(t.IsEnglish(), c.English) << c.Name;
        EXPECT_EQ(t.TranslatorCredit(), c.Credit) << c.Name;
    }
}

TEST(Translation, LocaleCodes)
{
    // The encoding and the modifier are dropped, and a hyphen becomes an underscore. Full stays
    // empty without a territory, as for "fr". The codes end up in file names, so "de_../x" keeps
    // only its language part and "../../x" gives nothing.
    struct TCase {
        const char* Locale;
        const char* Full;
        const char* Short;
    } cases[] = {
        {"de_DE.UTF-8", "de_DE", "de"},
        {"pt_PT@euro", "pt_PT", "pt"},
        {"fr", "", "fr"},
        {"zh_CN.GB18030", "zh_CN", "zh"},
        {"sr_RS@latin", "sr_RS", "sr"},
        {"en-US", "en_US", "en"},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
        {"../../x", "", ""},
        {"de_../x", "", "de"},
    };
    for (const auto& c : cases) {
        const TLocaleCodes codes = LocaleCodesFromName(c.Locale);
        EXPECT_EQ(codes.Full, c.Full) << c.Locale;
        EXPECT_EQ(codes.Short, c.Short) << c.Locale;
    }
}

TEST(Translation, StartupChoiceTriesSettingThenFullThenShortThenEnglish)
{
    TTempFolder beside, installed;
    const std::vector<std::filesystem::path> folders{beside.Path, installed.Path};
    const TLocaleCodes german{"de_DE", "de"};

    EXPECT_EQ(ChooseLanguageFile("", german, folders), "huebench.en.lang");  // not even checked
    // Only the short code has a file now, and only in the second folder, so the search has to pass
    // both the full code and the first folder.
    WriteBytes(installed / "huebench.de.lang", "Language=Deutsch\n");
    EXPECT_EQ(ChooseLanguageFile("", german, folders), "huebench.de.lang");
    // The file name is in lower case while the code is de_DE, so the match ignores case. The full
    // code now beats the short one.
    WriteBytes(beside / "huebench.de_de.lang", "Language=Deutsch (Deutschland)\n");
    EXPECT_EQ(ChooseLanguageFile("", german, folders), "huebench.de_de.lang");

    WriteBytes(beside / "huebench.fr.lang", "Language=Français\n");
    EXPECT_EQ(ChooseLanguageFile("huebench.fr.lang", german, folders), "huebench.fr.lang");
    // A stored name whose file is gone is skipped, and the choice goes on with the locale.
    EXPECT_EQ(ChooseLanguageFile("huebench.gone.lang", german, folders), "huebench.de_de.lang");
    // Without folders even the stored name cannot be found, which leaves the English default.
    EXPECT_EQ(ChooseLanguageFile("huebench.fr.lang", TLocaleCodes{}, {}), "huebench.en.lang");
    EXPECT_EQ(ChooseLanguageFile("", TLocaleCodes{}, folders), "huebench.en.lang");

    // A stored name can only pick a file of the translation folders.
    WriteBytes(beside.Path / "huebench.outside.lang", "Language=x\n");
    std::filesystem::create_directory(beside / "sub");
    // This file exists and holds a valid name, so only the folder part of the setting can be the
    // reason for passing it over.
    WriteBytes(beside / "sub/huebench.xx.lang", "Language=x\n");
    for (const char* setting : {"../huebench.outside.lang", "sub/huebench.xx.lang", "/etc/passwd", "fr.lang"})
        EXPECT_EQ(ChooseLanguageFile(setting, german, folders), "huebench.de_de.lang") << setting;
}

TEST(Translation, LanguageListFromBothFolders)
{
    TTempFolder beside, installed;
    WriteBytes(beside / "huebench.ru.lang", "Language=Русский\r\n");
    WriteBytes(beside / "huebench.en.lang", "Language=English\n");
    WriteBytes(beside / "huebench.xx.lang", "Language=Language\n");              // placeholder: not listed
    WriteBytes(beside / "huebench.yy.lang", "Form_Main.Caption=x\n");            // no name: not listed
    WriteBytes(beside / "other.de.lang", "Language=Deutsch\n");                  // not ours
    WriteBytes(beside / "huebench.de.txt", "Language=Deutsch\n");                // not ours
    WriteBytes(installed / "huebench.en.lang", "Language=Installed English\n");  // hidden by the one beside
    WriteBytes(installed / "huebench.de.lang", "Language=Deutsch\n");
    // A folder whose name fits the pattern must not be taken for a file.
    std::filesystem::create_directory(installed / "huebench.dir.lang");

    // The third folder does not exist; it must add nothing and must not make the call fail.
    const auto list = ListLanguages({beside.Path, installed.Path, installed / "missing"});
    // Plain pairs can be compared and printed by the test library. The order is checked too: de,
    // en, ru, although ru was written first and de comes from the second folder.
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : list)
        got.emplace_back(e.FileName, e.Name);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"huebench.de.lang", "Deutsch"}, {"huebench.en.lang", "English"}, {"huebench.ru.lang", "Русский"}};
    EXPECT_EQ(got, expected);

    // The first folder has no German file, so the search must go on to the second.
    const auto found = FindLanguageFile({beside.Path, installed.Path}, "huebench.de.lang");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, installed / "huebench.de.lang");
}

TEST(Translation, LoadRefusesWhatIsNotATranslationFile)
{
    TTempFolder folder;
    EXPECT_FALSE(TTranslation::Load(folder / "missing.lang"));
    EXPECT_FALSE(TTranslation::Load(folder.Path));
    // One byte above the limit.
    WriteBytes(folder / "big.lang", std::string(MaxTranslationFileSize + 1, 'x'));
    EXPECT_FALSE(TTranslation::Load(folder / "big.lang"));
    // The last line has no line end and must still count as a line.
    WriteBytes(folder / "ok.lang",
               "Language=Deutsch\r\nmain.str_cannotopenimage=Bild kann nicht geöffnet werden.");
    const auto t = TTranslation::Load(folder / "ok.lang");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text("MAIN.STR_CANNOTOPENIMAGE"), "Bild kann nicht geöffnet werden.");
    EXPECT_EQ(t->Lines().size(), 2u);
}

TEST(Translation, TranslationFoldersBesideTheProgramAndInstalled)
{
    // The paths are derived from the executable's path alone; none of these folders has to exist.
    // The second one starts from the parent of bin.
    const auto folders = TranslationFolders("/opt/hb/bin/huebench");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], std::filesystem::path("/opt/hb/bin/lang"));
    EXPECT_EQ(folders[1], std::filesystem::path("/opt/hb/share/huebench/lang"));
    EXPECT_TRUE(SameLanguageFile("huebench.DE.lang", "HUEBENCH.de.LANG"));
}
