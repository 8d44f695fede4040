/*
 * Draws a picture, read from the dynamic property "picture", with the label's text painted over
 * it. picture() loads the pixmap lazily and caches it by path in mutable members, so the const
 * size hints can trigger a load. Both size hints report the picture's device-independent size.
 * paintEvent centres the picture and places the caption relative to it.
 */
#include "gui/platform/picture_label.h"

#include <QPainter>

namespace platform {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {}

const QPixmap& PictureLabel::picture() const {
    const QString path = property("picture").toString();
    // The pixmap is reloaded only when the path changes. A missing or unreadable path caches a
    // null pixmap, and QLabel's own size hint is used instead.
    if (path != loaded_) {
        loaded_ = path;
        picture_ = QPixmap(path);
    }
    return picture_;
}

QSize PictureLabel::sizeHint() const {
    // Device-independent size: a 200x100 pixmap with a device pixel ratio of 2 reports 100x50.
    return picture().isNull() ? QLabel::sizeHint() : picture().deviceIndependentSize().toSize();
}

QSize PictureLabel::minimumSizeHint() const {
    // Layouts cannot squeeze the label below its picture.
    return sizeHint();
}

void PictureLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap& pixmap = picture();
    const QSize size = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    // Centres the picture: in a 300x200 label a 100x50 picture starts at (100, 75).
    const QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
    if (!pixmap.isNull()) p.drawPixmap(at, pixmap);
    if (text().isEmpty()) return;
    QRect caption = property("captionRect").toRect();
    // With no valid captionRect, the caption spans the picture, or the whole label when there is
    // no picture.
    if (!caption.isValid()) caption = QRect(QPoint(0, 0), size.isValid() ? size : this->size());
    const QVariant colour = property("captionColor");
    p.setPen(colour.isValid() ? colour.value<QColor>() : QColor(Qt::white));
    p.setFont(font());
    // captionRect is in picture coordinates, so it is shifted by the picture's offset before
    // drawing.
    p.drawText(caption.translated(at), Qt::AlignCenter | Qt::TextWordWrap, text());
}

} // namespace platform
