// Saves a window to $LINTAVA_SCREENSHOT_DIR/<name>.png when that is set, so that
// the windows can be looked at after a test run.
#pragma once

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <string>

inline void Screenshot(QWidget* window, const std::string& name) {
    const char* folder = std::getenv("LINTAVA_SCREENSHOT_DIR");
    if (!folder || !window) return;
    QApplication::processEvents();
    window->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}
