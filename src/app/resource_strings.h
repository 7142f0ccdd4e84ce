#pragma once
// The program's own messages and captions, by resource name with their default text. Every text a
// translation may replace goes through here, so the translation has one place to hook into.
#include <QString>

namespace huebench {

inline QString ResourceString(const char* /*name*/, const char* defaultText)
{
    return QString::fromUtf8(defaultText);
}

}  // namespace huebench
