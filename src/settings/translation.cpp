/*
 * Parses translation files, finds them in the translation folders and picks the one to start with.
 * Load reads a file whole, and the constructor splits it into lines and indexes them by lower-case
 * name; the lookups then go through Find and unescape a value only where it is shown as text.
 * ChooseLanguageFile tries the stored setting first and then the codes LocaleCodesFromName
 * derives, testing each name with FindLanguageFile, which rejects names that are not plain
 * translation file names.
 */
#include "settings/translation.h"

#include "imaging/ascii_text.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace huebench {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsIgnoringAsciiCase(s.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && EqualsIgnoringAsciiCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string UnescapeTranslation(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The backslash and its letter are consumed together. A backslash before anything else, or
        // at the very end, is copied as it stands.
        if (value[i] == '\\' && i + 1 < value.size() && AsciiLower(value[i + 1]) == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += value[i];
        }
    }
    // Cut before the 256th character; a character is a byte that does not continue a UTF-8
    // sequence, so a multi-byte letter is never split (stray bytes count one each).
    std::size_t characters = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsContinuationByte(out[i]))
            continue;
        // The line breaks added above count as two characters each. With 300 two-byte letters the
        // 256th starts at byte 510, so 510 bytes remain.
        if (++characters > MaxTranslationLength) {
            out.resize(i);
            break;
        }
    }
    return out;
}

TTranslation::TTranslation(std::string_view bytes)
{
    // Editors on Windows like to start UTF-8 files with a byte-order mark; it is not part of the
    // first name.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        lines_.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
        // CR LF is one line end: in "a\r\nb" the CR is at 1, so pos moves to 2 and then past the
        // LF to 3. Without this step an empty line would appear between the two.
        if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    // Runs parallel to lines_, so both must keep the same length and order.
    valueStart_.resize(lines_.size(), std::string::npos);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::size_t eq = lines_[i].find('=');
        if (eq == std::string::npos)
            continue;
        valueStart_[i] = eq + 1;
        // try_emplace leaves an existing entry alone, which is what makes the first line win:
        // after "a=1" and "A=2", both spellings find "1".
        index_.try_emplace(AsciiLower(std::string_view(lines_[i]).substr(0, eq)), i);
    }
}

std::optional<TTranslation> TTranslation::Load(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > MaxTranslationFileSize)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk since its size was taken. A short read sets only the end and fail
    // bits, so the bytes that arrived are kept and just bad() counts as a failure.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return TTranslation(bytes);
}

std::optional<std::string_view> TTranslation::Find(std::string_view name) const
{
    const auto it = index_.find(AsciiLower(name));
    if (it == index_.end())
        return std::nullopt;
    // The view points into lines_, so it must not outlive this object. Only lines with '=' are
    // indexed, so the start is never npos; for "name=" it equals the line's length and gives an
    // empty view.
    return std::string_view(lines_[it->second]).substr(valueStart_[it->second]);
}

std::optional<std::string> TTranslation::Text(std::string_view name) const
{
    const auto value = Find(name);
    if (!value || value->empty())
        return std::nullopt;
    return UnescapeTranslation(*value);
}

std::string TTranslation::LanguageName() const
{
    const auto value = Find(LanguageNameEntry);
    return value ? std::string(*value) : std::string();
}

bool TTranslation::Listable() const
{
    const std::string name = LanguageName();
    return !name.empty() && name != LanguageNameEntry;
}

bool TTranslation::IsEnglish() const
{
    return Trim(LanguageName()) == "English";
}

std::string TTranslation::TranslatorCredit() const
{
    if (IsEnglish())
        return {};
    const auto value = Find(TranslatorEntry);
    // Trimming only decides whether there is a credit; the returned text keeps its blanks.
    if (!value || Trim(*value).empty())
        return {};
    return UnescapeTranslation(*value);
}

std::vector<std::filesystem::path> TranslationFolders(const std::filesystem::path& executable)
{
    const std::filesystem::path dir = executable.parent_path();
    // lexically_normal removes the ".." by text alone: /usr/bin/huebench gives
    // /usr/share/huebench/lang.
    return {dir / "lang", (dir / ".." / "share" / "huebench" / "lang").lexically_normal()};
}

bool IsLanguageFileName(std::string_view name)
{
    if (name.find_first_of("/\\") != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // 13 is the 8 letters of the prefix plus the 5 of ".lang", so "huebench.lang" is the shortest
    // name accepted.
    return name.size() >= 13 && StartsWithNoCase(name, "huebench") && EndsWithNoCase(name, ".lang");
}

std::optional<std::filesystem::path> FindLanguageFile(const std::vector<std::filesystem::path>& folders,
                                                      std::string_view fileName)
{
    if (!IsLanguageFileName(fileName))
        return std::nullopt;
    for (const auto& folder : folders) {
        std::error_code ec;
        std::filesystem::path path = folder / std::string(fileName);
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    return std::nullopt;
}

std::vector<TLanguageEntry> ListLanguages(const std::vector<std::filesystem::path>& folders)
{
    std::vector<TLanguageEntry> list;
    std::vector<std::string> seen;
    for (const auto& folder : folders) {
        std::error_code ec;
        // A missing or unreadable folder sets ec, which skips the loop and leaves the other
        // folders to be listed.
        std::filesystem::directory_iterator it(folder, ec), end;
        std::vector<std::string> names;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (IsLanguageFileName(name))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            // Recorded before loading, so a broken or unlistable file still hides its namesake in
            // a later folder. FindLanguageFile would also return the earlier one, so the list
            // never describes a file that would not be opened.
            seen.push_back(name);
            const auto file = TTranslation::Load(folder / name);
            if (file && file->Listable())
                list.push_back({file->LanguageName(), name});
        }
    }
    std::sort(list.begin(), list.end(),
              [](const TLanguageEntry& a, const TLanguageEntry& b) { return a.FileName < b.FileName; });
    return list;
}

TLocaleCodes LocaleCodesFromName(std::string_view localeName)
{
    // language[_territory][.codeset][@modifier]
    std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    const std::size_t sep = name.find_first_of("_-");
    const std::string_view language = name.substr(0, sep);
    const std::string_view territory =
        sep == std::string_view::npos ? std::string_view() : name.substr(sep + 1);
    TLocaleCodes codes;
    // Here "C" (one letter) and "POSIX" (five) drop out with both codes empty.
    if (language.size() < 2 || language.size() > 3 ||
        !std::all_of(language.begin(), language.end(), IsAsciiLetter))
        return codes;
    codes.Short = AsciiLower(language);
    if (territory.size() >= 2 && std::all_of(territory.begin(), territory.end(), IsAsciiLetter)) {
        codes.Full = codes.Short + "_";
        // Upper-cased by hand, so the result does not depend on the C locale: "pt-br" gives Full
        // "pt_BR" and Short "pt".
        for (char c : territory.substr(0, 2))
            codes.Full += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return codes;
}

std::string UserMessagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty is passed over. One holding "C" ends the search, and no
        // codes come of it.
        if (value && *value)
            return value;
    }
    return {};
}

std::string ChooseLanguageFile(std::string_view setting, const TLocaleCodes& codes,
                               const std::vector<std::filesystem::path>& folders)
{
    if (!setting.empty() && FindLanguageFile(folders, setting))
        return std::string(setting);
    for (const std::string& code : {codes.Full, codes.Short}) {
        if (code.empty())
            continue;
        // The code is lower-cased, so "de_DE" looks for huebench.de_de.lang; where file names are
        // case-sensitive, the file must be spelled that way.
        const std::string name = "huebench." + AsciiLower(code) + ".lang";
        if (FindLanguageFile(folders, name))
            return name;
    }
    return EnglishLanguageFile;
}

bool SameLanguageFile(std::string_view a, std::string_view b)
{
    return EqualsIgnoringAsciiCase(a, b);
}

}  // namespace huebench
