// hOCR and ALTO files among quillet's inputs: read by content whatever their
// names, several pages of one file numbered on, failures named with file and
// line while the other files are converted, memory bounded on a huge page.
#include "tests/console/quillet_fixture.h"
#include "tests/support/memory_use.h"

#include <fstream>

using namespace consoletest;
using testsupport::CommandOptions;
using testsupport::WriteFile;

namespace {

// Builds one hOCR document with one ocr_page div per word, each page holding a single line with a
// single word in fixed boxes. For example, {"two", "three"} gives a file of two pages. When an
// image name is given, it opens the page's title as image "...", ahead of the bbox, so that -pn1
// and -pn2 can report it. An empty list of words gives a document with no page.
std::string HocrPages(const std::vector<std::string>& words, const std::string& image = "") {
    std::string out = "<?xml version='1.0' encoding='UTF-8'?>\n<html><body>\n";
    for (const std::string& word : words)
        out += "<div class='ocr_page' title='" + (image.empty() ? "" : "image \"" + image + "\"; ") +
               "bbox 0 0 1000 1000'><span class='ocr_line' title='bbox 10 10 200 40'><span class='ocrx_word' "
               "title='bbox 10 10 200 40'>" +
               word + "</span></span></div>\n";
    return out + "</body></html>\n";
}

// One ALTO v2 page with a single String whose CONTENT is the word. The image name goes into
// sourceImageInformation/fileName, which is left empty when no image is given. The word and the
// image name are inserted as they stand.
std::string AltoPage(const std::string& word, const std::string& image = "") {
    return "<alto xmlns='http://www.loc.gov/standards/alto/ns-v2#'><Description><MeasurementUnit>pixel"
           "</MeasurementUnit><sourceImageInformation><fileName>" +
           image +
           "</fileName></sourceImageInformation></Description><Layout><Page WIDTH='1000' HEIGHT='1000'>"
           "<PrintSpace><TextBlock><TextLine><String CONTENT='" +
           word +
           "' HPOS='10' VPOS='10' WIDTH='190' HEIGHT='30'/></TextLine></TextBlock></PrintSpace>"
           "</Page></Layout></alto>";
}

// Collects, in order, the first quoted text after each "(word " in a script, up to the next quote
// character. Searching again from at + 1 finds the next entry rather than the same one.
std::vector<std::string> QuotedWords(const std::string& script) {
    std::vector<std::string> out;
    for (std::size_t at = script.find("(word "); at != std::string::npos;
         at = script.find("(word ", at + 1)) {
        const std::size_t open = script.find('"', at);
        out.push_back(script.substr(open + 1, script.find('"', open + 1) - open - 1));
    }
    return out;
}

// The script is expected to number pages on from 5 in the order p1.frf, p2.html, p3.frf: the one
// page of p1 is 5, the two hOCR pages are 6 and 7, and the ALTO page is 8.
TEST_F(QuilletTest, MarkupFilesTakeTheirPlaceAmongWorkFiles) {
    Page("p1.frf", 15, u"frf");
    WriteFile(dir / "p2.html", HocrPages({"two", "three"}));
    // An ALTO file named like a work file: the content decides.
    WriteFile(dir / "p3.frf", AltoPage("four"));
    const auto run = Quillet({"-p", "5", "p*"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(SelectedPages(run.out), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(QuotedWords(run.out), (std::vector<std::string>{"frf", "two", "three", "four"}));

    // Page numbers from names: a file's further pages follow its own number.
    const auto named = Quillet({"-g", "p2.html"});
    // -g takes 2 from the digits of "p2.html", and the file's second page follows as 3.
    EXPECT_EQ(SelectedPages(named.out), (std::vector<int>{2, 3}));
}

// The break in b.hocr is the </spam> on the file's fourth line, so the message gives that line.
// b's page is still selected, as page 2, but carries no words. The script still ends with save.
TEST_F(QuilletTest, AMarkupFileThatFailsIsNamedAndTheOthersAreConverted) {
    WriteFile(dir / "a.hocr", HocrPages({"before"}));
    WriteFile(dir / "b.hocr",
              "<?xml version='1.0'?>\n<html><body>\n<div class='ocr_page' title='bbox 0 0 9 9'>\n"
              "<span class='ocrx_word'>x</spam></div></body></html>");
    WriteFile(dir / "c.xml", AltoPage("after"));
    WriteFile(dir / "list.lst", "a.hocr\nb.hocr\nc.xml\n");
    const std::string message = "\nb.hocr: line 4: Opening and ending tag mismatch: span line 4 and spam";

    const auto run = Quillet({"-p", "1", "@list.lst"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(SelectedPages(run.out), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(QuotedWords(run.out), (std::vector<std::string>{"before", "after"}));
    EXPECT_NE(run.out.find("\n\nsave\n"), std::string::npos);

    const auto ignoring = Quillet({"-i", "-p", "1", "@list.lst"});
    // -i silences the message, but the run still fails with result 2.
    EXPECT_EQ(ignoring.exitCode, 2);
    EXPECT_EQ(ignoring.err, "");

    const auto test = Quillet({"-t", "@list.lst"});
    EXPECT_EQ(test.exitCode, 2);
    // In test mode the message goes to standard output, between b's heading and c's.
    EXPECT_EQ(test.out, "\n** File \"a.hocr\"...\n*** OK! ***\n** File \"b.hocr\"..." + message +
                            "\n** File \"c.xml\"...\n*** OK! ***");
    const auto quiet = Quillet({"-t", "-q", "@list.lst"});
    // -q keeps only the failing file's heading and its message.
    EXPECT_EQ(quiet.out, "\n** File \"b.hocr\"..." + message);

    // A markup file without any page is not a page.
    WriteFile(dir / "empty.html", "<html><body><p>nothing recognised</p></body></html>");
    const auto empty = Quillet({"-p", "1", "empty.html"});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.err, "\nempty.html: holds no page (ocr_page)");
}

// The hOCR image name belongs to every page of its file, so it is printed once for each of the two
// pages. -pn2 cuts the name after the last backslash or slash.
TEST_F(QuilletTest, ImageNamesComeFromMarkupFilesToo) {
    WriteFile(dir / "a.hocr", HocrPages({"one", "two"}, "C:\\scans\\0001.tif"));
    WriteFile(dir / "b.xml", AltoPage("three", "/home/me/scans/0003.png"));
    WriteFile(dir / "list", "a.hocr\nb.xml\n");
    const auto paths = Quillet({"-pn1", "-p", "1", "@list"});
    EXPECT_EQ(paths.out, "C:\\scans\\0001.tif\nC:\\scans\\0001.tif\n/home/me/scans/0003.png\n");
    const auto names = Quillet({"-pn2", "-p", "1", "@list"});
    EXPECT_EQ(names.out, "0001.tif\n0001.tif\n0003.png\n");
}

// Sanitizer builds keep freed memory in quarantine and run far slower: there the
// page is smaller and its memory is not measured.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
// A compiler that has neither GCC's macro nor __has_feature is taken as a build without a
// sanitizer.
constexpr bool kSanitized = false;
#endif

// Despite its name, `lines` counts bytes, not lines: the loop writes whole lines until at least
// that many bytes are out, so the file holds about 40 MB of two-word lines plus one 20 MB word,
// about 60 MB in all.
TEST_F(QuilletTest, AHugePageIsConvertedInBoundedMemory) {
    // One page, one paragraph of 60 MB, with one word of 20 MB in it.
    const std::size_t lines = kSanitized ? 4'000'000 : 40'000'000, word = kSanitized ? 2'000'000 : 20'000'000;
    {
        // The inner block closes the stream, so the file is complete on disk before quillet reads
        // it.
        std::ofstream out(dir / "huge.hocr", std::ios::binary);
        out << "<?xml version='1.0'?><html><body><div class='ocr_page' title='bbox 0 0 2000 3000'>"
               "<p class='ocr_par' title='bbox 10 10 1990 2990'>";
        const std::string line =
            "<span class='ocr_line' title='bbox 10 10 1990 50'>" +
            std::string("<span class='ocrx_word' title='bbox 10 10 90 50'>word</span> ") +
            "<span class='ocrx_word' title='bbox 100 10 190 50'>next</span></span>\n";
        for (std::size_t written = 0; written < lines; written += line.size()) out << line;
        out << "<span class='ocr_line'><span class='ocrx_word'>" << std::string(word, 'x')
            << "</span></span></p></div></body></html>\n";
    }
    CommandOptions options;
    options.workingDir = dir.Path().string();
    // The script goes to /dev/null rather than into the captured output. The long timeout is there
    // only to catch a hang.
    options.stdoutPath = "/dev/null";
    options.timeoutSeconds = 120;
    const auto run = testsupport::RunCommand({kQuillet, "-p", "1", "huge.hocr"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (!kSanitized) {
        // A limit of 48 * 1024 KB, that is 48 MB, stays below the roughly 60 MB file, so quillet
        // passes only if it never holds the whole page at once.
        EXPECT_LT(testsupport::PeakChildResidentKilobytes(), 48 * 1024);
    }
}

} // namespace
