// The hOCR and ALTO readers into the real script writer: the same page in each
// format gives the same script, units are turned into pixels, hyphenated words
// are joined, and hostile files end with a message and a sound script.
#include "engine/alto_reader.h"
#include "engine/hocr_reader.h"
#include "engine/ocr_format.h"
#include "engine/script_writer.h"
#include "tests/support/script_shape.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Collects everything one reader run produces: the script text, each problem and image name passed
// to the callbacks, and the reader's own result.
struct Read {
    std::string script;
    std::vector<std::string> problems;
    std::vector<std::string> images;
    bool ok = false;
};

enum class Kind { kHocr, kAlto };

// Parameters: textLevel is the writer's detail, where the tests use 1 for lines, 2 for words and 3
// for characters; page numbers count from 1; a resolution of 0 means none was given.
Read ReadDocument(Kind kind, const std::string& document, int textLevel = 2, int resolution = 0) {
    Read r;
    char* text = nullptr;
    std::size_t size = 0;
    // Text and size from open_memstream are only valid after a flush or close, so the stream is
    // closed before the script is copied out.
    std::FILE* script = open_memstream(&text, &size);
    {
        OutputRecord output;
        ScriptWriter writer(output, script, false, true, nullptr, "", true, textLevel);
        OcrFileContext context;
        context.writer = &writer;
        int page = 0;
        context.nextPageNumber = [&] { return ++page; };
        context.problem = [&](const std::string& what) { r.problems.push_back(what); };
        context.imageName = [&](const std::string& name) { r.images.push_back(name); };
        context.resolution = resolution;
        // The span only views the document's bytes, so the document must outlive the read.
        const std::span bytes(reinterpret_cast<const uint8_t*>(document.data()), document.size());
        r.ok = kind == Kind::kHocr ? ReadHocrMemory(bytes, context) : ReadAltoMemory(bytes, context);
        writer.Finish();
    }
    std::fclose(script);
    r.script.assign(text, size);
    std::free(text);
    return r;
}

// One page, 1000 x 2000: "Tom & inter-" over "national", the hyphen marked as
// each format marks it.
const std::string kHocrPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN"
    "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title></head><body>
 <div class='ocr_page' id='page_1' title='image "C:\scans\scan 7.tif"; bbox 0 0 1000 2000; ppageno 0'>
  <div class='ocr_carea' title="bbox 100 100 900 300">
   <p class='ocr_par' title="bbox 100 100 900 300">
    <span class='ocr_line' title="bbox 100 100 900 140; baseline 0 -5">
     <span class='ocrx_word' title='bbox 100 100 200 140; x_wconf 90'>Tom</span>
     <span class='ocrx_word' title='bbox 220 100 300 140'>&amp;</span>
     <span class='ocrx_word' title='bbox 320 100 500 140'>inter&#xAD;</span>
    </span>
    <span class='ocr_line' title="bbox 100 160 900 200">
     <span class='ocrx_word' title='bbox 100 160 300 200'><strong>national</strong></span>
    </span>
   </p>
  </div>
 </div>
</body></html>
)";

// The same page in ALTO; coordinates are multiplied by num/den to give the
// file's units.
std::string AltoPage(const std::string& unit = "pixel", int num = 1, int den = 1) {
    // Turns pixels into file units as pixels*num/den; with den > 1 it appends ".0" so fractional
    // syntax is parsed too. For example mm10 with 1/2 turns 1000 into "500.0".
    auto v = [&](int pixels) { return std::to_string(pixels * num / den) + (den > 1 ? ".0" : ""); };
    auto box = [&](int x, int y, int w, int h) {
        return "HPOS=\"" + v(x) + "\" VPOS=\"" + v(y) + "\" WIDTH=\"" + v(w) + "\" HEIGHT=\"" + v(h) + "\"";
    };
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<alto xmlns="http://www.loc.gov/standards/alto/ns-v4#">
 <Description><MeasurementUnit>)" +
           unit + R"(</MeasurementUnit>
  <sourceImageInformation><fileName>C:\scans\scan 7.tif</fileName></sourceImageInformation></Description>
 <Layout><Page ID="p1" WIDTH=")" +
           v(1000) + "\" HEIGHT=\"" + v(2000) + R"(" PHYSICAL_IMG_NR="1">
  <PrintSpace><TextBlock ID="b1" )" +
           box(100, 100, 800, 200) + R"(>
   <TextLine )" +
           box(100, 100, 800, 40) +
           R"(>
    <String CONTENT="Tom" )" +
           box(100, 100, 100, 40) + R"(/><SP/><String CONTENT="&amp;" )" + box(220, 100, 80, 40) +
           R"(/><SP/>
    <String CONTENT="inter" )" +
           box(320, 100, 180, 40) + R"( SUBS_TYPE="HypPart1" SUBS_CONTENT="international"/><HYP CONTENT="-"/>
   </TextLine>
   <TextLine )" +
           box(100, 160, 800, 40) + R"(><String CONTENT="national" )" + box(100, 160, 200, 40) +
           R"( SUBS_TYPE="HypPart2" SUBS_CONTENT="international"/></TextLine>
  </TextBlock></PrintSpace></Page></Layout></alto>
)";
}

// The writer flips y against the page height: Tom's box 100 100 200 140 on a 2000-high page
// becomes 100 1900 200 1860. The first half of a hyphenated word is written as " ", and the whole
// word "international" takes the second line's box.
const std::string kExpectedWords =
    "\n# -------------------------------------\nselect 1\nremove-txt\nset-txt\n"
    "(page 0 0 1000 2000\n"
    " (line 100 1900 900 1860\n"
    "  (word 100 1900 200 1860 \"Tom\")\n"
    "  (word 220 1900 300 1860 \"&\")\n"
    "  (word 320 1900 500 1860 \" \"))\n"
    " (line 100 1840 900 1800\n"
    "  (word 100 1840 300 1800 \"international\"))\n"
    ")\n\n.\n\n\nsave\n";

TEST(OcrMarkupReader, HocrAndAltoOfOnePageGiveTheSameScript) {
    const Read hocr = ReadDocument(Kind::kHocr, kHocrPage);
    EXPECT_TRUE(hocr.ok);
    EXPECT_THAT(hocr.problems, ::testing::IsEmpty());
    EXPECT_EQ(hocr.script, kExpectedWords);
    EXPECT_EQ(hocr.images, std::vector<std::string>{"C:\\scans\\scan 7.tif"});

    const Read alto = ReadDocument(Kind::kAlto, AltoPage());
    EXPECT_TRUE(alto.ok);
    EXPECT_THAT(alto.problems, ::testing::IsEmpty());
    EXPECT_EQ(alto.script, kExpectedWords);
    EXPECT_EQ(alto.images, std::vector<std::string>{"C:\\scans\\scan 7.tif"});
}

TEST(OcrMarkupReader, AltoUnitsBecomePixelsAtTheGivenResolution) {
    struct Case {
        const char* unit;
        int resolution, num, den;
    };
    // Each case should give the same pixels. At 508 dpi, a tenth of a millimetre is 2 pixels, so
    // the file halves them (1/2); at 600 dpi an inch1200 unit is half a pixel, so the file doubles
    // them (2/1); pixel units stay as they are.
    for (const Case& c : {Case{"mm10", 508, 1, 2}, Case{"inch1200", 600, 2, 1}, Case{"pixel", 72, 1, 1}}) {
        SCOPED_TRACE(c.unit);
        const Read r = ReadDocument(Kind::kAlto, AltoPage(c.unit, c.num, c.den), 2, c.resolution);
        EXPECT_THAT(r.problems, ::testing::IsEmpty());
        EXPECT_EQ(r.script, kExpectedWords);
    }
    // Without a resolution the page cannot be placed: it is left out, with a message.
    const Read r = ReadDocument(Kind::kAlto, AltoPage("mm10", 1, 2));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_THAT(r.problems[0], HasSubstr("measured in mm10, and no resolution was given"));
    EXPECT_THAT(r.script, ::testing::Not(HasSubstr("select")));
}

TEST(OcrMarkupReader, LineModeAndCharacterModeWorkFromWordBoxes) {
    // Line mode joins the words of each line; the hyphenated word is joined.
    const Read lines = ReadDocument(Kind::kAlto, AltoPage(), 1);
    // Words join with single spaces, and the hyphen's first half adds its own blank, so "Tom" " "
    // "&" " " " " gives "Tom &  ".
    EXPECT_THAT(lines.script, HasSubstr("(line 100 1900 900 1860 \"Tom &  \")"));
    EXPECT_THAT(lines.script, HasSubstr("(line 100 1840 900 1800 \"international\")"));

    // Character mode: x_bboxes give each character its own box; a word without
    // them shares its box out evenly.
    const std::string page = R"(<html><body><div class="ocr_page" title="bbox 0 0 1000 2000">
        <span class="ocr_line" title="bbox 100 100 400 140">
        <span class="ocrx_word" title="bbox 100 100 200 140; x_bboxes 100 100 140 140 150 110 200 140">ab</span>
        <span class="ocrx_word" title="bbox 300 100 400 140">cd</span></span></div></body></html>)";
    // Each character box is flipped against height 2000. The "a" box 100 100 140 140 from x_bboxes
    // becomes 100 1900 140 1860. The space between words fills the gap from 200 to 300, and "cd"
    // without x_bboxes splits 300 to 400 into 300–350 and 350–400.
    const Read chars = ReadDocument(Kind::kHocr, page, 3);
    EXPECT_THAT(chars.script,
                HasSubstr("(char 100 1900 140 1860 \"a\")\n  (char 150 1890 200 1860 \"b\")\n"
                          "  (char 200 1900 300 1860 \" \")\n"
                          "  (char 300 1900 350 1860 \"c\")\n  (char 350 1900 400 1860 \"d\")"));
}

TEST(OcrMarkupReader, SeveralPagesInOneFileAndPagesThatCannotBePlaced) {
    const std::string hocr = R"(<html><body>
        <div class="ocr_page" title="bbox 0 0 100 100"><span class="ocr_line" title="bbox 1 1 50 20">one</span></div>
        <div class="ocr_page" title="image 'x.tif'"><span class="ocr_line" title="bbox 1 1 50 20">lost</span></div>
        <div class="ocr_page" title="bbox 0 0 100 100"><span class="ocr_line" title="bbox 1 1 50 20">three</span></div>
        </body></html>)";
    // The second page has no bbox, so it is dropped with a problem that names its line; one
    // dropped page makes the result false.
    const Read r = ReadDocument(Kind::kHocr, hocr);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0], "line 3: a page (ocr_page) without a bbox is left out");
    EXPECT_THAT(r.script, HasSubstr("select 1\n"));
    // The page left out keeps its number, so the next page stays on its own.
    EXPECT_THAT(r.script, HasSubstr("select 3\n"));
    EXPECT_THAT(r.script, ::testing::Not(HasSubstr("lost")));
    // A line without word elements gives its words on the line's box.
    EXPECT_THAT(r.script, HasSubstr("(line 1 99 50 80\n  (word 1 99 50 80 \"three\"))"));
    // An empty ScriptShapeFault result is what the tests expect of a well-formed script.
    EXPECT_TRUE(testsupport::ScriptShapeFault(r.script).empty());

    const std::string alto = R"(<alto><Layout>
        <Page><TextBlock><TextLine><String CONTENT="lost" HPOS="1" VPOS="1" WIDTH="5" HEIGHT="5"/></TextLine></TextBlock></Page>
        <Page><PrintSpace HPOS="0" VPOS="0" WIDTH="300" HEIGHT="400"><TextBlock><TextLine>
          <String CONTENT="kept" HPOS="10" VPOS="10" WIDTH="50" HEIGHT="20"/></TextLine></TextBlock></PrintSpace></Page>
        </Layout></alto>)";
    // The first Page has no size anywhere and is dropped; the second takes its size from
    // PrintSpace, 300 x 400, so "kept" at 10 10 50 20 becomes 10 390 60 370.
    const Read a = ReadDocument(Kind::kAlto, alto);
    ASSERT_EQ(a.problems.size(), 1u);
    EXPECT_THAT(a.problems[0], HasSubstr("line 2: a Page without WIDTH and HEIGHT"));
    EXPECT_THAT(a.script, HasSubstr("select 2\nremove-txt\nset-txt\n(page 0 0 300 400"));
    EXPECT_THAT(a.script, HasSubstr("(word 10 390 60 370 \"kept\")"));
}

TEST(OcrMarkupReader, HostileFilesEndWithAMessageAndASoundScript) {
    const std::string pageOne =
        R"(<div class="ocr_page" title="bbox 0 0 100 100"><span class="ocr_line" title="bbox 1 1 50 20">first</span></div>)";
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE html [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
 <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
 <!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]>
<html><body><div class="ocr_page" title="bbox 0 0 100 100"><span class="ocr_line" title="&h;">&h;</span></div></body></html>)";
    struct Case {
        const char* what;
        std::string document;
        const char* problem;
        bool firstPageKept;
    };
    // Each hostile case is checked for a message that gives the cause. The tests also check
    // whether the first page was written before the trouble, that the script stays well-formed,
    // and that it stays under 4096 bytes. For example, nesting stops at 200 levels, so 100000
    // "<div>"s never grow the output.
    const Case cases[] = {
        {"deep nesting (XML)", "<?xml version='1.0'?><html><body>" + pageOne + deep, "nested deeper than 200",
         true},
        {"deep nesting (HTML)", "<html><body>" + pageOne + deep, "nested deeper than 200", true},
        {"billion laughs", laughs, "declares an entity (\"a\"); entities are not accepted", false},
        {"invalid UTF-8",
         "<?xml version='1.0'?><html><body>" + pageOne +
             "\n<div class='ocr_page' title='bbox 0 0 9 9'>\xC3\x28\xFF</div></body></html>",
         "line 2: Input is not proper UTF-8", true},
        {"invalid UTF-8 (HTML)",
         "<html><body>" + pageOne +
             "\n<div class='ocr_page' title='bbox 0 0 9 9'>\xC3\x28\xFF</div></body></html>",
         "line 2: Input is not proper UTF-8", true},
        {"unclosed XML",
         "<?xml version='1.0'?><html><body>" + pageOne + "<div class='ocr_page' title='bbox 0 0 9 9'>",
         "line 1: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = ReadDocument(Kind::kHocr, c.document);
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.problems.empty());
        EXPECT_THAT(r.problems[0], HasSubstr(c.problem));
        EXPECT_EQ(r.script.find("\"first\"") != std::string::npos, c.firstPageKept);
        EXPECT_EQ(testsupport::ScriptShapeFault(r.script), "");
        EXPECT_LT(r.script.size(), 4096u);
    }
}

TEST(OcrMarkupReader, CoordinatesOutOfRangeAreHeld) {
    const std::string hocr = R"(<html><body><div class="ocr_page" title="bbox 0 0 99999999999 -5">
        <span class="ocr_line" title="bbox -100 -100 1e300 70000">
        <span class="ocrx_word" title="bbox -5 -5 -1 -1">a</span>
        <span class="ocrx_word" title="bbox 70000 70000 99999999 99999999">b</span>
        <span class="ocrx_word" title="bbox 5 nan 10 20">c</span></span></div></body></html>)";
    // Out-of-range numbers, negative boxes and non-numeric values must still give a well-formed
    // script; the page width of 99999999999 is held to 32767 and the height of -5 to 1.
    const Read r = ReadDocument(Kind::kHocr, hocr, 3);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(testsupport::ScriptShapeFault(r.script), "");
    EXPECT_THAT(r.script, HasSubstr("(page 0 0 32767 1"));
}

TEST(OcrFormat, TheContentDecides) {
    struct Case {
        std::string head;
        OcrFormat format;
    };
    // The format follows the content's start, not the file name. Empty content and the first case
    // give a work file. Leading bytes before the declaration, comments and a namespace prefix on
    // the root still give ALTO. A DOCTYPE or uppercase HTML after blanks gives hOCR, and any other
    // XML root gives a work file.
    const Case cases[] = {
        {"FR5S\x1b\x00", OcrFormat::kWorkFile},
        {"", OcrFormat::kWorkFile},
        {"\xEF\xBB\xBF<?xml version='1.0'?>\n<alto xmlns='x'>", OcrFormat::kAlto},
        {"<?xml version='1.0'?><!-- c --><a:alto xmlns:a='x'>", OcrFormat::kAlto},
        {"<?xml version='1.0'?>\n<!DOCTYPE html PUBLIC 'x' 'y'>\n<html xmlns='h'>", OcrFormat::kHocr},
        {"  <HTML><BODY>", OcrFormat::kHocr},
        {"<?xml version='1.0'?><project/>", OcrFormat::kWorkFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(OcrFormatOfContent(c.head), c.format);
    }
}

} // namespace
