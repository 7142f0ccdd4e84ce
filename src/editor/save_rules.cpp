/*
 * Splits the image's file name into the folder, name and type the save dialog starts with, and
 * tells which formats need a warning about transparency.
 */
#include "editor/save_rules.h"

namespace huebench {

TSaveDialogPreset PresetSaveDialog(const std::string& imageFileName, int saveFormatIndex)
{
    TSaveDialogPreset p;
    p.FilterIndex = saveFormatIndex;
    if (imageFileName.empty())
        return p;
    const std::size_t slash = imageFileName.find_last_of('/');
    // The folder loses its trailing slash, except for a file in the root: "/a.png" gives "/", not
    // an empty folder.
    if (slash != std::string::npos)
        p.Folder = imageFileName.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? imageFileName : imageFileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (const int i = FindSaveFilterIndex(ext); i > 0) {
        p.FilterIndex = i;
    } else if (!ext.empty()) {
        // Not a type we write (scan.dds): the remembered type, and no extension that contradicts it.
        name.erase(dot);
    }
    p.FileName = name;
    return p;
}

bool SaveLosesAlpha(bool imageHasAlpha, const TFormatInfo& format)
{
    // JPEG stores no alpha, and GIF knows only fully transparent or opaque pixels.
    return imageHasAlpha && (format.Id == TFormatId::Jpeg || format.Id == TFormatId::Gif);
}

}  // namespace huebench
