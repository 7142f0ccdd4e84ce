#pragma once
// Small widgets of the Convert Image page: the placeholder shown while no image is open, and the
// color preview of a pick over the image.
#include <QPixmap>
#include <QWidget>

#include "color/color_value.h"

namespace huebench {

class TEmptyPageBox : public QWidget {
    Q_OBJECT
public:
    explicit TEmptyPageBox(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The line is wrapped within the box, beside a margin, so no language's text is cut.
    QFont TextFont() const;
    QRect TextRect() const;
    static constexpr int TextFlags = Qt::AlignCenter | Qt::TextWordWrap;

signals:
    // A double click with the left button.
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QString text_;
};

// A plain rectangle in one color with an 8-pixel spacing to its right, top and bottom.
class TPickPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPickPreview(QWidget* parent = nullptr);
    BgrColor Color() const { return color_; }
    void SetColor(BgrColor color);
    static constexpr int ShapeWidth = 30;
    static constexpr int Spacing = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BgrColor color_ = 0xFFFFFF;
};

}  // namespace huebench
