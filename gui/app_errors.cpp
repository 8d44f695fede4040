#include "app_errors.h"

#include "ids/strings.h"
#include "language_pack.h"
#include "prompter.h"

#include <QApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

void ShowLastError(platform::Dialog* owner) {
    const int code = errno;
    platform::MessageBox(owner, std::strerror(code), AppTitle(), platform::MbOk | platform::MbIconError);
}

void InstallOutOfMemoryHandler() {
    std::set_new_handler([] { FatalError(ids::text::kOutOfMemory); });
}

} // namespace gui
