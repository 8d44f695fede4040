// A picture with a caption drawn over it: the picture comes from the
// template (dynamic property "picture", a resource path) and the caption is
// the label's text, so a language pack sets it by id like any other text.
// The caption is drawn centred and wrapped inside "captionRect" (a QRect in
// the picture's pixels) in "captionColor" (white when not given).
#pragma once

#include <QLabel>
#include <QPixmap>

namespace platform {

class PictureLabel : public QLabel {
  public:
    explicit PictureLabel(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    const QPixmap& picture() const;
    mutable QPixmap picture_;
    mutable QString loaded_;
};

} // namespace platform
