/*
 * Works out where the program's files live: the program's own folder from /proc/self/exe, and a
 * per-user folder from the environment that holds the settings file. Non-empty values set through
 * OverrideProgramPaths replace these. The first settings lookup also copies an old settings file
 * from the program's folder.
 */
#include "gui/program_paths.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace gui {

namespace {

PathOverrides overrides;

std::string UserFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // XDG_CONFIG_HOME counts only when it is absolute; HOME=/home/u gives
    // /home/u/.config/lintava/, and with neither set /tmp is used.
    if (xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/lintava/";
}

} // namespace

std::string GetModuleDir() {
    char buffer[PATH_MAX + 1];
    // readlink writes no terminator, so n bytes are taken as the length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string SettingsFilePath() {
    if (!overrides.settingsFile.empty()) return overrides.settingsFile;
    const std::string file = UserFolder() + "Quillet.ini";
    // Older versions kept the file beside the program: take it over on first use.
    static bool carriedOver = false;
    // The copy is tried once per process, whether or not it succeeds, and never while an override
    // is set.
    if (!carriedOver) {
        carriedOver = true;
        CarryOverSettings(GetModuleDir() + "Quillet.ini", file);
    }
    return file;
}

bool CarryOverSettings(const std::string& oldFile, const std::string& newFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Nothing is copied when the new file already exists; copy_file with skip_existing also
    // returns false if one appears in the meantime.
    if (fs::exists(newFile, ec) || !fs::is_regular_file(oldFile, ec)) return false;
    const fs::path folder = fs::path(newFile).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    // The old file stays where it is: the program's folder is only ever read.
    return fs::copy_file(oldFile, newFile, fs::copy_options::skip_existing, ec) && !ec;
}

void PrepareSettingsFolder() {
    const std::filesystem::path folder = std::filesystem::path(SettingsFilePath()).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
}

std::vector<std::string> LanguageFolders() {
    if (!overrides.languageFolders.empty()) return overrides.languageFolders;
    return {GetModuleDir() + "Language", UserFolder() + "Language"};
}

std::string HelpFolder() {
    return overrides.helpFolder.empty() ? GetModuleDir() : overrides.helpFolder;
}

void OverrideProgramPaths(const PathOverrides& o) {
    overrides = o;
}

} // namespace gui
