/*
 * Collects the text of a translation file by building the real main window and dialogs with no
 * translation active and reading their texts back as name=text lines. One set of names already
 * written runs through the whole build, so the first text found for a name wins. The order is the
 * language name, the main window, the dialogs, then the resource strings. The writer puts the
 * result into a QSaveFile.
 */
#include "app/english_translation.h"

#include "app/main_window.h"
#include "editor/dlg_jpeg.h"
#include "editor/dlg_quality.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"
#include "l10n/resource_strings.h"
#include "l10n/translate.h"
#include "platform/null_platform.h"
#include "settings/my_ini.h"
#include "settings/translation.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <set>

namespace huebench {

namespace {

// A desktop with an empty program folder: no translation files and no stored settings, so the
// window comes up with its designed English texts.
class TEnglishPlatform : public TNullPlatform {
public:
    explicit TEnglishPlatform(const QString& folder) : executable_(folder + QStringLiteral("/huebench")) {}
    QString ExecutablePath() const override { return executable_; }
    QStringList Arguments() const override { return {}; }
    bool WriteAutoStart(const std::string&) override { return false; }
    bool RemoveAutoStart() override { return false; }

private:
    QString executable_;
};

// Names are compared without regard to case: after "Button_OK", a later "button_ok" is dropped.
// The line keeps the first spelling, and only the text is escaped.
void Append(QByteArray& out, std::set<std::string>& seen, const std::string& name, const QString& text)
{
    if (!seen.insert(QByteArray::fromStdString(name).toLower().toStdString()).second)
        return;
    out += QByteArray::fromStdString(name) + '=' + EscapeTranslation(text).toUtf8() + '\n';
}

}  // namespace

QByteArray EnglishTranslationText()
{
    // Both resets must come before the form is built, because the windows would otherwise take
    // their texts from the translation in use. The earlier translation is not put back at the end.
    ResetResourceStrings();
    SetActiveTranslation(TTranslation());
    QTemporaryDir folder;
    TEnglishPlatform platform(folder.path());

    QByteArray out;
    std::set<std::string> seen;
    Append(out, seen, LanguageNameEntry, QStringLiteral("English"));
    {
        // The form lives in an inner scope, inside the lifetime of the platform and folder it
        // depends on.
        TForm_Main form(platform);
        for (const auto& [name, text] : TranslatableTexts(&form))
            Append(out, seen, name, text);
        // The dialogs, each made once as the program makes them.
        TMyIniFile store(false, folder.filePath(QStringLiteral("dialogs.ini")).toStdString());
        const auto add = [&](QWidget* dialog) {
            for (const auto& [name, text] : TranslatableTexts(dialog))
                Append(out, seen, name, text);
        };
        // The temporary pointer lives until the end of the statement, so a dialog is read and then
        // destroyed before the next one is built.
        add(std::make_unique<TForm_Resize>(store, &form).get());
        add(std::make_unique<TForm_Trim>(store, &form).get());
        add(std::make_unique<TForm_JpegOptions>(&form).get());
        add(std::make_unique<TForm_QualityOptions>(TQualityFormat::Webp, &form).get());
        add(std::make_unique<TForm_QualityOptions>(TQualityFormat::Avif, &form).get());
    }
    for (const auto& [name, text] : CurrentResourceStrings())
        Append(out, seen, name, text);
    ResetResourceStrings();
    return out;
}

bool WriteEnglishTranslation(const QString& path, QString* error)
{
    QSaveFile file(path);
    // The order matters: a path that cannot be opened fails before any window is built, and a
    // failed write never reaches commit, which leaves an existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(EnglishTranslationText()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace huebench
