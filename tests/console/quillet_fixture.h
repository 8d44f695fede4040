// A folder of work files made by the builder, and quillet run on it.
#pragma once

#include "tests/support/frf_builder.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace consoletest {

inline const std::string kQuillet = QUILLET_PATH;

class QuilletTest : public ::testing::Test {
  protected:
    // Runs quillet with the arguments, in the test's folder.
    testsupport::CommandResult Quillet(std::vector<std::string> args) {
        args.insert(args.begin(), kQuillet);
        return testsupport::RunCommand(args, {}, dir.Path().string());
    }

    // A page with one line of text (its word names the page), saved as `name`.
    void Page(const std::string& name, int version = 15, const std::u16string& word = u"") {
        testsupport::FrfPageSpec page;
        page.version = version;
        std::u16string text = word.empty() ? std::u16string(name.begin(), name.end()) : word;
        page.frames.push_back(testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({text})}});
        testsupport::BuildFrf(page).Save(dir / name);
    }

    // A work file cut short inside its first text block.
    void BrokenPage(const std::string& name) {
        testsupport::FrfPageSpec page;
        page.frames.push_back(testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({u"broken"})}});
        testsupport::WriteFile(dir / name, testsupport::BuildFrf(page).TruncatedAt("frame1.block1.boxes", 3));
    }

    testsupport::TempDir dir;
};

// The page numbers that a script selects, in order.
inline std::vector<int> SelectedPages(const std::string& script) {
    std::vector<int> pages;
    for (std::size_t at = script.find("\nselect "); at != std::string::npos;
         at = script.find("\nselect ", at + 1))
        pages.push_back(std::stoi(script.substr(at + 8)));
    return pages;
}

} // namespace consoletest
