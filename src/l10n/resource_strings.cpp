/*
 * Holds the program's messages by name, each with its English and its current text, in one
 * registry that fills itself from the table on first use. Lookups return the current text, and the
 * form with a default also adds names it has not met. Applying a translation overwrites current
 * texts and keeps a copy of that translation, so names added later receive it too; a reset undoes
 * both. Lookups return strings by value, so a caller that has already shown a text must ask again
 * after the language changes.
 */
#include "l10n/resource_strings.h"

#include "settings/translation.h"

#include <QHash>
#include <vector>

namespace huebench {

namespace {

// Names must differ by more than case: with a duplicate, lookups would reach only the later entry
// while both stayed in the list. Texts are UTF-8. Code that looks a name up without a default, as
// the OK and Cancel captions do, shows the bare name if its entry is removed.
const TResourceStringDef Table[] = {
    {"main.tab_selectcolor", "SELECT COLOR"},
    {"main.tab_convertimage", "CONVERT IMAGE"},
    {"main.tab_settings", "SETTINGS"},
    {"main.str_openimage", "Click \u201COpen\u201D on the toolbar or drop image here"},
    {"main.str_cannotopenimage", "Cannot open image."},
    {"main.str_alphawillbelost",
     "You are trying to save the image in the format that does not support alpha channel. Alpha channel will "
     "be replaced by the currently selected color.\r\n\r\nContinue?"},
    {"main.str_imagechanged_open",
     "The image has unsaved changes.\r\nAre you sure you want to open another image?"},
    {"main.str_imagechanged_pasteclipboard",
     "The image has unsaved changes.\r\nAre you sure you want to paste the image from the clipboard?"},
    {"main.str_imagechanged_pastescreenshot",
     "The image has unsaved changes.\r\nReplace it with the screenshot?"},
    {"main.str_imagechanged_close", "The image has unsaved changes.\r\nAre you sure you want to close it?"},
    {"main.str_imagechanged_exit", "The image has unsaved changes.\r\nExit anyway?"},
    {"main.str_recoveredimage",
     "An image that was not saved when Huebench last ended has been kept.\r\nOpen it?"},
    {"main.str_colorbox", "Color"},
    {"main.str_websitelang", "/"},
    {"main.str_allimages", "All Images"},
    {"main.str_openimagetitle", "Open Image"},
    {"main.str_saveimagetitle", "Save Image"},
    {"main.str_autostartfailed", "The start with the system could not be changed."},
    {"main.str_globalkeysunavailable",
     "Not available on Wayland: bind a desktop shortcut to huebench --capture screen."},
    {"main.str_colorerror_notacolor", "No color starts the text"},
    {"main.str_colorerror_unknownname", "Unknown color name"},
    {"main.str_colorerror_badhex", "A hex color has 3, 4, 6 or 8 digits"},
    {"main.str_colorerror_unknownfunction", "Unknown color function"},
    {"main.str_colorerror_missingparenthesis", "The closing parenthesis is missing"},
    {"main.str_colorerror_valuecount", "Three values are needed, then an optional alpha after \"/\""},
    {"main.str_colorerror_badvalue", "A value has the wrong type or unit"},
    {"main.str_colorerror_separators", "Separate the values with spaces (commas only in rgb() and hsl())"},
    {"main.str_colorerror_unknowncolorspace", "Unknown color space in color()"},
    {"main.str_colorerror_notfixed", "This color depends on where it is used"},
    {"main.str_colorerror_unsupported", "calc(), var() and relative colors are not read"},
    {"main.str_colorerror_trailingtext", "Text follows the color"},
    {"main.str_outofgamut", "Outside sRGB: shown as the nearest color sRGB can show"},
    {"main.str_contrastpass", "pass"},
    {"main.str_contrastfail", "fail"},
    {"dlgresize.str_percent", "percent"},
    {"dlgresize.str_pixels", "pixels"},
    {"dlgresize.str_notanumber", "Enter a number."},
    {"dlgresize.str_belowonepixel", "The new size must be at least 1 pixel wide and 1 pixel high."},
    {"dlgresize.str_toolarge",
     "The new size of %1 x %2 pixels is too large: an image can have at most %3 pixels (for example "
     "16384 x 16384)."},
    {"lclstrconsts.rsmbok", "&OK"},
    {"lclstrconsts.rsmbcancel", "Cancel"},
    {"lclstrconsts.rsmbyes", "&Yes"},
    {"lclstrconsts.rsmbno", "&No"},
    {"lclstrconsts.rsmbabort", "&Abort"},
    {"lclstrconsts.rsmbretry", "&Retry"},
    {"lclstrconsts.rsmbignore", "&Ignore"},
};

// English is kept beside Current so that a reset can restore it. Name keeps its original spelling,
// which is what translations are asked for.
struct TEntry {
    std::string Name;
    QString English;
    QString Current;
};

// Everything runs on the interface thread; the registry is filled on first use.
struct TRegistry {
    // The index stores positions, not pointers, because growing this vector can move the entries.
    std::vector<TEntry> Entries;
    QHash<QByteArray, std::size_t> Index;  // lower-case name -> entry

    TRegistry()
    {
        for (const TResourceStringDef& d : Table)
            Add(d.Name, d.English);
    }
    // Expects a name that Find does not know; it does not check. The returned reference is good
    // only until the next Add, which may reallocate Entries.
    TEntry& Add(const char* name, const char* english)
    {
        const QString text = QString::fromUtf8(english);
        // Taken before the push_back, the size is the position the new entry will get: 0 for the
        // first one.
        Index.insert(QByteArray(name).toLower(), Entries.size());
        Entries.push_back({name, text, text});
        return Entries.back();
    }
    // Ignores ASCII case by lowering the name just as Add does. Gives null for an unknown name;
    // like Add's reference, the pointer does not outlast the next Add.
    TEntry* Find(const char* name)
    {
        const auto it = Index.constFind(QByteArray(name).toLower());
        return it == Index.constEnd() ? nullptr : &Entries[*it];
    }
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

// The translation active when a name first appears outside the table still applies to it.
const TTranslation*& LastApplied()
{
    static const TTranslation* last = nullptr;
    return last;
}

}  // namespace

// Covers the table alone; names added at run time appear only in CurrentResourceStrings.
std::span<const TResourceStringDef> ProgramResourceStrings()
{
    return Table;
}

QString ResourceString(const char* name, const char* defaultText)
{
    TRegistry& r = Registry();
    // A known name ignores defaultText, so the default of the first call wins over a different one
    // passed later.
    if (TEntry* e = r.Find(name))
        return e->Current;
    // The default is stored as the English text, so a reset returns to it.
    TEntry& added = r.Add(name, defaultText);
    if (const TTranslation* t = LastApplied())
        if (const auto text = t->Text(name))
            added.Current = QString::fromUtf8(text->data(), qsizetype(text->size()));
    return added.Current;
}

// Unlike the form with a default, this one does not register an unknown name, so no later
// translation can reach it.
QString ResourceString(const char* name)
{
    if (TEntry* e = Registry().Find(name))
        return e->Current;
    return QString::fromUtf8(name);
}

void TranslateResourceStrings(const TTranslation& strings)
{
    // To leave no texts of the previous language behind, call ResetResourceStrings before applying
    // the next one.
    for (TEntry& e : Registry().Entries)
        if (const auto text = strings.Text(e.Name))
            e.Current = QString::fromUtf8(text->data(), qsizetype(text->size()));
    // LastApplied outlives this call, so it points at a static copy and not at the caller's
    // object, which may be gone when a new name turns up.
    static TTranslation kept;
    kept = strings;
    LastApplied() = &kept;
}

void ResetResourceStrings()
{
    for (TEntry& e : Registry().Entries)
        e.Current = e.English;
    // Without this, a name first seen after the reset would still come out in the old language.
    LastApplied() = nullptr;
}

// Run-time additions follow the table in the order they were first requested. The pairs are
// copies, so later translations do not change them.
std::vector<std::pair<std::string, QString>> CurrentResourceStrings()
{
    std::vector<std::pair<std::string, QString>> out;
    for (const TEntry& e : Registry().Entries)
        out.emplace_back(e.Name, e.Current);
    return out;
}

}  // namespace huebench
