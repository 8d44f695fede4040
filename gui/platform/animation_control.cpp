/*
 * Plays looping animations in a label: open cuts a resource strip into square frames, play starts
 * a timer that calls advance every 120 ms, and close drops the frames.
 */
#include "gui/platform/animation_control.h"

#include <QImage>

namespace platform {

namespace {
constexpr int kFrameMilliseconds = 120;
}

AnimationControl::AnimationControl(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    timer_.setInterval(kFrameMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

bool AnimationControl::open(int animationId) {
    close();
    // Animation 7, for example, is loaded from ":/animations/7.png".
    QImage strip(QStringLiteral(":/animations/%1.png").arg(animationId));
    if (strip.isNull() || strip.height() <= 0) return false;
    const int side = strip.height();
    // A 360x120 strip gives three 120-pixel frames; a leftover narrower than one frame is dropped.
    for (int x = 0; x + side <= strip.width(); x += side)
        frames_.push_back(QPixmap::fromImage(strip.copy(x, 0, side, side)));
    // A strip narrower than it is tall gives no frames.
    if (frames_.empty()) return false;
    current_ = 0;
    setPixmap(frames_[0]);
    updateGeometry();
    return true;
}

void AnimationControl::play() {
    if (frames_.empty()) return;
    current_ = 0;
    setPixmap(frames_[0]);
    timer_.start();
}

void AnimationControl::stop() {
    timer_.stop();
}

void AnimationControl::close() {
    timer_.stop();
    frames_.clear();
    current_ = 0;
    setPixmap(QPixmap());
}

void AnimationControl::advance() {
    if (frames_.empty()) return;
    // Wraps around: with three frames, frame 2 is followed by frame 0.
    current_ = (current_ + 1) % static_cast<int>(frames_.size());
    setPixmap(frames_[current_]);
}

QSize AnimationControl::sizeHint() const {
    if (frames_.empty()) return QLabel::sizeHint();
    return frames_[0].size();
}

} // namespace platform
