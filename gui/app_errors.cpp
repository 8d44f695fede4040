/*
 * Keeps the shared program title, shows fatal error boxes that end the program, and turns failed
 * allocations into the out-of-memory fatal error.
 */
#include "gui/app_errors.h"

#include "gui/language_pack.h"
#include "gui/platform/prompter.h"
#include "ids/strings.h"

#include <QApplication>

#include <cstdlib>
#include <new>

namespace gui {

std::string& AppTitle() {
    static std::string title;
    return title;
}

void FatalError(int textId) {
    QApplication::beep();
    platform::MessageBox(nullptr, LangText(textId), AppTitle(), platform::MbOk | platform::MbIconError);
    std::exit(1);
}

void InstallOutOfMemoryHandler() {
    // FatalError exits, so the handler never returns and a failed new is never retried.
    std::set_new_handler([] { FatalError(ids::text::kOutOfMemory); });
}

} // namespace gui
