// A small animation player: an animation is a horizontal strip of square
// frames in the resource ":/animations/<id>.png", played in a loop.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <vector>

namespace platform {

class AnimationControl : public QLabel {
  public:
    explicit AnimationControl(QWidget* parent = nullptr);
    bool open(int animationId); // false when there is no such animation
    void play();                // first to last frame, repeating without end
    void stop();                // keeps the frame shown
    void close();               // stops and shows nothing
    bool isOpen() const { return !frames_.empty(); }
    bool isPlaying() const { return timer_.isActive(); }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    void advance(); // next frame (the timer calls it)
    QSize sizeHint() const override;

  private:
    std::vector<QPixmap> frames_;
    int current_ = 0;
    QTimer timer_;
};

} // namespace platform
