/*
 * Checks the archiver helpers on their own: archive names, argument lists, extension handling,
 * availability, program location and the restricted message formatter.
 */
#include "tests/support/temp_dir.h"
#include "tools/archiver.h"
#include "tools/message_format.h"
#include "tools/tool_location.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Archiver, ArchiveNameDropsTheHtmlEndingInAnyCase) {
    struct Case {
        const char* html;
        const char* base;
    };
    // Only a trailing .html, in any letter case, is removed, and only when something precedes it.
    const Case cases[] = {
        {"/out/book.djvu.html", "/out/book.djvu"},
        {"/out/BOOK.DJVU.HTML", "/out/BOOK.DJVU"},
        {"/out/a.HtMl", "/out/a"},
        {"a.html", "a"},
        {".html", ".html"}, // not longer than the ending: kept
        {"/out/page.htm", "/out/page.htm"},
        {"/out/page.html.bak", "/out/page.html.bak"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::ArchiveBaseName(c.html), c.base) << c.html;
}

TEST(Archiver, ArgumentsKeepPathsWhole) {
    // Quotes, $(), semicolons and backquotes must reach the archiver as literal text within single
    // arguments.
    const std::string odd = "/o\"ut/$(x); `y`.HTML";
    EXPECT_EQ(tools::ArchiverArguments(odd, "zip"),
              (std::vector<std::string>{"-a", "/o\"ut/$(x); `y`.zip", odd}));
}

TEST(Archiver, StoredExtensionLosesOneLeadingDot) {
    EXPECT_EQ(tools::StoredExtension(".zip"), "zip");
    EXPECT_EQ(tools::StoredExtension("zip"), "zip");
    EXPECT_EQ(tools::StoredExtension("..7z"), ".7z");
}

TEST(Archiver, CompressionNeedsPathExtensionAndAnExistingFile) {
    testsupport::TempDir dir;
    const std::string program = dir / "zipper";
    testsupport::WriteFile(program, "");
    struct Case {
        std::string path, extension;
        bool available;
    };
    // Availability needs a nonempty extension and a path naming an existing file, not a folder.
    const Case cases[] = {
        {program, "zip", true},
        {program, "", false},
        {"", "zip", false},
        {dir / "missing", "zip", false},
        {dir.Path().string(), "zip", false}, // a folder is not a program
        {dir.Path().string() + "/", "zip", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::CompressionAvailable(c.path, c.extension), c.available)
            << c.path << " " << c.extension;

    // A bare name is a program beside lintava.
    EXPECT_EQ(tools::LocateArchiver("lintava-zip").directory, tools::ProgramDirectory());
    // The directory part keeps its trailing slash.
    EXPECT_EQ(tools::LocateArchiver("/usr/bin/zip").directory, "/usr/bin/");
    EXPECT_EQ(tools::LocateArchiver("/usr/bin/zip").file, "zip");
}

TEST(FormatMessage, FillsOnlyPlainConversions) {
    EXPECT_EQ(tools::FormatMessage("Can't start %s from directory\n\"%s\"", {"djvused", "/opt/x/"}),
              "Can't start djvused from directory\n\"/opt/x/\"");
    // Stray or missing conversions in a language pack's text read nothing they should not.
    EXPECT_EQ(tools::FormatMessage("%s %n %x %% %s %s", {"a", "b"}), "a %n %x % b ");
    // A lone % at the end stays as it is.
    EXPECT_EQ(tools::FormatMessage("100%", {}), "100%");
}

} // namespace
