/*
 * Draws owner-drawn picture buttons and tracks their mouse state. Attach fixes the style, loads
 * the pictures and, when they are usable, installs two hooks: an event filter that keeps the hot
 * and pressed flags, and an after-paint hook that draws the frame. The owner's draw handler then
 * calls Draw for the picture, the text and the focus marks. One file-wide pointer names the single
 * hot button, and EnterHot, ClearHotButton and Detach keep it current.
 */
#include "gui/controls/button.h"

#include "gui/platform/dialog.h"
#include "gui/platform/owner_draw_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace gui {

namespace {

BitmapButton* hotButton = nullptr;
// Pixels of exactly this colour are left out when a picture is drawn.
const QColor kTransparent(255, 0, 255);
constexpr int kGap = 4;
constexpr int kFocusInset = 3;

// Exactly one layout bit when both a bitmap and a text show, none otherwise.
unsigned NormaliseLayout(unsigned style) {
    // A style with bitmap, text and only BBS_VERT keeps BBS_VERT. With both layout bits or
    // neither, BBS_HORZ is kept and BBS_VERT dropped. A bitmap-only or text-only style loses both
    // bits.
    const bool both = (style & BBS_BITMAP) && (style & BBS_TEXT);
    if (!both) return style & ~(BBS_HORZ | BBS_VERT);
    if ((style & BBS_HORZ) || !(style & BBS_VERT)) return (style | BBS_HORZ) & ~BBS_VERT;
    return style;
}

} // namespace

BitmapButton* HotButton() {
    return hotButton;
}

void ClearHotButton() {
    BitmapButton* b = hotButton;
    // The pointer is cleared before LeaveHot runs, so the leaving button is no longer named as
    // hot.
    hotButton = nullptr;
    if (b) b->LeaveHot();
}

void BitmapButton::LeaveHot() {
    hot_ = false;
    if ((style_ & BBS_FLAT) && hwnd_) hwnd_->update();
}

BitmapButton::~BitmapButton() {
    Detach();
}

void BitmapButton::Attach(unsigned style, platform::OwnerDrawButton* window, int bitmapId, int selectedId) {
    Detach();
    style_ = style;
    hwnd_ = window;
    if (bitmapId > 0)
        style_ |= BBS_BITMAP;
    else
        style_ = (style_ & ~BBS_BITMAP) | BBS_TEXT;
    style_ = NormaliseLayout(style_);
    if (!hwnd_) return;
    // Draw compares each draw item's id with this value and ignores items of other buttons.
    id_ = hwnd_->property("ctrlId").toInt();
    if (style_ & BBS_BITMAP) LoadBitmaps(bitmapId, selectedId, false);
    if ((!bitmap_.isNull() && !bitmapSelected_.isNull()) || !(style_ & BBS_BITMAP)) {
        // The filter only watches (it returns false), and subclassed_ records both hooks so that
        // Detach can remove them.
        hwnd_->installEventFilter(this);
        hwnd_->setMouseTracking(true);
        paintHook_ = hwnd_->addAfterPaint([this](QPainter& p) { DrawFrame(p); });
        subclassed_ = true;
    }
}

void BitmapButton::LoadBitmaps(int bitmapId, int selectedId, bool repaint) {
    bitmap_ = QImage();
    bitmapSelected_ = QImage();
    // The bitmap bit is set again only after the normal picture loads.
    style_ &= ~BBS_BITMAP;
    if (bitmapId <= 0) return;
    bitmap_ = QImage(QStringLiteral(":/bitmaps/%1.png").arg(bitmapId));
    bitmapSelected_ = QImage(QStringLiteral(":/bitmaps/%1.png").arg(selectedId));
    // A missing selected picture falls back to the normal one. A missing normal picture leaves
    // neither picture set.
    if (bitmapSelected_.isNull()) bitmapSelected_ = bitmap_;
    if (bitmap_.isNull()) {
        bitmapSelected_ = QImage();
        return;
    }
    width_ = bitmap_.width();
    height_ = bitmap_.height();
    style_ |= BBS_BITMAP;
    if ((style_ & BBS_TEXT) && !(style_ & (BBS_HORZ | BBS_VERT))) style_ |= BBS_HORZ;
    if (repaint && hwnd_) hwnd_->update();
}

bool BitmapButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != hwnd_) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!hot_) EnterHot();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A left press sets pressed_ and a left release clears it; each repaints the button.
            pressed_ = event->type() == QEvent::MouseButtonPress;
            hwnd_->update();
        }
        break;
    default:
        break;
    }
    return false; // the button still handles everything itself
}

void BitmapButton::EnterHot() {
    // Ending the previous button's hot state first keeps at most one button hot.
    ClearHotButton();
    hotButton = this;
    pressed_ = false;
    hot_ = true;
    if ((style_ & BBS_FLAT) && hwnd_) hwnd_->update();
}

void BitmapButton::DrawFrame(QPainter& p) {
    // A flat button that is not hot gets no frame at all.
    if ((style_ & BBS_FLAT) && !hot_) return;
    const QRect r = hwnd_->rect();
    const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    p.setRenderHint(QPainter::Antialiasing, false);
    auto line = [&p](int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); };
    // Sunken frame: two black rings, the inner one inset by a pixel.
    if (pressed_ && hot_) {
        p.setPen(Qt::black);
        line(l, b - 1, l, t);
        line(l, t, rt - 1, t);
        line(l, b - 1, rt - 1, b - 1);
        line(rt - 1, b - 1, rt - 1, t);
        line(l + 1, b - 1, l + 1, t + 1);
        line(l + 1, t + 1, rt - 1, t + 1);
        line(l + 1, b - 2, rt - 2, b - 2);
        line(rt - 2, b - 2, rt - 2, t);
    } else {
        // Raised frame: white top and left edges, grey bottom and right edges.
        p.setPen(Qt::white);
        line(l, b - 1, l, t);
        line(l, t, rt - 1, t);
        p.setPen(QColor(128, 128, 128));
        line(l, b - 1, rt - 1, b - 1);
        line(rt - 1, b - 1, rt - 1, t);
    }
}

void BitmapButton::Draw(const platform::DrawItem& item) {
    if (!subclassed_ || item.id != id_ || !item.painter) return;
    QPainter& p = *item.painter;
    const int w = item.rect.width(), h = item.rect.height();
    QString text;
    int cx = 0, cy = 0;
    if (style_ & BBS_TEXT) {
        // The text is cut to 79 characters before it is measured.
        text = hwnd_->text().left(79);
        const QFontMetrics fm(hwnd_->font());
        cx = fm.horizontalAdvance(text);
        cy = fm.height();
    }
    QPoint bitmapAt, textAt;
    const bool bitmap = style_ & BBS_BITMAP;
    if (bitmap && (style_ & BBS_TEXT) && (style_ & BBS_HORZ)) {
        // The picture and text are centred as one group. Example: w=100, a picture 16 wide and
        // text 40 wide give free=40, so the picture starts at x=20 and the text at 20+16+4=40.
        const int free = std::max(0, w - (width_ + cx + kGap));
        bitmapAt = QPoint(free / 2, (h - height_) / 2);
        textAt = QPoint(free / 2 + width_ + kGap, (h - cy) / 2);
    } else if (bitmap && (style_ & BBS_TEXT)) {
        const int free = std::max(0, h - (height_ + cy + kGap));
        bitmapAt = QPoint((w - width_) / 2, free / 2);
        textAt = QPoint((w - cx) / 2, free / 2 + height_ + kGap);
    } else if (style_ & BBS_TEXT) {
        // Offsets are kept at least 1, so content wider or taller than the button starts just
        // inside its edge.
        textAt = QPoint(std::max(1, (w - cx) / 2), std::max(1, (h - cy) / 2));
    } else {
        bitmapAt = QPoint(std::max(1, (w - width_) / 2), std::max(1, (h - height_) / 2));
    }
    // While pressed and hot, the picture and the text move one pixel right and down to match the
    // sunken frame.
    const QPoint shift = pressed_ && hot_ ? QPoint(1, 1) : QPoint(0, 0);
    if (bitmap)
        DrawTransparent(p, item.selected ? bitmapSelected_ : bitmap_,
                        item.rect.left() + bitmapAt.x() + shift.x(),
                        item.rect.top() + bitmapAt.y() + shift.y(), kTransparent);
    // A picture without text shows the keyboard focus as a dotted frame inside
    // the button's edge, clear of the hot and pressed frames.
    if (item.focused && !(style_ & BBS_TEXT)) {
        p.setPen(QPen(hwnd_->palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(item.rect.adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
    }
    if (style_ & BBS_TEXT) {
        const QRect textRect(textAt + shift, QSize(cx, cy));
        if (item.disabled) {
            // A disabled text is drawn first in white, one pixel down and right, and then in the
            // disabled colour over it.
            p.setPen(Qt::white);
            p.drawText(textRect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       text);
            p.setPen(hwnd_->palette().color(QPalette::Disabled, QPalette::ButtonText));
        } else {
            p.setPen(hwnd_->palette().color(QPalette::ButtonText));
        }
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (item.focused) {
            QPen dotted(hwnd_->palette().color(QPalette::ButtonText), 1, Qt::DotLine);
            p.setPen(dotted);
            p.setBrush(Qt::NoBrush);
            // The dotted frame starts one pixel above and left of the text.
            p.drawRect(textRect.adjusted(-1, -1, 0, 0));
        }
    }
}

void BitmapButton::Detach() {
    // Clearing the shared pointer here, which the destructor also reaches, keeps ClearHotButton
    // from calling a destroyed button.
    if (hotButton == this) hotButton = nullptr;
    if (subclassed_ && hwnd_) {
        hwnd_->removeEventFilter(this);
        hwnd_->removeAfterPaint(paintHook_);
    }
    subclassed_ = false;
    bitmap_ = QImage();
    bitmapSelected_ = QImage();
    hwnd_ = nullptr;
}

void DrawTransparent(QPainter& target, const QImage& image, int x, int y, const QColor& colour) {
    if (image.isNull()) return;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is ignored in the comparison, and each matching pixel becomes fully transparent in the
    // converted copy, which leaves the source image untouched.
    const QRgb key = colour.rgb() & 0xFFFFFF;
    for (int row = 0; row < masked.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int col = 0; col < masked.width(); ++col)
            if ((line[col] & 0xFFFFFF) == key) line[col] = 0;
    }
    target.drawImage(x, y, masked);
}

} // namespace gui
