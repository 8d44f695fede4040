// The desktop program's project folders: work files, or else hOCR or ALTO pages,
// picked by ProjectJob and converted by the driver as the modes run it.
#include "engine/conversion_job.h"
#include "engine/driver.h"
#include "engine/project_pattern.h"
#include "tests/support/frf_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Builds a one-page hOCR document with a single line holding a single word; the word is pasted in
// unescaped, so callers pass plain letters.
std::string HocrPage(const std::string& word) {
    return "<?xml version='1.0'?><html><body><div class='ocr_page' title='bbox 0 0 500 500'>"
           "<span class='ocr_line' title='bbox 10 10 100 30'><span class='ocrx_word' title='bbox 10 10 100 "
           "30'>" +
           word + "</span></span></div></body></html>";
}

// Work files win over hOCR and hOCR over ALTO: each added kind changes the answer only when no
// higher kind is present.
TEST(ProjectPagePattern, WorkFilesFirstThenHocrThenAlto) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(ProjectPagePattern(folder), "*.frf"); // empty: the usual message follows
    // An upper-case .XML name is still found, and the pattern comes back in lower case.
    WriteFile(dir / "page0001.XML", "<alto/>");
    EXPECT_EQ(ProjectPagePattern(folder), "*.xml");
    WriteFile(dir / "page0001.hocr", HocrPage("one"));
    // A trailing slash on the folder gives the same answer.
    EXPECT_EQ(ProjectPagePattern(folder + "/"), "*.hocr");
    testsupport::FrfPageSpec page;
    testsupport::BuildFrf(page).Save(dir / "page0001.frf");
    EXPECT_EQ(ProjectPagePattern(folder), "*.frf");
}

TEST(ProjectPagePattern, AFolderOfTesseractPagesConvertsAsTheModesRunIt) {
    TempDir dir;
    for (int i = 1; i <= 3; ++i) {
        WriteFile(dir / ("page000" + std::to_string(i) + ".hocr"), HocrPage("w" + std::to_string(i)));
        // The ALTO pages sit beside the hOCR ones but hold nothing a reader could use, so the run
        // passes only if they are passed over.
        WriteFile(dir / ("page000" + std::to_string(i) + ".xml"), "<alto>not read</alto>");
    }
    const std::string output = dir / "book.djvu.txt";
    ConversionJob job = ProjectJob(dir.Path().string());
    // Page numbering starts at 4, so the three files become pages 4, 5 and 6 of the script.
    job.firstPage = 4;
    job.outputPath = output;
    EXPECT_EQ(job.inputSpec, dir.Path().string() + "/*.hocr");
    std::string problem;
    ASSERT_TRUE(CheckConversionJob(job, problem)) << problem;
    StreamSink sink(stderr);
    EXPECT_EQ(RunConversion(job, sink), kConversionOk);
    const std::string script = testsupport::ReadFile(output);
    // Each select and each word must appear; their order is not checked.
    for (const char* part : {"select 4\n", "\"w1\"", "select 5\n", "\"w2\"", "select 6\n", "\"w3\""})
        EXPECT_NE(script.find(part), std::string::npos) << part;
}

} // namespace
