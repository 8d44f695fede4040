/*
 * Holds a work file created with a ".txt" ending in the given folder. MoveTo first renames the
 * HTML beside it and then commits the script under its final name. The destructor unlinks the HTML
 * at the script-based name, which is already gone after a successful move.
 */
#include "modes/own_script.h"

#include "engine/driver.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace modes {

OwnScript::OwnScript(const std::string& folder) : script_(folder, ".txt") {}

OwnScript::~OwnScript() {
    if (!script_.Path().empty()) ::unlink(HtmlPath().c_str());
}

std::string OwnScript::HtmlPath() const {
    return engine::HtmlPathFor(script_.Path());
}

bool OwnScript::MoveTo(const std::string& finalScript, std::string& failed) {
    if (script_.Path().empty()) return false;
    struct stat info;
    // A run that stopped before converting (its test found errors) wrote nothing.
    if (::stat(script_.Path().c_str(), &info) == 0 && info.st_size == 0) return true;
    // The HTML is renamed only when stat finds it.
    const std::string html = HtmlPath(), finalHtml = engine::HtmlPathFor(finalScript);
    if (::stat(html.c_str(), &info) == 0 && std::rename(html.c_str(), finalHtml.c_str()) != 0) {
        failed = finalHtml;
        return false;
    }
    if (!script_.Commit(finalScript)) {
        failed = finalScript;
        return false;
    }
    return true;
}

} // namespace modes
