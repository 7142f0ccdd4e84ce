#pragma once
// Answers the editor commands' modal dialogs for the user, one answer per kind of dialog; a dialog
// without an answer runs as it would for the user. Installed as TImageCommands::DialogExec.
#include "editor/dlg_jpeg.h"
#include "editor/dlg_resize.h"
#include "editor/dlg_trim.h"

#include <QFileDialog>
#include <functional>

namespace huebench {

struct TDialogAnswers {
    std::function<int(QFileDialog&)> File;
    std::function<int(TForm_JpegOptions&)> Jpeg;
    std::function<int(TForm_Resize&)> Resize;
    std::function<int(TForm_Trim&)> Trim;

    int operator()(QDialog& dialog) const
    {
        if (auto* d = qobject_cast<QFileDialog*>(&dialog); d && File)
            return File(*d);
        if (auto* d = qobject_cast<TForm_JpegOptions*>(&dialog); d && Jpeg)
            return Jpeg(*d);
        if (auto* d = qobject_cast<TForm_Resize*>(&dialog); d && Resize)
            return Resize(*d);
        if (auto* d = qobject_cast<TForm_Trim*>(&dialog); d && Trim)
            return Trim(*d);
        return dialog.exec();
    }
};

}  // namespace huebench
