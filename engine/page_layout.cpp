/*
 * Turns a block's text units, character boxes and line records into lines of words, escapes text
 * for XML, and gathers a page's blocks until the page ends. PageCollector runs each block through
 * LayoutLines and keeps the result in page_. EndPage passes the page to WritePage. BeginPage first
 * ends a page that is still open, Block does nothing outside a page, and Finish ends the page
 * before WriteTail.
 */
#include "engine/page_layout.h"

#include "engine/codepage.h"

#include <algorithm>

namespace engine {

std::vector<LayoutLine> LayoutLines(std::u16string_view text, std::span<const CharBox> boxes,
                                    std::span<const LineRecord> lines) {
    std::vector<LayoutLine> out;
    // Reads past the text or the boxes give a zero unit and an empty box, so line counts larger
    // than the text never index out of range.
    const auto unit = [&](std::size_t i) { return i < text.size() ? text[i] : u'\0'; };
    const auto box = [&](std::size_t i) { return i < boxes.size() ? boxes[i] : CharBox{}; };
    std::size_t cursor = 0;
    for (const LineRecord& record : lines) {
        LayoutLine line;
        line.rect = {record.left, record.top, record.right, record.bottom};
        std::size_t remaining = record.count;
        while (remaining > 0) {
            const std::size_t start = cursor;
            std::size_t length = 0;
            CharBox rect;
            while (remaining > 0) {
                const char16_t c = unit(cursor);
                const CharBox b = box(cursor);
                ++cursor;
                --remaining;
                // A blank or tab ends the word and is consumed here; its box is not added to the
                // word's box.
                if (c == u' ' || c == u'\t') break;
                if (length == 0) {
                    rect = b;
                } else {
                    rect.top = std::min(rect.top, b.top);
                    rect.bottom = std::max(rect.bottom, b.bottom);
                    rect.right = b.right;
                }
                ++length;
            }
            // The line's separator is not part of its last word (its box still counts).
            if (length > 0 && remaining == 0 && cursor < text.size()) --length;
            // A run that starts with a blank, such as the second of two blanks in a row, has
            // length zero and is skipped.
            if (length == 0) continue;
            LayoutWord word;
            word.box = rect;
            std::size_t end = start + length;
            // end - 1 is the word's last kept unit; a trailing hyphen mark is dropped from the
            // text and marks the word as hyphenated.
            if (unit(end - 1) == kHyphenMark) {
                word.hyphenated = true;
                --end;
            }
            // Text ends at a zero unit, as the script writer's conversion does.
            for (std::size_t i = start; i < end && unit(i) != 0; ++i)
                if (unit(i) >= 0x20 && unit(i) != 0x7F) word.text += unit(i);
            if (!word.text.empty()) line.words.push_back(std::move(word));
        }
        if (!line.words.empty()) out.push_back(std::move(line));
    }
    return out;
}

std::string XmlEscaped(std::string_view utf8) {
    return XmlAttribute(utf8, '"');
}

std::string XmlEscaped(std::u16string_view text) {
    return XmlEscaped(Utf16ToUtf8(text));
}

std::string XmlAttribute(std::u16string_view text, char quote) {
    return XmlAttribute(Utf16ToUtf8(text), quote);
}

// The bytes of multi-byte UTF-8 sequences are all 0x80 or above and are copied unchanged by the
// default branch.
std::string XmlAttribute(std::string_view utf8, char quote) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        // The quote test comes first, so with quote '\'' a double quote is copied as it is: a"b
        // stays a"b.
        if (c == quote) {
            out += c == '"' ? "&quot;" : "&#39;";
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // Control characters cannot stand in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
        }
    }
    return out;
}

void PageCollector::BeginPage(int pageNumber, int width, int height, const std::string& imageName) {
    if (open_) EndPage();
    page_ = Page{pageNumber, width, height, imageName, {}};
    open_ = true;
}

void PageCollector::Block(std::u16string_view text, std::span<const CharBox> boxes,
                          std::span<const LineRecord> lines) {
    if (!open_) return;
    std::vector<LayoutLine> block = LayoutLines(text, boxes, lines);
    if (!block.empty()) page_.blocks.push_back(std::move(block));
}

void PageCollector::EndPage() {
    if (!open_) return;
    WritePage(page_);
    // Resetting page_ releases the finished page's blocks.
    page_ = Page{};
    open_ = false;
}

void PageCollector::Finish() {
    EndPage();
    WriteTail();
}

} // namespace engine
