#pragma once
// The magnifier that follows the pointer while a color is picked: the screen pixels around the
// hot spot, enlarged with a grid, the centre pixel framed, and the color's text underneath.
// A window of its own that never takes the focus or the mouse.
#include "controls/magnifier_render.h"

#include <QString>
#include <QWidget>

namespace huebench {

class TMagnifier : public QWidget {
    Q_OBJECT
public:
    explicit TMagnifier(QWidget* parent = nullptr);

    // The screen pixels (a square as read, centre = picked pixel), the zoom and the text to show.
    void SetPixels(const TBitmap32& pixels, int zoom, const QString& text);
    // Places the window beside a pointer (logical global coordinates) on the monitor holding it.
    void PlaceNear(const QPoint& pointer, const QRect& monitor);

    const TBitmap32& Picture() const { return picture_; }
    QString Text() const { return text_; }
    int Zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize WindowSize() const;

    TBitmap32 picture_;
    QString text_;
    int zoom_ = kMagnifierDefaultZoom;
};

}  // namespace huebench
