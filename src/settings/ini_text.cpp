/*
 * Edits INI text in place by byte offsets. SplitLines records where each line begins and ends in
 * Text, Parse classifies one such line on demand, and the lookups and Set build on those two. The
 * offsets fit only the current Text, so SplitLines must run after each change to it. The free
 * functions at the end work without an object: they check that an entry fits on one line and turn
 * stored text into Booleans and integers.
 */
#include "settings/ini_text.h"

#include "imaging/ascii_text.h"

namespace huebench {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Strips only spaces and tabs. The result is a view into the caller's bytes, and text that is all
// blanks becomes empty.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

TIniText::TIniText(std::string bytes) : Text(std::move(bytes))
{
    SplitLines();
}

// Offsets rather than copies are kept, so that Set can edit Text directly. "a=1\r\nb" gives {0, 3,
// 5} and {5, 6, 6}: equal ContentEnd and End mark a last line without a line ending. A line break
// at the very end of the text adds no empty line after it.
void TIniText::SplitLines()
{
    Lines.clear();
    std::size_t pos = 0;
    // Skips a UTF-8 byte-order mark, which would otherwise hide a '[' or a key name at the start
    // of the first line.
    if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    const std::size_t n = Text.size();
    while (pos < n) {
        std::size_t eol = Text.find_first_of("\r\n", pos);
        if (eol == std::string::npos) {
            Lines.push_back({pos, n, n});
            break;
        }
        std::size_t end = eol + 1;
        if (Text[eol] == '\r' && end < n && Text[end] == '\n')
            ++end;
        Lines.push_back({pos, eol, end});
        pos = end;
    }
}

// Name in the result is a view into Text, so it must not be used after Text changes.
TIniText::TParsed TIniText::Parse(const TLine& line) const
{
    std::string_view all(Text);
    std::size_t b = line.Begin;
    while (b < line.ContentEnd && IsBlank(Text[b]))
        ++b;
    if (b == line.ContentEnd)
        return {TKind::Blank, {}, 0, 0};
    std::string_view content = all.substr(b, line.ContentEnd - b);
    if (content[0] == ';' || content[0] == '#')
        return {TKind::Comment, {}, 0, 0};
    if (content[0] == '[') {
        // A header without its ']' still starts a new section, so that the keys after a damaged
        // header never count as keys of the section before it.
        std::string_view name = content.substr(1);
        // Without a ']' find returns npos, and substr then keeps the rest of the line as the name.
        name = name.substr(0, name.find(']'));
        return {TKind::Section, Trim(name), 0, 0};
    }
    // The first '=' splits the line, so a value may hold more of them: "a=b=c" is key "a" with
    // value "b=c".
    std::size_t eq = content.find('=');
    if (eq == std::string_view::npos)
        return {TKind::Other, {}, 0, 0};
    std::string_view key = Trim(content.substr(0, eq));
    if (key.empty())
        return {TKind::Other, {}, 0, 0};
    // eq counts from b, the value offsets from the start of Text. For "  k = v " at offset 0, b is
    // 2 and eq is 2, so vb starts at 5 and moves to 6, and ve ends at 7. An empty value gives vb
    // == ve, a spot where Set can insert.
    std::size_t vb = b + eq + 1;
    while (vb < line.ContentEnd && IsBlank(Text[vb]))
        ++vb;
    std::size_t ve = line.ContentEnd;
    while (ve > vb && IsBlank(Text[ve - 1]))
        --ve;
    return {TKind::Key, key, vb, ve};
}

// Every section of the given name is searched, not just the first, because each header decides
// inSection anew. Keys before the first header never match.
long TIniText::FindKeyLine(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        TParsed p = Parse(Lines[i]);
        if (p.Kind == TKind::Section)
            inSection = EqualsIgnoringAsciiCase(p.Name, section);
        else if (inSection && p.Kind == TKind::Key && EqualsIgnoringAsciiCase(p.Name, key))
            return long(i);
    }
    return -1;
}

// The value is returned as a copy, so it outlives later edits. A key with nothing after its '='
// gives an empty string, not nullopt.
std::optional<std::string> TIniText::Find(std::string_view section, std::string_view key) const
{
    long i = FindKeyLine(section, key);
    if (i < 0)
        return std::nullopt;
    TParsed p = Parse(Lines[std::size_t(i)]);
    return Text.substr(p.ValueBegin, p.ValueEnd - p.ValueBegin);
}

std::string_view TIniText::LineEnding() const
{
    for (const TLine& l : Lines)
        if (l.End > l.ContentEnd)
            return std::string_view(Text).substr(l.ContentEnd, l.End - l.ContentEnd);
    return "\n";
}

void TIniText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // Only the trimmed value is replaced and the blanks around it stay: setting "k = 5 " to 10
    // gives "k = 10 ".
    if (long i = FindKeyLine(section, key); i >= 0) {
        TParsed p = Parse(Lines[std::size_t(i)]);
        Text.replace(p.ValueBegin, p.ValueEnd - p.ValueBegin, value);
        SplitLines();
        return;
    }

    // The key joins the first section of that name, after its last line of content, so comments
    // and blank lines that lead into the next section stay with it.
    long anchor = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        TParsed p = Parse(Lines[i]);
        if (p.Kind == TKind::Section) {
            if (anchor >= 0)
                break;
            inSection = EqualsIgnoringAsciiCase(p.Name, section);
        }
        // The header itself counts, so a section without keys still gives an anchor; so do lines
        // of kind Other.
        if (inSection && p.Kind != TKind::Blank && p.Kind != TKind::Comment)
            anchor = long(i);
    }

    // New lines end like the line before them: a different ending could join with the next
    // line's (a CR followed by an LF) and swallow a blank line.
    const TLine* before =
        anchor >= 0 ? &Lines[std::size_t(anchor)] : (Lines.empty() ? nullptr : &Lines.back());
    std::string eol(LineEnding());
    if (before && before->End > before->ContentEnd)
        eol = Text.substr(before->ContentEnd, before->End - before->ContentEnd);
    const std::string entry = std::string(key) + "=" + std::string(value) + eol;

    // Adding y=2 in a new section b to "[a]\nx=1" inserts "\n" to end the last line, "\n" as the
    // blank line, then "[b]\n" and "y=2\n".
    std::string insert;
    if (before && before->End == before->ContentEnd)
        insert += eol;  // the last line had no line ending
    if (anchor < 0 && before && Parse(*before).Kind != TKind::Blank)
        insert += eol;  // a blank line between sections
    if (anchor < 0)
        insert += "[" + std::string(section) + "]" + eol;
    insert += entry;
    // Without any lines the entry goes to the end of Text, which keeps it behind a byte-order mark
    // that stands alone.
    Text.insert(before ? before->End : Text.size(), insert);
    SplitLines();
}

// The name checks mirror Parse: a ']' would cut a section name short, an '=' would split a key, a
// leading '[', ';' or '#' would turn the key line into another kind, and outer blanks would be
// trimmed, so the name would not be found again.
std::string IniEntryError(std::string_view section, std::string_view key, std::string_view value)
{
    auto quoted = [](std::string_view s) { return "\"" + std::string(s) + "\""; };
    if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos ||
        Trim(section).size() != section.size())
        return "The settings section name " + quoted(section) + " cannot be stored.";
    if (key.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';' || key.front() == '#' || Trim(key).size() != key.size())
        return "The settings key name " + quoted(key) + " cannot be stored.";
    if (HasLineBreak(value))
        return "The value of the setting " + quoted(key) + " holds a line break and cannot be stored.";
    return {};
}

bool IniBoolValue(const std::optional<std::string>& text, bool def)
{
    if (!text || text->empty())
        return def;
    return (*text)[0] != '0';
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text)
{
    std::string_view s = Trim(text);
    if (s.empty())
        return std::nullopt;

    std::string_view hex;
    if (s[0] == '$')
        hex = s.substr(1);
    else if (s.size() > 2 && s[0] == '0' && AsciiLower(s[1]) == 'x')
        hex = s.substr(2);
    // A lone "$" is rejected here; a lone "0x" is too short for the hex branch and fails below at
    // the 'x'.
    if (!hex.empty() || s[0] == '$') {
        if (hex.empty() || hex.size() > 8)
            return std::nullopt;
        std::uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            v = (v << 4) | std::uint32_t(d);
        }
        // "$FFFFFFFF" therefore gives -1.
        return std::int32_t(v);  // eight digits cover the whole 32-bit pattern, as colors need
    }

    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // Checking after each digit keeps v far from overflowing 64 bits, however long the text
        // is. Exactly 2^31 passes here so that "-2147483648" is accepted; without the minus sign
        // the range check below rejects it.
        if (v > std::int64_t(1) << 31)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return std::nullopt;
    return std::int32_t(v);
}

}  // namespace huebench
