/*
 * Checks quillet's classic command line through the fixture: each test builds work files in its
 * temporary folder, runs quillet there, and compares the result code, standard error and standard
 * output, either exactly or by their pieces. Result 1 stands for command lines or inputs that give
 * nothing to convert, 2 for files that fail to convert, 4 is not used here, and 0 means success.
 * Scripts are read back through SelectedPages and the quoted file names. Test mode, image names
 * and picture dumps take the place of the script on standard output.
 */
#include "tests/console/quillet_fixture.h"

using namespace consoletest;
using testsupport::ReadFile;

namespace {

// The usage text is compared in full. It has no final line end, and its Usage line names the
// program Quillet.
const std::string kUsage = "\nQuillet to produce OCR-ed DjVu files, version 1.14 r4 beta\n"
                           "Copyright (c) 2026 the Lintava developers; free software, no warranty.\n"
                           "\nThis program extract OCR information from work files\n"
                           "of FineReader v. 7.x/9.x and produce output file, compatible\n"
                           "with utility DJVUSED.EXE.\n"
                           "Output text is printed on standard output (stdout)\n"
                           "\n"
                           "Usage:  Quillet [options] <FRF file> [options]\n"
                           "Options are:\n"
                           "  -p <n>           -- page number in DjVu file\n"
                           "  -g               -- auto generate page number, from digits in FRF file name\n"
                           "  -h               -- normal hyphenation between lines\n"
                           "  -i               -- ignore unrecognized pages\n"
                           "  -r               -- switch OCR format to \"line mode\" \n"
                           "  -t               -- test if format is recognized\n"
                           "  -q               -- on test \"-t\", suppress all messages except errors\n"
                           "  -pn1             -- print corresponding fullpath TIFF file name\n"
                           "  -pn2             -- print corresponding pure TIFF file name\n"
                           "  -pic             -- dump picture info to stdout\n"
                           "  -picf <file>     -- dump picture info to <file>\n"
                           "<FRF file>         -- file name or wildcard. If begin with '@',\n"
                           "                       this is file with file names list";

} // namespace

// Every case prints the usage text and exits with 1; only the standard error text tells the cases
// apart. A lone quote counts as no name at all. Unknown single-dash options such as -X are passed
// over, so the complaint is about the page number. An option left without its value, and a bare
// "-", give no message.
TEST_F(QuilletTest, UnusableCommandLinesPrintUsageAndExit1) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "\n**** file name/list not specified ***"},
        {{"-g", "\""}, "\n**** file name/list not specified ***"},
        {{"a.frf", "b.frf"}, ""},
        {{"a.frf"}, "\n**** page number not specified ***"},
        {{"-X", "-z", "a.frf"}, "\n**** page number not specified ***"},
        {{"-g", "a.frf", "-picf"}, ""},
        {{"a.frf", "-p"}, ""},
        {{"a.frf", "-"}, ""},
    };
    for (const auto& c : cases) {
        auto r = Quillet(c.args);
        EXPECT_EQ(r.exitCode, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(r.out, kUsage);
        EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
    }
}

TEST_F(QuilletTest, WildcardPagesAreNumberedFromTheFirstPage) {
    for (const char* name : {"p3.frf", "P1.frf", "p2.frf"}) Page(name);
    // Three spellings of one command: -p5 joined, a quoted upper-case wildcard, and "-" and "p5"
    // given as separate words. In each, P1.frf must come before p2.frf, so the case of a name does
    // not decide the order.
    for (auto args : {std::vector<std::string>{"-p", "5", "*.frf"}, {"-p5", "\"*.FRF\""}, {"*", "-", "p5"}}) {
        auto r = Quillet(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(SelectedPages(r.out), (std::vector<int>{5, 6, 7})) << testing::PrintToString(args);
        EXPECT_LT(r.out.find("\"P1.frf\""), r.out.find("\"p2.frf\""));
        // A script ends with the last page's closing parenthesis, a line holding ".", and then
        // save.
        EXPECT_TRUE(r.out.ends_with("\n)\n\n.\n\n\nsave\n"));
    }
}

TEST_F(QuilletTest, PageNumbersFromNamesAndOptionsThatShapeTheScript) {
    Page("scan0042.frf", 27, u"inter\u00AC");
    Page("cover.frf", 10, u"national to be");
    auto r = Quillet({"-g", "*.frf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // cover.frf has no digits and gets page 1; scan0042.frf gets 42.
    EXPECT_EQ(SelectedPages(r.out), (std::vector<int>{1, 42}));

    // -h keeps the hyphen, -r writes whole lines.
    r = Quillet({"-g", "-h", "-r", "scan0042.frf"});
    // The word ends in U+00AC. With -h it is written as "inter-", and with -r no "(word" entry
    // appears.
    EXPECT_NE(r.out.find(" \"inter-\")"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(word"), std::string::npos);

    // Page 0 passes the check, but the run stops at the first file.
    r = Quillet({"-p", "0", "*.frf"});
    EXPECT_EQ(r.exitCode, 2);
    // The check accepts 0, but the first file then stops the run with result 2 and the same
    // message the check gives.
    EXPECT_EQ(r.err, "\n**** page number not specified ***");
}

TEST_F(QuilletTest, TestModeReportsEachFileOnStandardOutput) {
    Page("a.frf", 6);
    BrokenPage("b.frf");
    Page("c.frf", 27);
    // Test mode writes nothing to standard error and selects no page. The broken file gets two
    // reports, its block's and its text frame's.
    auto r = Quillet({"-t", "*"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with(
        "\n** File \"a.frf\"...\n*** OK! ***\n** File \"b.frf\"...\nUnexpected End-Of-File"))
        << r.out;
    EXPECT_NE(r.out.find("\nText Frame: Unexpected End-Of-File (0::"), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("\n** File \"c.frf\"...\n*** OK! ***")) << r.out;
    EXPECT_EQ(r.out.find("select"), std::string::npos);

    // Quiet: only the broken file, introduced by its name.
    r = Quillet({"-t", "-q", "*.frf"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out.find("a.frf"), std::string::npos);
    EXPECT_NE(r.out.find("\n** File \"b.frf\"...\nText Frame: Unexpected End-Of-File (0::"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("OK!"), std::string::npos);

    std::remove((dir / "b.frf").c_str());
    // Once the broken file is gone, quiet test mode prints nothing and returns 0.
    r = Quillet({"-t", "-q", "*.frf"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(QuilletTest, BrokenAndMissingFilesFailTheRun) {
    Page("a.frf");
    BrokenPage("b.frf");
    Page("c.frf");
    auto r = Quillet({"-p", "1", "*.frf"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("\nText Frame: Unexpected End-Of-File (0::"), std::string::npos) << r.err;
    EXPECT_EQ(SelectedPages(r.out), (std::vector<int>{1, 2, 3}));

    // -i: nothing is said, the broken page is closed, the run still fails.
    r = Quillet({"-i", "-p", "1", "*.frf"});
    // With -i the broken page still closes and c.frf is still converted, but the result stays 2.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\"c.frf\""), std::string::npos);

    // A file that cannot be opened was not converted either.
    r = Quillet({"-p", "1", "missing.frf"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "\nCan't open file \"missing.frf\" ");
}

TEST_F(QuilletTest, InputThatGivesNoFilesDoesNotStart) {
    auto r = Quillet({"-p", "1", "*.xyz"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "\nNo files specified in list \"*.xyz\" ");
    EXPECT_EQ(r.out, "");

    Page("a.frf");
    Page("c.frf");
    testsupport::WriteFile(dir / "pages.lst", "a.frf\nb.frf\nc.frf\n");
    // A list entry that is missing stops the run with result 1 before anything is written to
    // standard output.
    r = Quillet({"-p", "1", "@pages.lst"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "\n *** Missing file \"b.frf\"\nError processing file name \"@pages.lst\" ");
    EXPECT_EQ(r.out, "");

    // The line that begins with ';' is skipped, and the order comes from the list, not from the
    // names.
    testsupport::WriteFile(dir / "pages.lst", "c.frf\n; a comment\na.frf\n");
    r = Quillet({"-p", "1", "@pages.lst"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(r.out.find("\"c.frf\""), r.out.find("\"a.frf\""));
}

TEST_F(QuilletTest, ImageNamesAndPictureDumpsReplaceTheScript) {
    for (int version : {10, 27}) {
        testsupport::FrfPageSpec page = testsupport::SampleFrfPage(version);
        page.imagePath = u"C:\\Scans\\Book One\\page0007.tif";
        testsupport::BuildFrf(page).Save(dir / ("v" + std::to_string(version) + ".frf"));
    }
    // Both versions carry the same image path; -pn1 prints it whole and -pn2 prints its last part,
    // once per file.
    auto r = Quillet({"-pn1", "-g", "*.frf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "C:\\Scans\\Book One\\page0007.tif\nC:\\Scans\\Book One\\page0007.tif\n");
    r = Quillet({"-g", "-pn2", "*.frf"});
    EXPECT_EQ(r.out, "page0007.tif\npage0007.tif\n");

    r = Quillet({"-pic", "-g", "*.frf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "\nPicture Frame v.10\nPicture Frame v.15: items = 1, file = \"v27.frf\"\n    10 20 300 400");

    r = Quillet({"-g", "*.frf", "-picf", "dump.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // With -picf the dump goes to the file, identical to what -pic prints, and standard output
    // stays empty.
    EXPECT_EQ(ReadFile(dir / "dump.txt"),
              "\nPicture Frame v.10\nPicture Frame v.15: items = 1, file = \"v27.frf\"\n    10 20 300 400");

    r = Quillet({"-g", "*.frf", "-picf", "no/such/folder/dump.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "\nError create picture dump file");
}

TEST_F(QuilletTest, Version27ImageNameComesBeforeTheFailureOfACutThirdName) {
    testsupport::FrfPageSpec page = testsupport::SampleFrfPage(27);
    // The cut is counted from the lengths of the first two names, 7 and 21 UTF-16 units at two
    // bytes each, so the image name survives whole and the cut falls after it.
    page.names = std::vector<std::u16string>{u"Project", u"C:\\Scans\\page0007.tif", u"Page 7"};
    const testsupport::FrfFile file = testsupport::BuildFrf(page);
    testsupport::WriteFile(dir / "cut.frf",
                           file.TruncatedAt("header.names", 1 + 1 + 2 * 7 + 1 + 2 * 21 + 1 + 4));
    // Both streams into one pipe, to see their order.
    auto r = testsupport::RunCommand({"/bin/sh", "-c", "exec \"$0\" -pn1 -p 1 cut.frf 2>&1", kQuillet}, {},
                                     dir.Path().string());
    EXPECT_EQ(r.exitCode, 2);
    // The first line out is the image path, so it was printed before the failure was reported.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "C:\\Scans\\page0007.tif\n");
    EXPECT_NE(r.out.find("\nUnexpected End-Of-File (5) offset="), std::string::npos) << r.out;
}

// The block's report and the frame's report name one offset, the one the desktop
// program names for the same file: reading the bytes for the dump moves nothing.
TEST_F(QuilletTest, DamagedBlockReportsTheFailingOffsetTwice) {
    const testsupport::FrfFile file = testsupport::BuildFrf(testsupport::SampleFrfPage(15));
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t offset;
        std::string block, frame;
    } cases[] = {
        {"bad block start", file.PatchedAt("frame1.block1.begin", 0, 5), file.At("frame1.block1.begin"),
         "\nInvalid FRF format (1:1:191)", "\nText Frame: Invalid FRF format (0::103)"},
        {"cut in a text", file.TruncatedAt("frame1.block2.text", 3), file.At("frame1.block2.text") + 1,
         "\nUnexpected End-Of-File (1:2:202)", "\nText Frame: Unexpected End-Of-File (0::103)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(dir / "damaged.frf", c.bytes);
        auto r = Quillet({"-p", "1", "damaged.frf"});
        char offset[16];
        // The offset is printed as eight upper-case hexadecimal digits; for example, 0x1A2 gives
        // "000001A2".
        std::snprintf(offset, sizeof offset, "%08zX", c.offset);
        EXPECT_EQ(r.exitCode, 2);
        // The block's report comes first and the frame's follows it, each ending with the same
        // offset.
        EXPECT_EQ(r.err, c.block + " offset=" + offset + c.frame + " offset=" + offset);
    }
}
