#pragma once
// What the Save As command decides before and after its dialog, apart from the dialog itself.
#include "codecs/formats.h"

#include <string>

namespace huebench {

// The save dialog's starting state for the edited image's file name (UTF-8, empty when the image
// has none) and the remembered file type.
struct TSaveDialogPreset {
    std::string Folder;    // empty: the dialog keeps its previous folder
    std::string FileName;  // without the folder
    int FilterIndex = 1;   // 1-based, as in SaveDialogFilter()
};
TSaveDialogPreset PresetSaveDialog(const std::string& imageFileName, int saveFormatIndex);

// Whether saving in this format loses the image's transparency (so the user is asked first and
// the image is composed over the current color).
bool SaveLosesAlpha(bool imageHasAlpha, const TFormatInfo& format);

}  // namespace huebench
