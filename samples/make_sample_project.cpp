// Writes the sample FineReader project (one work file per page, in the four
// format versions) and a layout file that tells samples/make-sample.sh where to
// draw each line on the page images, so that text and pictures match.
//
//   make-sample-project <project folder> <layout file>
#include "engine/codepage.h"
#include "tests/support/frf_builder.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

constexpr uint32_t kCharWidth = 18;  // DejaVu Sans Mono at 30 pixels
constexpr uint32_t kLineHeight = 44; // boxes cover the upper half of a line

// One page's work-file spec with the layout lines written for it.
struct SamplePage {
    FrfPageSpec spec;
    std::vector<std::string> layout; // "x<TAB>baseline<TAB>text" per line
};

// A text block, remembered for the page image as well.
FrfBlockSpec Block(SamplePage& page, const std::vector<std::u16string>& lines, uint32_t left, uint32_t top) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The baseline is the middle of the line's 44 px slot less one: for top 260, the second
        // line (i = 1) sits at 260 + 44 + 21 = 325.
        uint32_t baseline = top + static_cast<uint32_t>(i) * kLineHeight + kLineHeight / 2 - 1;
        // The layout line holds the text as UTF-8, so the page image shows the same words the work
        // file holds.
        page.layout.push_back(std::to_string(left) + "\t" + std::to_string(baseline) + "\t" +
                              engine::Utf16ToUtf8(lines[i]));
    }
    return FrfTextBlock(lines, left, top, kCharWidth, kLineHeight);
}

// The one language serves as the frame's compound language and as its only listed language;
// English unless given.
FrfTextFrameSpec Frame(std::vector<FrfBlockSpec> blocks, std::u16string language = u"English") {
    FrfTextFrameSpec frame;
    frame.blocks = std::move(blocks);
    frame.compoundLanguage = language;
    frame.languages = {language};
    return frame;
}

SamplePage Page(int version, int number) {
    SamplePage page;
    page.spec.version = version;
    // 1240 x 1754 pixels at 150 dpi is the size of an A4 sheet.
    page.spec.width = 1240;
    page.spec.height = 1754;
    page.spec.resolution = 150;
    // Only one digit of the number is added, so pages 1 to 4 give page0001.tif to page0004.tif.
    page.spec.imagePath =
        u"C:\\Scans\\Guide\\page000" + std::u16string(1, static_cast<char16_t>(u'0' + number)) + u".tif";
    return page;
}

std::vector<SamplePage> SampleProject() {
    std::vector<SamplePage> pages;

    // The four pages use format versions 6, 10, 15 and 27, one each; a word split across lines
    // ends its first part with U+00AC.
    SamplePage p1 = Page(6, 1);
    p1.spec.frames.push_back(
        Frame({Block(p1, {u"A Short Guide to Digitising Books"}, 100, 120),
               Block(p1,
                     {u"Every page of a scanned book passes through three",
                      u"stages: the scanner makes an image, the recognition",
                      u"program reads its text, and the converter puts that",
                      u"text behind the picture, so that readers can search",
                      u"the book and copy its words. Careful work at each",
                      u"stage keeps the pages exact and the text inter\u00AC", u"national in its reach."},
                     100, 260)}));
    pages.push_back(p1);

    SamplePage p2 = Page(10, 2);
    p2.spec.frames.push_back(Frame(
        {Block(p2, {u"Оцифровка книг"}, 100, 120), Block(p2,
                                                         {u"Каждая страница книги проходит через сканер,",
                                                          u"программу распознавания и конвертер, который",
                                                          u"кладёт текст под изображение. Тогда читатель",
                                                          u"может искать слова и копировать их без оши\u00AC",
                                                          u"бок, а библиотека хранит книгу долго."},
                                                         100, 260)},
        u"Russian"));
    pages.push_back(p2);

    SamplePage p3 = Page(15, 3);
    p3.spec.frames.push_back(Frame({Block(
        p3,
        {u"The table below shows how many pages each step", u"handles in an hour on an ordinary computer."},
        100, 120)}));
    FrfTableFrameSpec table;
    table.rows = 2;
    table.columns = 2;
    // The cells hold Scanning and 120 pages at y 300 and Recognition and 300 pages at y 360,
    // labels at x 120 and counts at x 620.
    table.cells = {Frame({Block(p3, {u"Scanning"}, 120, 300)}), Frame({Block(p3, {u"120 pages"}, 620, 300)}),
                   Frame({Block(p3, {u"Recognition"}, 120, 360)}),
                   Frame({Block(p3, {u"300 pages"}, 620, 360)})};
    p3.spec.frames.push_back(table);
    p3.spec.frames.push_back(FrfPictureFrameSpec{{{100, 500, 1140, 1100}}});
    // A rect line gives the script an area to draw: the picture frame here and, on the next line,
    // the table's area from y 280 to 420 around its cells.
    p3.layout.push_back("rect\t100\t500\t1140\t1100");
    p3.layout.push_back("rect\t100\t280\t1140\t420");
    pages.push_back(p3);

    SamplePage p4 = Page(27, 4);
    p4.spec.frames.push_back(
        Frame({Block(p4,
                     {u"Long words may run over several lines, as the word", u"super\u00AC", u"cali\u00AC",
                      u"fragilistic shows; the converter joins them again.",
                      u"Смешанный текст: English и русский вместе."},
                     100, 120)}));
    // Two pictures side by side, each given its own rect line below.
    p4.spec.frames.push_back(FrfPictureFrameSpec{{{100, 500, 600, 900}, {700, 500, 1140, 900}}});
    p4.layout.push_back("rect\t100\t500\t600\t900");
    p4.layout.push_back("rect\t700\t500\t1140\t900");
    pages.push_back(p4);
    return pages;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-sample-project <project folder> <layout file>\n");
        return 2;
    }
    // Binary mode writes each line end as a single newline; any earlier file is truncated.
    std::ofstream layout(argv[2], std::ios::binary | std::ios::trunc);
    int number = 1;
    for (const SamplePage& page : SampleProject()) {
        char name[32];
        // Work files are named from their position, page0001.frf onward, and each layout line is
        // prefixed with that number and a tab.
        std::snprintf(name, sizeof name, "/page%04d.frf", number);
        BuildFrf(page.spec).Save(std::string(argv[1]) + name);
        for (const auto& line : page.layout) layout << number << '\t' << line << '\n';
        ++number;
    }
    // The exit code reflects only the layout stream's state after writing.
    return layout ? 0 : 1;
}
