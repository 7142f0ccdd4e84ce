#pragma once
// The English translation file, made from the program itself so that it lists every name a
// translation can give: the texts of the main window, its pages and the dialogs, and every
// resource string, each with its English text.
#include <QString>

namespace huebench {

// The file's text (UTF-8 lines). Builds the windows with the English texts; afterwards the
// resource strings are English again.
QByteArray EnglishTranslationText();
// Writes it to path, replacing the file only once it is complete; false with a message otherwise.
bool WriteEnglishTranslation(const QString& path, QString* error);

}  // namespace huebench
