#pragma once
// Translation files: "huebench.<code>.lang", one "name=value" line per text. The program ships its
// English texts inside itself; a file replaces any of them by name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace huebench {

// The longest value a translation may give, in characters; longer values are cut.
inline constexpr std::size_t MaxTranslationLength = 255;
// Larger files are not translation files; reading one would only hold memory.
inline constexpr std::uintmax_t MaxTranslationFileSize = 4 * 1024 * 1024;

inline constexpr const char* LanguageNameEntry = "Language";
inline constexpr const char* TranslatorEntry = "Form_Main.Label_Translator.Caption";
inline constexpr const char* EnglishLanguageFile = "huebench.en.lang";

// "\n" (either letter case) becomes a line break (CR LF); the result is cut to its first 255
// characters (UTF-8 sequences are kept whole).
std::string UnescapeTranslation(std::string_view value);

// The lines of one translation file.
//   A line ends with CR, LF or CR LF. The name is everything before its first '=', the value
//   everything after it; blanks belong to either. Lines without '=' name nothing. Names match
//   without regard to ASCII letter case, and the first line of a name counts.
class TTranslation {
public:
    TTranslation() = default;
    explicit TTranslation(std::string_view bytes);
    // Nothing when the file cannot be read or is larger than MaxTranslationFileSize.
    static std::optional<TTranslation> Load(const std::filesystem::path& file);

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }

    // The raw value of the first line with this name, or nothing when no line has it.
    std::optional<std::string_view> Find(std::string_view name) const;
    // The text to show: the value unescaped, or nothing when the name is missing or its value is
    // empty (the current text stays).
    std::optional<std::string> Text(std::string_view name) const;

    // The language's own name, or empty when the file gives none.
    std::string LanguageName() const;
    // Whether the file is worth offering: it names its language, and not with the placeholder.
    bool Listable() const;
    // The "Language" value, trimmed, is exactly "English".
    bool IsEnglish() const;
    // The translator credit for a language other than English; empty when hidden.
    std::string TranslatorCredit() const;

private:
    std::vector<std::string> lines_;
    // Lower-case name -> index of the first line with it.
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::size_t> valueStart_;  // per line: one past the '=' (npos without one)
};

// The folders translation files are looked for in, in order: "lang" beside the executable, then
// the installed data folder "../share/huebench/lang".
std::vector<std::filesystem::path> TranslationFolders(const std::filesystem::path& executable);

// A plain file name of the form "huebench*.lang" (ASCII case ignored), without any folder part,
// so a stored setting can never reach outside the translation folders.
bool IsLanguageFileName(std::string_view name);

// The first folder holding `fileName`, joined with it; nothing when none does or the name is not
// a translation file's name.
std::optional<std::filesystem::path> FindLanguageFile(const std::vector<std::filesystem::path>& folders,
                                                      std::string_view fileName);

struct TLanguageEntry {
    std::string Name;      // the "Language" value, as shown
    std::string FileName;  // without folder
};

// Every listable translation file of the folders, by file name; a name found in an earlier folder
// hides the same name in a later one.
std::vector<TLanguageEntry> ListLanguages(const std::vector<std::filesystem::path>& folders);

// The two codes a user's language is tried with: "de_DE" and "de". Either may be empty.
struct TLocaleCodes {
    std::string Full;
    std::string Short;
};

// From a POSIX locale name such as "de_DE.UTF-8@euro"; "C", "POSIX" and empty names give none.
TLocaleCodes LocaleCodesFromName(std::string_view localeName);
// The locale the user reads messages in: the first set of LC_ALL, LC_MESSAGES and LANG.
std::string UserMessagesLocale();

// The translation file to start with: the stored setting when that file exists, else the user's
// full code, else the short code, else English (not checked).
std::string ChooseLanguageFile(std::string_view setting, const TLocaleCodes& codes,
                               const std::vector<std::filesystem::path>& folders);

// Equal as file names, ASCII case ignored.
bool SameLanguageFile(std::string_view a, std::string_view b);

}  // namespace huebench
