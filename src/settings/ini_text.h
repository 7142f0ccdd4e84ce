#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace huebench {

// The text of an INI file, edited in place. Every byte sequence is accepted. A change touches only
// the bytes of the value it sets (or adds one line), so comments, unknown lines, other sections, a
// byte-order mark and any mix of CRLF, LF and lone CR line endings survive untouched.
//
// Reading rules: a line whose first non-blank character is '[' names a section (up to the first
// ']' or the end of the line); ';' or '#' starts a comment; otherwise "key=value" with blanks
// around key and value ignored. Section and key names match without regard to ASCII letter case.
// When a key appears more than once, the first one counts, for reading and for writing alike.
class TIniText {
public:
    TIniText() = default;
    explicit TIniText(std::string bytes);

    const std::string& Bytes() const { return Text; }

    // The value of the key, or nothing when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // Sets the key's value: replaces the existing value, or adds the key at the end of its section,
    // or adds the section at the end of the text. The names must pass IniEntryError first.
    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    struct TLine {
        std::size_t Begin;       // first byte of the line (after the byte-order mark on line one)
        std::size_t ContentEnd;  // first byte of the line ending
        std::size_t End;         // one past the line ending
    };
    enum class TKind { Blank, Comment, Section, Key, Other };
    struct TParsed {
        TKind Kind;
        std::string_view Name;   // section or key name, trimmed
        std::size_t ValueBegin;  // key lines: where the value starts (after '=' and blanks)
        std::size_t ValueEnd;    // key lines: where the trimmed value ends
    };

    void SplitLines();
    TParsed Parse(const TLine& line) const;
    // Index of the line holding the key, or -1.
    long FindKeyLine(std::string_view section, std::string_view key) const;
    std::string_view LineEnding() const;

    std::string Text;
    std::vector<TLine> Lines;
};

// Why a section, key or value cannot be stored as an INI line (a line break would turn one value
// into new lines and sections), or an empty string when it can.
std::string IniEntryError(std::string_view section, std::string_view key, std::string_view value);

// The stored forms of Booleans and integers.
//   Booleans are written "1" or "0"; read back, a missing or empty value gives the default and any
//   other value is true unless its first character is '0'.
//   Integers are written in decimal; read back, an optional sign and decimal digits within the
//   32-bit range, or 1 to 8 hex digits after "$" or "0x" (a color as $BBGGRR), are accepted and
//   anything else gives the default.
bool IniBoolValue(const std::optional<std::string>& text, bool def);
std::optional<std::int32_t> ParseIniInteger(std::string_view text);
inline std::string IniBoolText(bool value)
{
    return value ? "1" : "0";
}

}  // namespace huebench
