// Reading hOCR and ALTO files ahead on several threads writes the same script,
// problems and image names, in the same order, as reading each file in place:
// with pages left out, a file that breaks off, a work file among them, a file
// larger than what may wait for the writer, and a run that stops midway.
#include "engine/alto_reader.h"
#include "engine/hocr_reader.h"
#include "engine/markup_read_ahead.h"
#include "engine/ocr_format.h"
#include "engine/script_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Outcome {
    std::string script;
    std::vector<std::string> events; // problems and image names, in order, with their file
    std::vector<int> results;        // per file: 1 read, 0 failed, -1 work file
    bool operator==(const Outcome&) const = default;
};

// Converts the files in order, as the driver does: in place, or read ahead
// with `threads` readers. The run stops once `lastPage` pages are numbered.
Outcome Convert(const std::vector<std::string>& paths, int threads, int lastPage = 1 << 30) {
    Outcome run;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* script = open_memstream(&text, &size);
    {
        OutputRecord output;
        ScriptWriter writer(output, script, false, true, nullptr, "", true, 2);
        std::unique_ptr<MarkupReadAhead> ahead;
        if (threads > 0) ahead = std::make_unique<MarkupReadAhead>(paths, 300, threads);
        int page = 0;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string& path = paths[i];
            const OcrFormat format = ahead ? ahead->Format(i) : OcrFormatOfFile(path);
            if (format == OcrFormat::kWorkFile) {
                run.results.push_back(-1);
                if (ahead) ahead->Done(i);
                continue;
            }
            OcrFileContext context;
            context.writer = &writer;
            context.resolution = 300;
            context.nextPageNumber = [&] { return page < lastPage ? ++page : 0; };
            context.problem = [&](const std::string& what) { run.events.push_back(path + ": " + what); };
            context.imageName = [&](const std::string& name) {
                run.events.push_back(path + " image " + name);
            };
            const bool ok = ahead                        ? ahead->Replay(i, context)
                            : format == OcrFormat::kAlto ? ReadAltoFile(path, context)
                                                         : ReadHocrFile(path, context);
            run.results.push_back(ok ? 1 : 0);
            if (ahead) ahead->Done(i);
            if (context.stopped) break;
        }
        writer.Finish();
    } // the readers stop here, even where the run ended before their files
    std::fclose(script);
    run.script.assign(text, size);
    std::free(text);
    return run;
}

std::string HocrFile(int pages, int wordsPerPage, const std::string& image) {
    std::string out = "<?xml version='1.0' encoding='UTF-8'?>\n<html><body>\n";
    for (int p = 0; p < pages; ++p) {
        out += "<div class='ocr_page' title='image \"" + image + std::to_string(p) +
               ".tif\"; bbox 0 0 2000 3000'>\n<p class='ocr_par'>";
        for (int w = 0; w < wordsPerPage; ++w) {
            if (w % 10 == 0) out += (w > 0 ? "</span>" : "") + std::string("<span class='ocr_line'>");
            const int x = 10 + (w % 10) * 150, y = 10 + (w / 10) * 50;
            out += "<span class='ocrx_word' title='bbox " + std::to_string(x) + " " + std::to_string(y) +
                   " " + std::to_string(x + 140) + " " + std::to_string(y + 40) + "'>w" + std::to_string(p) +
                   "x" + std::to_string(w) + "&#xAD;</span>";
        }
        out += "</span></p></div>\n";
    }
    return out + "</body></html>\n";
}

std::string AltoFile(const std::string& words, const std::string& unit = "pixel") {
    return "<alto xmlns='http://www.loc.gov/standards/alto/ns-v4#'><Description><MeasurementUnit>" + unit +
           "</MeasurementUnit><sourceImageInformation><fileName>a.tif</fileName></sourceImageInformation>"
           "</Description><Layout><Page WIDTH='1000' HEIGHT='1000'><PrintSpace><TextBlock><TextLine>"
           "<String CONTENT='" +
           words +
           "' HPOS='10' VPOS='10' WIDTH='190' HEIGHT='30' SUBS_TYPE='HypPart1'/><HYP/></TextLine>"
           "<TextLine><String CONTENT='end' HPOS='10' VPOS='50' WIDTH='90' HEIGHT='30'/></TextLine>"
           "</TextBlock></PrintSpace></Page></Layout></alto>";
}

class MarkupReadAheadTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    std::vector<std::string> paths;

    void Add(const std::string& name, const std::string& bytes) {
        paths.push_back(dir / name);
        testsupport::WriteFile(paths.back(), bytes);
    }

    void SetUp() override {
        Add("a.hocr", HocrFile(3, 25, "a"));
        Add("b.xml", AltoFile("inter"));
        // A page without a bbox is left out but keeps its number.
        Add("c.hocr", "<html><body><div class='ocr_page' title='image \"c.tif\"'>x</div>"
                      "<div class='ocr_page' title='bbox 0 0 9 9'><span class='ocr_line'>kept</span></div>"
                      "</body></html>");
        Add("d.frf", "not a markup file");
        // Measured in mm10: placed at the given resolution.
        Add("e.xml", AltoFile("tenths", "mm10"));
        // Breaks off inside its second page: the first is written, the second closed.
        Add("f.hocr", HocrFile(2, 30, "f").substr(0, HocrFile(2, 30, "f").size() * 3 / 4));
        // Larger than what may wait for the writer: its reader waits for it.
        Add("g.hocr", HocrFile(300, 400, "g"));
        Add("h.xml", "<alto><Layout><Page WIDTH='5' HEIGHT='5'>&undefined;</Page></Layout></alto>");
        Add("i.hocr", HocrFile(2, 12, "i"));
    }
};

TEST_F(MarkupReadAheadTest, ReadingAheadWritesWhatReadingInPlaceWrites) {
    const Outcome inPlace = Convert(paths, 0);
    ASSERT_EQ(inPlace.results, (std::vector<int>{1, 1, 0, -1, 1, 0, 1, 0, 1}));
    ASSERT_GT(inPlace.script.size(), 4u * 1024 * 1024);
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        const Outcome ahead = Convert(paths, threads);
        EXPECT_EQ(ahead.results, inPlace.results);
        EXPECT_EQ(ahead.events, inPlace.events);
        EXPECT_TRUE(ahead.script == inPlace.script) << "the scripts differ";
    }
}

TEST_F(MarkupReadAheadTest, ARunThatStopsLeavesTheReadersWithoutWaitingForThem) {
    // Page numbers run out inside the large file, and again in the first.
    for (int lastPage : {20, 2}) {
        SCOPED_TRACE(lastPage);
        const Outcome inPlace = Convert(paths, 0, lastPage);
        const Outcome ahead = Convert(paths, 2, lastPage);
        EXPECT_EQ(ahead.results, inPlace.results);
        EXPECT_EQ(ahead.events, inPlace.events);
        EXPECT_TRUE(ahead.script == inPlace.script) << "the scripts differ";
    }
}

} // namespace
