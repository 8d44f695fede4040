// A clean shell for each test: settings file and language folder in a fresh
// temporary folder, the help files of the build, built-in texts, scripted
// message boxes.
#pragma once

#include "gui/language_pack.h"
#include "gui/program_paths.h"
#include "gui/settings.h"
#include "tests/support/platform/scripted_prompter.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() {
        std::filesystem::create_directories(dir.Path() / "Language");
        gui::OverrideProgramPaths(
            {settingsFile(), {(dir.Path() / "Language").string()}, std::string(LINTAVA_PROGRAM_DIR) + "/"});
        gui::AppSettings() = gui::Settings();
        gui::Lang().Unload();
    }
    ~ShellTest() override {
        gui::OverrideProgramPaths({});
        gui::Lang().Unload();
        gui::AppSettings() = gui::Settings();
    }

    std::string settingsFile() const { return dir / "Quillet.ini"; }
    std::string settings() const { return testsupport::ReadFile(settingsFile()); }
    void writeSettings(const std::string& text) const { testsupport::WriteFile(settingsFile(), text); }
    void writePack(const std::string& file, const std::string& text) const {
        testsupport::WriteFile((dir.Path() / "Language" / file).string(), text);
    }
    // A copy of a pack shipped with the program.
    void installShippedPack(const std::string& file) const {
        std::filesystem::copy_file(std::string(LINTAVA_SOURCE_DIR) + "/resources/Language/" + file,
                                   dir.Path() / "Language" / file);
    }

    testsupport::TempDir dir;
    platform::ScriptedPrompter prompts;
};
