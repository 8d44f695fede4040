// quillet's hOCR and ALTO outputs: read back by quillet they give the script of
// the work files byte for byte (every text level, hyphen joining on and off),
// the ALTO is valid, names are escaped, and an output that cannot be made stops
// the run before anything is written.
#include "tests/console/quillet_fixture.h"

#include <gmock/gmock.h>

using namespace consoletest;
using ::testing::HasSubstr;
using testsupport::ReadFile;
using testsupport::RunCommand;

namespace {

const std::string kProject = std::string(SAMPLES_DIR) + "/project/page*";
const std::string kAltoSubset = std::string(TESTS_DIR) + "/schemas/alto-v4-subset.xsd";

TEST_F(QuilletTest, WorkFilesThroughHocrOrAltoGiveTheSameScript) {
    // The sample project: four versions, English and Russian, words hyphenated
    // over two and three lines, a table.
    struct Mode {
        const char* what;
        std::vector<std::string> options;
    };
    const Mode modes[] = {{"word level", {}}, {"line level", {"-r"}}, {"without joining", {"-h"}}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.what);
        std::vector<std::string> args = mode.options;
        args.insert(args.end(), {"-p", "1", "--hocr", "book.hocr", "--alto", "book.xml", kProject});
        const auto direct = Quillet(args);
        ASSERT_EQ(direct.exitCode, 0) << direct.err;
        // Writing them beside the script changes nothing in it.
        std::vector<std::string> plain = mode.options;
        plain.insert(plain.end(), {"-p", "1", kProject});
        EXPECT_EQ(Quillet(plain).out, direct.out);

        for (const char* copy : {"book.hocr", "book.xml"}) {
            SCOPED_TRACE(copy);
            std::vector<std::string> back = mode.options;
            back.insert(back.end(), {"-p", "1", copy});
            const auto read = Quillet(back);
            EXPECT_EQ(read.exitCode, 0) << read.err;
            EXPECT_EQ(read.out, direct.out);
        }
    }
    // Character level cannot come back: the formats carry word boxes, which the
    // reader shares out among the characters; the words and lines still match.
    const std::string alto = ReadFile(dir / "book.xml");
    EXPECT_THAT(alto, HasSubstr("CONTENT=\"inter\" SUBS_TYPE=\"HypPart1\" SUBS_CONTENT=\"international\"/>"
                                "<HYP CONTENT=\"-\"/>"));
    EXPECT_THAT(alto,
                HasSubstr("CONTENT=\"cali\" SUBS_TYPE=\"HypPart1\" SUBS_CONTENT=\"supercalifragilistic\""));
    EXPECT_THAT(alto, HasSubstr("CONTENT=\"fragilistic\" SUBS_TYPE=\"HypPart2\" "
                                "SUBS_CONTENT=\"supercalifragilistic\"/><SP/>"));
}

TEST_F(QuilletTest, AltoOutputValidatesAndHocrIsShapedAsTesseractWritesIt) {
    const auto run = Quillet({"-p", "1", "--hocr", "book.hocr", "--alto", "book.xml", kProject});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Not the official schema (none is packaged for Debian): a strict subset of
    // ALTO v4 written from its definition.
    const auto valid = RunCommand({"xmllint", "--noout", "--schema", kAltoSubset, dir / "book.xml"});
    EXPECT_EQ(valid.exitCode, 0) << valid.err;
    const auto wellFormed = RunCommand({"xmllint", "--noout", dir / "book.hocr"});
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.err;

    const std::string hocr = ReadFile(dir / "book.hocr");
    for (const char* part :
         {"<meta name='ocr-system' content='quillet 1.14' />",
          "<meta name='ocr-capabilities' content='ocr_page ocr_carea ocr_par ocr_line ocrx_word'/>",
          "<div class='ocr_page' id='page_1' title='image \"C:\\Scans\\Guide\\page0001.tif\"; "
          "bbox 0 0 1240 1754; ppageno 0'>",
          "<span class='ocrx_word' id='word_1_1' title='bbox 100 120 116 142'>A</span>",
          "title='bbox 838 480 947 502'>inter\u00AD</span>", "ppageno 3'>"})
        EXPECT_THAT(hocr, HasSubstr(part));
}

TEST_F(QuilletTest, ImageNamesAndTextAreEscapedInBothOutputs) {
    testsupport::FrfPageSpec page;
    page.imagePath = u"C:\\Scans\\a&b <'x'>.tif";
    page.frames.push_back(testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({u"Tom & <Jerry> \"'"})}});
    testsupport::BuildFrf(page).Save(dir / "page0001.frf");
    const auto run = Quillet({"-p", "1", "--hocr", "p.hocr", "--alto", "p.xml", "page0001.frf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* copy : {"p.hocr", "p.xml"}) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(Quillet({"-pn1", "-p", "1", copy}).out, "C:\\Scans\\a&b <'x'>.tif\n");
        EXPECT_EQ(Quillet({"-p", "1", copy}).out, run.out);
    }
}

TEST_F(QuilletTest, AnOutputThatCannotBeMadeStopsTheRun) {
    Page("page0001.frf");
    const auto run = Quillet({"-p", "1", "--alto", "missing/book.xml", "page0001.frf"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "\nmissing/book.xml: cannot be created: No such file or directory");
    EXPECT_EQ(run.out, "");
    // The option needs its value.
    const auto usage = Quillet({"-p", "1", "page0001.frf", "--hocr"});
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_THAT(usage.out, HasSubstr("Usage:"));
}

} // namespace
