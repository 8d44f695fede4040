// Projects for the conversion tests: copies of the sample project, broken work
// files, and a shell as the desktop program has it.
#pragma once

#include "tests/gui/shell_fixture.h"

#include <filesystem>
#include <string>

class ConversionTest : public ShellTest {
  protected:
    // A project folder holding `pages` work files copied in turn from the sample
    // project (page0001.frf ...), plus the named broken files.
    std::string makeProject(const std::string& name, int pages, const std::vector<std::string>& broken = {}) {
        const std::filesystem::path folder = dir.Path() / name;
        std::filesystem::create_directories(folder);
        const std::filesystem::path sample = std::filesystem::path(LINTAVA_SOURCE_DIR) / "samples/project";
        for (int i = 1; i <= pages; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "page%04d.frf", i);
            char from[32];
            std::snprintf(from, sizeof from, "page%04d.frf", (i - 1) % 4 + 1);
            std::filesystem::copy_file(sample / from, folder / file);
        }
        for (const std::string& b : broken)
            testsupport::WriteFile((folder / b).string(), "FR5S broken\nwork file");
        return folder.string();
    }
};
