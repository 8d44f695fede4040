/*
 * Leaves the button's face to the dialog that owns it. paintEvent fills a DrawItem from the
 * button's state and passes it through HostBridge to the nearest host dialog above the button. It
 * then runs the after-paint hooks in the order they were added. Hooks are kept with integer
 * handles taken from a counter that starts at 1, so each handle identifies one hook for removal.
 */
#include "gui/platform/owner_draw_button.h"

#include "gui/platform/dialog.h"
#include "gui/platform/host_widgets.h"

#include <QPainter>

namespace platform {

OwnerDrawButton::OwnerDrawButton(QWidget* parent) : QPushButton(parent) {}

int OwnerDrawButton::addAfterPaint(PaintHook hook) {
    hooks_.emplace_back(nextHandle_, std::move(hook));
    // Handles only increase, so a removed hook's handle is not handed out again.
    return nextHandle_++;
}

void OwnerDrawButton::removeAfterPaint(int handle) {
    // An unknown or already removed handle removes nothing.
    std::erase_if(hooks_, [handle](const auto& h) { return h.first == handle; });
}

// The dialog that owns a control: the nearest host window above it.
static Dialog* OwningDialog(QWidget* control) {
    // Starts at the parent and returns the first ancestor that is a host carrying a dialog.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (Dialog* d = DialogOfHost(w)) return d;
    return nullptr;
}

void OwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawItem item;
    // Read from the dynamic property "ctrlId"; a button without it reports id 0.
    item.id = property("ctrlId").toInt();
    item.painter = &painter;
    item.rect = rect();
    // A checked toggle button is drawn as selected, just like one held down.
    item.selected = isDown() || isChecked();
    item.disabled = !isEnabled();
    item.focused = hasFocus();
    item.control = this;
    // QPushButton's own painting is never called, so without an owning dialog only the hooks draw
    // anything.
    if (Dialog* d = OwningDialog(this)) HostBridge::drawItem(d, item);
    for (auto& [handle, hook] : hooks_) {
        // Each hook starts from the same painter state, and its pen or transform does not leak
        // into the next hook.
        painter.save();
        hook(painter);
        painter.restore();
    }
}

} // namespace platform
