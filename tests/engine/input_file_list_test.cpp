/*
 * Tests how input files are listed and numbered. It checks wildcard matching that ignores case and
 * lets "?" take one whole character. It checks that a wildcard spec becomes a sorted list of
 * regular files, cut to a range of positions. It checks that "@" list files are read in their own
 * order, with blanks and comment lines dropped and missing names reported. It also covers page
 * numbers, taken from a counter that skips listed pages or from the digits in a file name.
 */
#include "engine/input_file_list.h"
#include "engine/page_numbers.h"
#include "engine/wildcard.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace engine;
using testsupport::TempDir;

namespace {

// Drains the list by calling Next until it returns false, as a consumer would, so each
// InputFileList here is walked only once.
std::vector<std::string> Paths(InputFileList& list) {
    std::vector<std::string> out;
    std::string path;
    while (list.Next(path)) out.push_back(path);
    return out;
}

void Touch(const std::string& path) {
    testsupport::WriteFile(path, "x");
}

} // namespace

// The case "p\xc3\xa9.frf" has two escaped bytes after "p" that match a single "?", while
// "p12.frf" has two characters and does not; "a*b*c" must try later "b"s before giving up.
TEST(Wildcard, MatchesWithoutCaseAndByCharacter) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.frf", "page1.FRF", true}, {"*.frf", "page1.frf.bak", false}, {"p?.frf", "p1.frf", true},
        {"p?.frf", "p12.frf", false}, {"p?.frf", "p\xc3\xa9.frf", true}, {"*", "", true},
        {"a*b*c", "aXbYbZc", true},   {"a*b*c", "aXbYbZ", false},        {"*1*", "0001", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(InputFileList, WildcardIsSortedWithoutCaseAndCutToTheRange) {
    TempDir dir;
    for (int i = 10; i >= 1; --i)
        Touch(dir / ("p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".frf"));
    // Ignoring case, "p05.frf" and "P05b.FRF" differ first at '.' against 'b', and '.' is lower,
    // so P05b lands at index 5 right after p05.
    Touch(dir / "P05b.FRF");
    // A folder whose name matches *.frf and a .txt file are both left out, so 10 + 1 = 11 names
    // remain.
    std::filesystem::create_directory(dir / "folder.frf");
    Touch(dir / "notes.txt");
    std::string spec = (dir.Path() / "*.frf").string();

    InputFileList all(spec, 0, 0);
    ASSERT_TRUE(all.Ok());
    auto paths = Paths(all);
    ASSERT_EQ(paths.size(), 11u);
    EXPECT_EQ(paths[4], dir / "p05.frf");
    EXPECT_EQ(paths[5], dir / "P05b.FRF");

    // The range counts positions in the sorted list: the 3rd to 5th of p01, p02, p03, p04, p05,
    // P05b… are p03 to p05, and P05b stays out.
    InputFileList range(spec, 3, 5);
    EXPECT_EQ(Paths(range), (std::vector<std::string>{dir / "p03.frf", dir / "p04.frf", dir / "p05.frf"}));
    // A start of 20 lies past the 11 entries and is held to the last one, p10.
    InputFileList beyond(spec, 20, 0);
    EXPECT_EQ(Paths(beyond), (std::vector<std::string>{dir / "p10.frf"}));
    InputFileList none((dir.Path() / "*.xyz").string(), 0, 0);
    EXPECT_EQ(none.Count(), 0);
}

TEST(InputFileList, NamesEqualWithoutCaseKeepTheirByteOrder) {
    TempDir dir;
    // "A" and "a" tie when case is ignored, so byte order decides ('A' before 'a'); "a1" follows
    // "a." because '.' sorts below '1'.
    for (const char* name : {"b.frf", "a.frf", "B.frf", "A.frf", "a1.frf"}) Touch(dir / name);
    InputFileList all((dir.Path() / "*.frf").string(), 0, 0);
    EXPECT_EQ(Paths(all), (std::vector<std::string>{dir / "A.frf", dir / "a.frf", dir / "a1.frf",
                                                    dir / "B.frf", dir / "b.frf"}));
}

TEST(InputFileList, ListFileKeepsItsOrderAndReportsMissingFiles) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    Touch(dir / "b.frf");
    Touch(dir / "sub/a.frf");
    Touch(dir / "c d.frf");
    // This list checks several rules. Blanks, tabs and CR around a name are trimmed, and lines
    // starting with ';' or '#' and empty lines are skipped. A relative name resolves against the
    // list file's folder, while an absolute one is kept. A name with a space stays whole, and a
    // last line without a newline still counts.
    testsupport::WriteFile(dir / "list.txt",
                           "  b.frf \t\r\n; comment\n# other\n\n" + (dir / "sub/a.frf") + "\nc d.frf");
    InputFileList list("@" + (dir / "list.txt"), 0, 0);
    EXPECT_TRUE(list.Ok());
    EXPECT_EQ(Paths(list), (std::vector<std::string>{dir / "b.frf", dir / "sub/a.frf", dir / "c d.frf"}));

    testsupport::WriteFile(dir / "broken.txt", "b.frf\nmissing.frf\nc d.frf\n");
    testing::internal::CaptureStderr();
    InputFileList broken("@" + (dir / "broken.txt"), 0, 0);
    // A missing name is reported on stderr with a leading newline, and the list is marked
    // unusable.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n *** Missing file \"" + (dir / "missing.frf") + "\"");
    EXPECT_FALSE(broken.Ok());
    // A list file that does not exist also leaves the list not Ok.
    EXPECT_FALSE(InputFileList("@" + (dir / "nolist.txt"), 0, 0).Ok());
}

// A list line may be 64 KiB long; a longer one makes the list unusable at once,
// without being read further or taken for a file name.
TEST(InputFileList, ListLinesLongerThan64KiBRefuseTheList) {
    TempDir dir;
    Touch(dir / "b.frf");
    // Exactly 64 KiB of blanks is still allowed: the line trims to nothing and is skipped.
    const std::string blanks(64 * 1024, ' ');
    testsupport::WriteFile(dir / "blank.txt", blanks + "\nb.frf\n");
    InputFileList blank("@" + (dir / "blank.txt"), 0, 0);
    EXPECT_TRUE(blank.Ok());
    EXPECT_EQ(Paths(blank), (std::vector<std::string>{dir / "b.frf"}));

    // Here the second line is 64 KiB plus one character, which refuses the whole list with no
    // message at all.
    testsupport::WriteFile(dir / "long.txt", "b.frf\n" + blanks + "x\nb.frf\n");
    testing::internal::CaptureStderr();
    InputFileList tooLong("@" + (dir / "long.txt"), 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(tooLong.Ok());
}

TEST(PageNumbers, SequentialSkipsListedPagesAndNamesGiveTheirDigits) {
    const uint16_t skip[] = {6, 7};
    int counter = 4;
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        // Counter 4 with skip list {6, 7} steps to 5, then over 6 and 7 to 8, then to 9.
        NextPageNumber(counter, 2, skip);
        pages.push_back(counter);
    }
    EXPECT_EQ(pages, (std::vector<int>{5, 8, 9}));
    counter = INT_MAX;
    NextPageNumber(counter, 0, nullptr);
    EXPECT_LT(counter, 0);

    // A name's digits give its page number; no digits or only zeros give 1, and fifteen nines are
    // held to 999999999.
    EXPECT_EQ(PageNumberFromName("proj/scan0042.frf"), 42);
    EXPECT_EQ(PageNumberFromName("proj/cover.frf"), 1);
    EXPECT_EQ(PageNumberFromName("proj/p000.frf"), 1);
    EXPECT_EQ(PageNumberFromName("proj/12"), 12);
    EXPECT_EQ(PageNumberFromName("p99999999999999.frf"), 999999999);
}
