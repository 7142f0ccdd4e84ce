#pragma once
// Translating forms: every named object a form owns has its texts looked up as
// "Form.Component.Property" ("Form.Property" for the form itself); the properties are Caption (a
// label's, button's, action's or group's text, a form's window title), Hint (the tool tip) and
// Title (a file dialog's window title).
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace huebench {

class TTranslation;

// The translation in force; dialogs made later are translated from it.
const TTranslation& ActiveTranslation();
void SetActiveTranslation(TTranslation strings);

// Objects with this dynamic property set to true are left alone (a shadow label that copies its
// partner's text, a picture).
inline constexpr const char* NoTranslateProperty = "huebenchNoTranslate";

// Translates the form itself, then every named object it owns in creation order. Objects inside
// another form (a dialog parented to this window) belong to that form and are skipped.
void TranslateComponent(QObject* form, const TTranslation& strings);
// Translates one object's texts, looked up under prefix + "." + property.
void TranslateObject(const TTranslation& strings, QObject* component, const QString& prefix);

// A dialog's creation step: translate it with the active translation, then give its OK and Cancel
// buttons the program's standard OK and Cancel texts. Runs once per dialog; later calls do nothing.
void TranslateNewForm(QWidget* form);
// Makes TranslateNewForm run for every dialog named "Form_..." before it is first shown, so a
// dialog needs no code of its own for it. Install once per application.
void InstallFormTranslator();

// Every translatable name of the form and what it owns with its current text: non-empty texts, and
// the translator credit line. Texts use "\n" for their line breaks, as a translation file does.
std::vector<std::pair<std::string, QString>> TranslatableTexts(QObject* form);

// A text as a translation file writes it: line breaks as "\n".
QString EscapeTranslation(const QString& text);
// A translation value as the interface shows it.
QString FromTranslation(const std::string& value);

}  // namespace huebench
