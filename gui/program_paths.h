// Where lintava finds its files: its own folder, the settings file and the
// language packs.
#pragma once

#include <string>
#include <vector>

namespace gui {

// The folder of the running program, with a trailing "/".
std::string GetModuleDir();

// "Quillet.ini" in $XDG_CONFIG_HOME/lintava/ (default ~/.config/lintava/). The
// program's folder is never written; a file found there (older versions kept it
// beside the program) is copied to the new place the first time it is asked for
// while the new place has none.
std::string SettingsFilePath();
// Copies oldFile to newFile when newFile does not exist yet and oldFile does;
// true when it copied.
bool CarryOverSettings(const std::string& oldFile, const std::string& newFile);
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
