// Pages as the script writer lays them out, for the writers of other formats
// (hOCR, ALTO): each block arrives after its geometry is repaired, and is cut
// into lines of words by the rules the script writer follows, so every format
// carries the same words on the same boxes.
#pragma once

#include "engine/block_geometry.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PageLayoutSink {
  public:
    virtual ~PageLayoutSink() = default;
    // width and height are the page's scaled size; imageName may be empty.
    virtual void BeginPage(int pageNumber, int width, int height, const std::string& imageName) = 0;
    // text: the block's units; boxes: one per unit (and more); lines own
    // consecutive units, separators included.
    virtual void Block(std::u16string_view text, std::span<const CharBox> boxes,
                       std::span<const LineRecord> lines) = 0;
    virtual void EndPage() = 0;
    virtual void Finish() = 0;
};

struct LayoutWord {
    std::u16string text; // without control units
    CharBox box;
    bool hyphenated = false; // first part of a word split at the line's end
};

struct LayoutLine {
    CharBox rect;
    std::vector<LayoutWord> words;
};

// The lines of a block with their words, as the script writer's word level
// makes them: words end at blanks and tabs, a line's separator belongs to no
// word's text but widens its last word's box, and a final hyphen mark makes the
// word a hyphenated first part. Lines without words are left out.
std::vector<LayoutLine> LayoutLines(std::u16string_view text, std::span<const CharBox> boxes,
                                    std::span<const LineRecord> lines);

// XML text: "&", "<", ">" and the double quote escaped; UTF-16 to UTF-8 with
// unpaired surrogates as U+FFFD.
std::string XmlEscaped(std::u16string_view text);
std::string XmlEscaped(std::string_view utf8);
// The same for an attribute value quoted with `quote`: only that quote is escaped.
std::string XmlAttribute(std::u16string_view text, char quote);
std::string XmlAttribute(std::string_view utf8, char quote);

// Collects the words of each page and hands the whole page over at its end, so
// that a writer can name a hyphenated word's second part with its first.
class PageCollector : public PageLayoutSink {
  public:
    void BeginPage(int pageNumber, int width, int height, const std::string& imageName) override;
    void Block(std::u16string_view text, std::span<const CharBox> boxes,
               std::span<const LineRecord> lines) override;
    void EndPage() override;
    void Finish() override;

    struct Page {
        int number = 0, width = 0, height = 0;
        std::string imageName;
        std::vector<std::vector<LayoutLine>> blocks;
    };

  protected:
    virtual void WritePage(const Page& page) = 0;
    virtual void WriteTail() = 0;

  private:
    Page page_;
    bool open_ = false;
};

} // namespace engine
