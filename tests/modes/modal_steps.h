// Steps for tests that drive modal windows from inside their own loops: find a
// control of the open modal window by id, and run a step once a condition holds.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace modestest {

// The control with `id` in the active modal window, or null.
inline QWidget* ModalControl(int id) {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->property("ctrlId").toInt() == id) return w;
    return nullptr;
}

// Runs `step` on the event loop once `ready` holds (checked every few milliseconds).
inline void When(std::function<bool()> ready, std::function<void()> step, int intervalMs = 0) {
    QTimer::singleShot(intervalMs, [ready = std::move(ready), step = std::move(step), intervalMs]() mutable {
        if (ready())
            step();
        else
            When(std::move(ready), std::move(step), intervalMs);
    });
}

} // namespace modestest
