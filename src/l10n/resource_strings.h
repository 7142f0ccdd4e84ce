#pragma once
// The program's own messages and captions that are not a control's text, by resource name (unit
// and identifier joined with a dot) with their English text. The active translation replaces them.
#include <QString>
#include <span>
#include <string_view>

namespace huebench {

class TTranslation;

struct TResourceStringDef {
    const char* Name;
    const char* English;
};

// Every resource string the program knows, with its English text.
std::span<const TResourceStringDef> ProgramResourceStrings();

// The current text of a resource string. A name missing from the table gives defaultText, and is
// remembered so that translations reach it too.
QString ResourceString(const char* name, const char* defaultText);
// The current text of a name from the table (the name itself when it is not there).
QString ResourceString(const char* name);

// Every resource string a translation gives a non-empty value for takes that value; the others
// keep their current text (which may be an earlier language's).
void TranslateResourceStrings(const TTranslation& strings);
// Back to the English texts (for tests and for dumping the English file).
void ResetResourceStrings();
// Every known name with its current text, table entries first.
std::vector<std::pair<std::string, QString>> CurrentResourceStrings();

}  // namespace huebench
