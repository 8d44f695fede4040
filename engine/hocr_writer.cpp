/*
 * Writes pages as hOCR XHTML. The constructor writes the document head, each WritePage call adds
 * one ocr_page with its blocks, lines and words, and WriteTail closes the document, so the calls
 * must come in that order. Pages are numbered from 1 in their ids, and the block, line and word
 * counters are members that keep counting across pages.
 */
#include "engine/hocr_writer.h"

#include "engine/checked_output.h"

#include <algorithm>

namespace engine {
namespace {

// Min and max put the corners in order, so a box stored with left greater than right still gives
// x0 <= x1.
std::string Bbox(const CharBox& b) {
    return "bbox " + std::to_string(std::min(b.left, b.right)) + " " +
           std::to_string(std::min(b.top, b.bottom)) + " " + std::to_string(std::max(b.left, b.right)) + " " +
           std::to_string(std::max(b.top, b.bottom));
}

CharBox Union(const CharBox& a, const CharBox& b) {
    return {std::min({a.left, a.right, b.left, b.right}), std::min({a.top, a.bottom, b.top, b.bottom}),
            std::max({a.left, a.right, b.left, b.right}), std::max({a.top, a.bottom, b.top, b.bottom})};
}

} // namespace

HocrWriter::HocrWriter(OutputRecord& record, std::FILE* out) : record_(record), out_(out) {
    record_.Write(
        out_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
              "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n"
              " <head>\n  <title></title>\n"
              "  <meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"/>\n"
              "  <meta name='ocr-system' content='quillet 1.14' />\n"
              "  <meta name='ocr-capabilities' content='ocr_page ocr_carea ocr_par ocr_line ocrx_word'/>\n"
              " </head>\n <body>\n");
}

void HocrWriter::WritePage(const Page& page) {
    const int n = ++pages_;
    const std::string id = std::to_string(n);
    std::string title;
    if (!page.imageName.empty())
        title = "image \"" + XmlAttribute(std::string_view(page.imageName), '\'') + "\"; ";
    // Width and height are at least 1, and ppageno is zero-based: the third page gets 2.
    title += "bbox 0 0 " + std::to_string(std::max(page.width, 1)) + " " +
             std::to_string(std::max(page.height, 1)) + "; ppageno " + std::to_string(n - 1);
    std::string out = "  <div class='ocr_page' id='page_" + id + "' title='" + title + "'>\n";
    for (std::size_t b = 0; b < page.blocks.size(); ++b) {
        const std::vector<LayoutLine>& block = page.blocks[b];
        // Each block must hold at least one line, because its first line seeds the area. The area
        // then covers every line and is used for both the carea and the paragraph.
        CharBox area = block.front().rect;
        for (const LayoutLine& line : block) area = Union(area, line.rect);
        const std::string blockId = id + "_" + std::to_string(++blocks_);
        out += "   <div class='ocr_carea' id='block_" + blockId + "' title=\"" + Bbox(area) + "\">\n";
        out += "    <p class='ocr_par' id='par_" + blockId + "' title=\"" + Bbox(area) + "\">\n";
        for (const LayoutLine& line : block) {
            out += "     <span class='ocr_line' id='line_" + id + "_" + std::to_string(++lines_) +
                   "' title=\"" + Bbox(line.rect) + "\">\n";
            for (const LayoutWord& word : line.words) {
                // A hyphenated word ends with a soft hyphen, U+00AD.
                out += "      <span class='ocrx_word' id='word_" + id + "_" + std::to_string(++words_) +
                       "' title='" + Bbox(word.box) + "'>" + XmlEscaped(word.text) +
                       (word.hyphenated ? "\u00AD" : "") + "</span>\n";
            }
            out += "     </span>\n";
        }
        out += "    </p>\n   </div>\n";
    }
    out += "  </div>\n";
    // The whole page is built as one string and written in a single call.
    record_.Write(out_, out);
}

void HocrWriter::WriteTail() {
    record_.Write(out_, " </body>\n</html>\n");
}

} // namespace engine
