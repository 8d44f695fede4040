// A push button whose face the owning dialog draws (onDrawItem). Hooks run
// after the owner has drawn, so a control attached to the button can paint
// over it after the button's own painting.
#pragma once

#include <QPushButton>

#include <functional>
#include <vector>

namespace platform {

class OwnerDrawButton : public QPushButton {
  public:
    explicit OwnerDrawButton(QWidget* parent = nullptr);
    using PaintHook = std::function<void(QPainter&)>;
    // Returns a handle for removeAfterPaint.
    int addAfterPaint(PaintHook hook);
    void removeAfterPaint(int handle);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    std::vector<std::pair<int, PaintHook>> hooks_;
    int nextHandle_ = 1;
};

} // namespace platform
