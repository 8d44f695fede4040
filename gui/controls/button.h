// A picture button: an owner-drawn push button that shows a bitmap, a text or
// both, with a frame that a flat button draws only while the mouse is over it
// (raised), or holds the left button down on it (sunken, picture shifted).
// The focused button shows a dotted focus frame.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>

#include "gui/platform/owner_draw_button.h"

class QPainter;

namespace platform {
struct DrawItem;
} // namespace platform

namespace gui {

constexpr unsigned BBS_BITMAP = 0x1;
constexpr unsigned BBS_TEXT = 0x2;
constexpr unsigned BBS_HORZ = 0x4;
constexpr unsigned BBS_VERT = 0x8;
constexpr unsigned BBS_FLAT = 0x80000000u;

class BitmapButton : public QObject {
  public:
    BitmapButton() = default;
    ~BitmapButton() override;

    // Takes over an owner-drawn button. A bitmap id above 0 shows that bitmap
    // (":/bitmaps/<id>.png"), otherwise the button's text.
    void Attach(unsigned style, platform::OwnerDrawButton* window, int bitmapId, int selectedId);
    void LoadBitmaps(int bitmapId, int selectedId, bool repaint);
    // The owner's draw handler calls this for every owner-drawn button.
    void Draw(const platform::DrawItem& item);
    void EnterHot();
    void LeaveHot(); // ClearHotButton calls it for the hot button
    void Detach();

    unsigned style() const { return style_; }
    bool hot() const { return hot_; }
    bool pressed() const { return pressed_; }
    bool subclassed() const { return subclassed_; }
    int id() const { return id_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void DrawFrame(QPainter& painter);

    bool subclassed_ = false;
    QPointer<platform::OwnerDrawButton> hwnd_;
    unsigned style_ = 0;
    QImage bitmap_, bitmapSelected_;
    int width_ = 0, height_ = 0;
    int id_ = 0;
    bool hot_ = false;
    bool pressed_ = false;
    int paintHook_ = 0;
};

// Ends the hot state of the one hot button, if any.
void ClearHotButton();
BitmapButton* HotButton();

// Draws `image` at (x, y) with every pixel of `colour` left transparent.
void DrawTransparent(QPainter& target, const QImage& image, int x, int y, const QColor& colour);

} // namespace gui
