/*
 * Checks the searching and editing of INI text held in memory, and the reading of Booleans and
 * integers from single values. Most tests are tables of inputs and expected results, with a name
 * or the input itself printed on failure. Edits are compared byte for byte and then looked up
 * again, so the writing side and the reading side have to agree on which line holds a key. Names
 * and values that would not survive this round trip must be refused by IniEntryError.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

// Text is a std::string so that it can hold NUL bytes. In Expected, nullopt means that the key was
// not found, which differs from an empty string, a key present without a value.
struct TFindCase {
    const char* Name;
    std::string Text;
    const char* Section;
    const char* Key;
    std::optional<std::string> Expected;
};

// After is the whole text expected, not just the changed line, so an edit that disturbs anything
// else fails.
struct TSetCase {
    const char* Name;
    std::string Before;
    const char* Section;
    const char* Key;
    const char* Value;
    std::string After;
};

}  // namespace

TEST(IniText, FindsValuesByTheReadingRules)
{
    // A line that starts with a bracket opens a section even when its closing bracket is missing:
    // in "[S]\na=1\n[T\nk=2\n" the key k belongs to T and is not found in S. Sections of the same
    // name are searched one after another, and the first match wins. The binary row gives its
    // length of 14 because a string built from the bare literal would stop at the first NUL.
    const TFindCase cases[] = {
        {"plain", "[Settings]\nStayOnTop=1\n", "Settings", "StayOnTop", "1"},
        {"names ignore letter case", "[settings]\nSTAYONTOP=0\n", "Settings", "StayOnTop", "0"},
        {"blanks around names and value", "  [ Color ]  \n\t Mode \t=  3 \t\n", "Color", "Mode", "3"},
        {"value keeps inner '=' and blanks", "[S]\nk= a = b \n", "S", "k", "a = b"},
        {"empty value is present", "[S]\nk=\n", "S", "k", ""},
        {"missing key", "[S]\nk=1\n", "S", "other", std::nullopt},
        {"missing section", "[S]\nk=1\n", "T", "k", std::nullopt},
        {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::nullopt},
        {"keys before any section belong to none", "k=1\n[S]\n", "S", "k", std::nullopt},
        {"comments are not keys", "[S]\n;k=1\n#k=2\nk=3\n", "S", "k", "3"},
        {"first of duplicate keys", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"second section of the same name", "[S]\na=1\n[T]\n[S]\nk=2\n", "S", "k", "2"},
        {"damaged header ends the section before", "[S]\na=1\n[T\nk=2\n", "S", "k", std::nullopt},
        {"damaged header names its section", "[T\nk=2\n", "T", "k", "2"},
        {"byte-order mark before the first header", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "1"},
        {"CRLF endings", "[S]\r\nk=1\r\nj=2\r\n", "S", "j", "2"},
        {"lone CR endings", "[S]\rk=1\rj=2", "S", "j", "2"},
        {"no final line ending", "[S]\nk=value", "S", "k", "value"},
        {"line without '=' is skipped", "[S]\ngarbage\nk=1\n", "S", "k", "1"},
        {"binary bytes", std::string("[S]\n\0\xff=\x01\nk=\0x\n", 14), "S", "k", std::string("\0x", 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TIniText(c.Text).Find(c.Section, c.Key), c.Expected) << c.Name;
}

TEST(IniText, SetChangesOnlyWhatItMust)
{
    // A new key goes after its section's last entry, ahead of blank lines and comments that lead
    // to the next section. Added lines copy the ending of the line before them: after "[S]\n" the
    // key ends in LF although the file began with a CR. A new section is set off by one blank
    // line, unless one is there already or the text before it is empty; with nothing to copy, the
    // ending is LF.
    const TSetCase cases[] = {
        {"replaces the value, keeps blanks, case and CRLF",
         "; top\r\n[settings]\r\n  stayontop = 0  \r\nX=1\r\n", "Settings", "StayOnTop", "1",
         "; top\r\n[settings]\r\n  stayontop = 1  \r\nX=1\r\n"},
        {"fills an empty value", "[S]\nk=\nj=2\n", "S", "k", "5", "[S]\nk=5\nj=2\n"},
        {"adds a key after the section's last entry, before its trailing comment",
         "[A]\na=1\n\n; about B\n[B]\nb=2\n", "A", "k", "v", "[A]\na=1\nk=v\n\n; about B\n[B]\nb=2\n"},
        {"adds a key to a section that has none", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
        {"adds a key at the end of a file without final line ending", "[A]\na=1", "A", "k", "v",
         "[A]\na=1\nk=v\n"},
        {"adds a section with the file's lone CR endings", "[A]\ra=1\r", "B", "k", "v",
         "[A]\ra=1\r\r[B]\rk=v\r"},
        {"adds a section after blank lines without another", "[A]\na=1\n\n", "B", "k", "v",
         "[A]\na=1\n\n[B]\nk=v\n"},
        {"keeps unknown lines, mixed endings and the byte-order mark",
         "\xEF\xBB\xBF??\r\n[A]\rjunk\n\x01\x02\r\n", "A", "k", "v",
         "\xEF\xBB\xBF??\r\n[A]\rjunk\n\x01\x02\r\nk=v\r\n"},
        {"new lines end like the line before them", "; c\r[S]\n\n[T]\n", "S", "k", "v",
         "; c\r[S]\nk=v\n\n[T]\n"},
        {"a new section ends like the last line", "a\nb=1\r", "S", "k", "v", "a\nb=1\r\r[S]\rk=v\r"},
        {"writes a new file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"writes after a lone byte-order mark", "\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\nk=v\n"},
        {"updates the first of duplicate keys", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        {"never writes into a damaged header's section", "[S]\na=1\n[T\n", "S", "k", "v",
         "[S]\na=1\nk=v\n[T\n"},
    };
    for (const auto& c : cases) {
        TIniText t(c.Before);
        t.Set(c.Section, c.Key, c.Value);
        EXPECT_EQ(t.Bytes(), c.After) << c.Name;
        // Reading back matters most with duplicate keys: Set has to change the first one, because
        // that is the one Find returns.
        EXPECT_EQ(t.Find(c.Section, c.Key), c.Value) << c.Name;
    }
}

TEST(IniText, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    // An empty result means the entry may be written; anything else is the reason for refusing it.
    EXPECT_EQ(IniEntryError("Settings", "Language", "huebench.de.lang"), "");
    EXPECT_EQ(IniEntryError("Settings", "Language", ""), "");
    // Each row would read back as something else. A line break in a value would start new lines,
    // here a second StayOnTop entry. A ']' would end the header early, '=' would split the key,
    // and a leading ';' or '[' would turn the line into a comment or a header. Outer blanks are
    // dropped on reading, so such a name would not be found again.
    const char* bad[][3] = {
        {"Settings", "Language", "x\n[Settings]\nStayOnTop=1"},
        {"Settings", "Language", "x\ry"},
        {"Sett]ings", "k", "v"},
        {"", "k", "v"},
        {" S", "k", "v"},
        {"S", "", "v"},
        {"S", "k=j", "v"},
        {"S", ";k", "v"},
        {"S", "[k", "v"},
        {"S", "k ", "v"},
    };
    for (const auto& b : bad)
        EXPECT_NE(IniEntryError(b[0], b[1], b[2]), "") << b[0] << "/" << b[1] << "/" << b[2];
}

TEST(IniValues, BooleansAreTrueUnlessTheyStartWithZero)
{
    EXPECT_EQ(IniBoolText(true), "1");
    EXPECT_EQ(IniBoolText(false), "0");
    // Only the first character counts, and only '0' means false: "0yes" is false, while "no",
    // "false" and a single blank are true. A missing or empty value gives the default, so both
    // defaults are tried for each.
    const struct {
        std::optional<std::string> Text;
        bool Def;
        bool Expected;
    } cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false}, {"", true, true},      {"", false, false},
        {"0", true, false},         {"00", true, false},          {"0yes", true, false}, {"1", false, true},
        {"-1", false, true},        {"false", false, true},       {"no", false, true},   {" ", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniBoolValue(c.Text, c.Def), c.Expected) << (c.Text ? *c.Text : "<missing>");
}

TEST(IniValues, IntegersAreDecimalOrHexWithinThirtyTwoBits)
{
    // Decimal numbers have to fit a signed 32-bit integer, but hex gives the 32 bits themselves:
    // $FFFFFFFF is -1, while $100000000 needs a 33rd bit and is refused. $B580ED is 181 * 65536 +
    // 128 * 256 + 237 = 11895021. Blanks around a number are allowed; anything else left over
    // makes the whole text invalid, with no partial result.
    const struct {
        const char* Text;
        std::optional<std::int32_t> Expected;
    } cases[] = {
        {"0", 0},
        {"90", 90},
        {" 42 ", 42},
        {"+7", 7},
        {"-15", -15},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$B580ED", 11895021},
        {"0x9e69d6", 10381782},
        {"$FFFFFFFF", -1},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$12G", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniInteger(c.Text), c.Expected) << c.Text;
}
