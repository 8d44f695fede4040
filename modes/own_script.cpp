#include "own_script.h"

#include "driver.h"
#include "work_files.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace modes {

OwnScript::OwnScript(const std::string& folder) : path_(tools::CreateWorkFile(folder, ".txt")) {}

OwnScript::~OwnScript() {
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    ::unlink(HtmlPath().c_str());
}

std::string OwnScript::HtmlPath() const {
    return engine::HtmlPathFor(path_);
}

bool OwnScript::MoveTo(const std::string& finalScript, std::string& failed) {
    if (path_.empty()) return false;
    struct stat info;
    // A run that stopped before converting (its test found errors) wrote nothing.
    if (::stat(path_.c_str(), &info) == 0 && info.st_size == 0) return true;
    const std::string html = HtmlPath();
    if (::stat(html.c_str(), &info) == 0 &&
        std::rename(html.c_str(), engine::HtmlPathFor(finalScript).c_str()) != 0) {
        failed = engine::HtmlPathFor(finalScript);
        return false;
    }
    if (std::rename(path_.c_str(), finalScript.c_str()) != 0) {
        failed = finalScript;
        return false;
    }
    path_.clear();
    return true;
}

} // namespace modes
