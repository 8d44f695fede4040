// Where lintava finds its files: its own folder, the settings file and the
// language packs.
#pragma once

#include <string>
#include <vector>

namespace gui {

// The folder of the running program, with a trailing "/".
std::string GetModuleDir();

// "Quillet.ini" beside the program; when the program's folder is not writable
// (a system-wide install) it lives in $XDG_CONFIG_HOME/lintava/ (default
// ~/.config/lintava/) instead.
std::string SettingsFilePath();
// Makes sure the settings file's folder exists before a write.
void PrepareSettingsFolder();

// Folders searched for language packs, in order: "Language" beside the
// program, then "Language" in the per-user settings folder.
std::vector<std::string> LanguageFolders();

// The folder of the help files: the program's folder.
std::string HelpFolder();

// Tests point the settings file, the language folders and the help folder
// elsewhere; empty values keep the real places.
struct PathOverrides {
    std::string settingsFile;
    std::vector<std::string> languageFolders;
    std::string helpFolder;
};
void OverrideProgramPaths(const PathOverrides& overrides);

} // namespace gui
