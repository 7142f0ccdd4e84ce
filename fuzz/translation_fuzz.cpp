// Any bytes must read as a translation file. Every name a line defines is found again with the
// value of its first line, in any letter case; every text is at most 255 characters and holds no
// "\n" escape; locale names give only well-formed codes.
#include "settings/translation.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

using namespace huebench;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string Flip(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::size_t Characters(const std::string& s)
{
    std::size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool IsLower(const std::string& s)
{
    for (char c : s)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const TTranslation t(input);

    // Lower-case name -> value of its first line.
    std::unordered_map<std::string, std::string> first;
    for (const std::string& line : t.Lines()) {
        Check(line.find_first_of("\r\n") == std::string::npos);
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq);
        first.try_emplace(Lower(name), line.substr(eq + 1));
        const auto found = t.Find(Flip(name));
        Check(found.has_value() && *found == first.at(Lower(name)));
        const auto text = t.Text(name);
        Check(text.has_value() == !found->empty());
        if (text) {
            Check(Characters(*text) <= MaxTranslationLength);
            for (std::size_t i = 0; i + 1 < text->size(); ++i)
                Check(!((*text)[i] == '\\' && ((*text)[i + 1] == 'n' || (*text)[i + 1] == 'N')));
        }
    }
    (void)t.Listable();
    (void)t.TranslatorCredit();

    const TLocaleCodes codes = LocaleCodesFromName(input);
    Check(codes.Short.empty() || (codes.Short.size() <= 3 && IsLower(codes.Short)));
    Check(codes.Full.empty() ||
          (codes.Full.size() == codes.Short.size() + 3 && codes.Full.rfind(codes.Short + "_", 0) == 0));
    if (!codes.Short.empty())
        Check(IsLanguageFileName("huebench." + codes.Short + ".lang"));
    return 0;
}
