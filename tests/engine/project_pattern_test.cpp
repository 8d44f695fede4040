// The desktop program's project folders: work files, or else hOCR or ALTO pages,
// picked by SetJobOptions and converted by the driver as the modes run it.
#include "driver.h"
#include "frf_builder.h"
#include "job_options.h"
#include "project_pattern.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

std::string HocrPage(const std::string& word) {
    return "<?xml version='1.0'?><html><body><div class='ocr_page' title='bbox 0 0 500 500'>"
           "<span class='ocr_line' title='bbox 10 10 100 30'><span class='ocrx_word' title='bbox 10 10 100 "
           "30'>" +
           word + "</span></span></div></body></html>";
}

TEST(ProjectPagePattern, WorkFilesFirstThenHocrThenAlto) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(ProjectPagePattern(folder), "*.frf"); // empty: the usual message follows
    WriteFile(dir / "page0001.XML", "<alto/>");
    EXPECT_EQ(ProjectPagePattern(folder), "*.xml");
    WriteFile(dir / "page0001.hocr", HocrPage("one"));
    EXPECT_EQ(ProjectPagePattern(folder + "/"), "*.hocr");
    testsupport::FrfPageSpec page;
    testsupport::BuildFrf(page).Save(dir / "page0001.frf");
    EXPECT_EQ(ProjectPagePattern(folder), "*.frf");
}

TEST(ProjectPagePattern, AFolderOfTesseractPagesConvertsAsTheModesRunIt) {
    TempDir dir;
    for (int i = 1; i <= 3; ++i) {
        WriteFile(dir / ("page000" + std::to_string(i) + ".hocr"), HocrPage("w" + std::to_string(i)));
        WriteFile(dir / ("page000" + std::to_string(i) + ".xml"), "<alto>not read</alto>");
    }
    ResetJobOptions();
    const std::string output = dir / "book.djvu.txt";
    ASSERT_EQ(SetJobOptions(4, 0, 0, 0, dir.Path().string(), output, 0, 0, 1), 1);
    EXPECT_EQ(Job().szInputSpec, dir.Path().string() + "/*.hocr");
    EXPECT_EQ(RunConversion(0, 0, 0, 0, nullptr, 0), kConversionOk);
    const std::string script = testsupport::ReadFile(output);
    for (const char* part : {"select 4\n", "\"w1\"", "select 5\n", "\"w2\"", "select 6\n", "\"w3\""})
        EXPECT_NE(script.find(part), std::string::npos) << part;
    ResetJobOptions();
}

} // namespace
