/*
 * Writes each page collected by PageCollector as ALTO v4 XML in pixel units. The Description head
 * goes out before the first page and the closing tags after the last. IDs for pages, blocks, lines
 * and strings are counted over the whole file, so they stay unique across pages. Words hyphenated
 * over line ends are found for each page and written with SUBS_TYPE and SUBS_CONTENT, which name
 * the whole word. All output goes through OutputRecord::Write to the one FILE.
 */
#include "engine/alto_writer.h"

#include "engine/checked_output.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct Rect {
    int left, top, right, bottom;
};

// Corners may come in either order. The smaller value is put first, so WIDTH and HEIGHT are never
// negative.
Rect Normalized(const CharBox& b) {
    return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
            std::max(b.top, b.bottom)};
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

std::string Position(const Rect& r) {
    return " HPOS=\"" + std::to_string(r.left) + "\" VPOS=\"" + std::to_string(r.top) + "\" WIDTH=\"" +
           std::to_string(r.right - r.left) + "\" HEIGHT=\"" + std::to_string(r.bottom - r.top) + "\"";
}

// The parts of each word hyphenated over line ends within the page: every part
// but the last is a first part (it is followed by HYP), and each names the
// whole word.
using HyphenParts = std::map<const LayoutWord*, std::pair<const char*, std::u16string>>;

// A word hyphenated at its line's end opens a chain. The first word of the next line joins it and
// closes it, unless that word is also split at its end. For example, "exam" ending a line and
// "ple" starting the next become HypPart1 and HypPart2, both naming "example". Chains are not
// closed between blocks, so a word can continue into the next block's first line. The keys are
// word addresses, so they are valid only while the page lives.
HyphenParts HyphenPartsOf(const PageCollector::Page& page) {
    HyphenParts parts;
    std::vector<const LayoutWord*> chain;
    auto close = [&] {
        if (chain.size() > 1) {
            std::u16string whole;
            for (const LayoutWord* part : chain) whole += part->text;
            for (std::size_t i = 0; i < chain.size(); ++i)
                parts[chain[i]] = {i + 1 < chain.size() ? "HypPart1" : "HypPart2", whole};
        }
        chain.clear();
    };
    for (const std::vector<LayoutLine>& block : page.blocks) {
        for (const LayoutLine& line : block) {
            for (std::size_t w = 0; w < line.words.size(); ++w) {
                const LayoutWord& word = line.words[w];
                const bool splitAtEnd = word.hyphenated && w + 1 == line.words.size();
                // A non-empty chain means the previous line ended with a split word, so this
                // line's first word continues it.
                if (!chain.empty() && w == 0) {
                    chain.push_back(&word);
                    if (!splitAtEnd) close();
                    continue;
                }
                close();
                if (splitAtEnd) chain.push_back(&word);
            }
        }
    }
    close();
    return parts;
}

} // namespace

void AltoWriter::WriteHead(const std::string& imageName) {
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<alto xmlns=\"http://www.loc.gov/standards/alto/ns-v4#\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:schemaLocation=\"http://www.loc.gov/standards/alto/ns-v4# "
                       "http://www.loc.gov/alto/v4/alto-4-2.xsd\">\n"
                       " <Description>\n  <MeasurementUnit>pixel</MeasurementUnit>\n";
    // The fileName entry is left out when there is no image name. WriteHead runs with the first
    // page's name, so the names of later pages are not written.
    if (!imageName.empty())
        head += "  <sourceImageInformation>\n   <fileName>" + XmlEscaped(std::string_view(imageName)) +
                "</fileName>\n  </sourceImageInformation>\n";
    head += "  <OCRProcessing ID=\"OCR_0\">\n   <ocrProcessingStep>\n    <processingSoftware>\n"
            "     <softwareName>Quillet</softwareName>\n     <softwareVersion>1.14</softwareVersion>\n"
            "    </processingSoftware>\n   </ocrProcessingStep>\n  </OCRProcessing>\n"
            " </Description>\n <Layout>\n";
    record_.Write(out_, head);
    headWritten_ = true;
}

void AltoWriter::WritePage(const Page& page) {
    if (!headWritten_) WriteHead(page.imageName);
    // A page size of zero or less is written as 1, so WIDTH and HEIGHT stay positive. The
    // PrintSpace covers the whole page from 0,0.
    const int width = std::max(page.width, 1), height = std::max(page.height, 1);
    std::string out = "  <Page ID=\"page_" + std::to_string(++pages_) + "\" PHYSICAL_IMG_NR=\"" +
                      std::to_string(page.number) + "\" WIDTH=\"" + std::to_string(width) + "\" HEIGHT=\"" +
                      std::to_string(height) + "\">\n   <PrintSpace" + Position({0, 0, width, height}) +
                      ">\n";
    const HyphenParts parts = HyphenPartsOf(page);
    for (std::size_t b = 0; b < page.blocks.size(); ++b) {
        const std::vector<LayoutLine>& block = page.blocks[b];
        // The block's area is the union of its lines' normalized rectangles.
        Rect area = Normalized(block.front().rect);
        for (const LayoutLine& line : block) area = Union(area, Normalized(line.rect));
        out += "    <TextBlock ID=\"block_" + std::to_string(++blocks_) + "\"" + Position(area) + ">\n";
        for (std::size_t l = 0; l < block.size(); ++l) {
            const LayoutLine& line = block[l];
            out += "     <TextLine ID=\"line_" + std::to_string(++lines_) + "\"" +
                   Position(Normalized(line.rect)) + ">\n";
            for (std::size_t w = 0; w < line.words.size(); ++w) {
                const LayoutWord& word = line.words[w];
                if (w > 0) out += "<SP/>\n";
                out += "      <String ID=\"string_" + std::to_string(++strings_) + "\"" +
                       Position(Normalized(word.box)) + " CONTENT=\"" + XmlEscaped(word.text) + "\"";
                if (auto it = parts.find(&word); it != parts.end())
                    out += std::string(" SUBS_TYPE=\"") + it->second.first + "\" SUBS_CONTENT=\"" +
                           XmlEscaped(it->second.second) + "\"";
                out += "/>";
            }
            // HYP follows the last String of a line whose last word is hyphenated, and pairs with
            // that word's HypPart1.
            if (line.words.back().hyphenated) out += "<HYP CONTENT=\"-\"/>";
            out += "\n     </TextLine>\n";
        }
        out += "    </TextBlock>\n";
    }
    out += "   </PrintSpace>\n  </Page>\n";
    record_.Write(out_, out);
}

void AltoWriter::WriteTail() {
    // A run with no pages still gets the head, so the file is still a complete alto document.
    if (!headWritten_) WriteHead("");
    record_.Write(out_, " </Layout>\n</alto>\n");
}

} // namespace engine
