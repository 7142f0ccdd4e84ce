#pragma once
// Images to and from other programs through the clipboard, and the monitor that tells the main
// window whenever the clipboard's content changes (whoever changed it).
#include "imaging/bitmap32.h"

#include <QObject>
#include <QString>
#include <optional>

class QClipboard;
class QMimeData;

namespace huebench {

class TClipboardMonitor : public QObject {
    Q_OBJECT
public:
    // Follows clipboard (the application's clipboard when null) until destroyed.
    explicit TClipboardMonitor(QClipboard* clipboard = nullptr, QObject* parent = nullptr);

signals:
    // After every change of the clipboard's content.
    void Changed();
};

// What a copy puts on the clipboard: the standard (opaque) image always; when the image has
// transparency also our own format and a PNG with its alpha, for other programs.
QMimeData* MakeClipboardImage(const TBitmap32& image, bool hasAlpha);

// The image of a copy: the selection's whole-pixel rectangle when there is one with a width and a
// height (its parts outside the image transparent), otherwise the whole image.
TBitmap32 ImageToCopy(const TBitmap32& image, bool selectionVisible, double left, double top, double right,
                      double bottom);

// Whether the clipboard data holds a picture a paste can take.
bool CanPasteImage(const QMimeData* data);

struct TPastedImage {
    TBitmap32 Bitmap;
    bool HasAlpha = false;
};
// Reads the preferred picture of the data (our format, then PNG with alpha, then any picture,
// taken as opaque). Nothing, with error set to a readable reason, when there is none or it
// cannot be read.
std::optional<TPastedImage> ReadClipboardImage(const QMimeData* data, QString* error = nullptr);

}  // namespace huebench
