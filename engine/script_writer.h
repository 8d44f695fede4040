// The hidden-text script writer: turns each page's text blocks, with character
// boxes and line rectangles, into a djvused script (select, remove-txt, set-txt
// with one nested page expression per page, and a final save). It gathers each
// block's geometry, has it repaired, and hands the pages on to the HTML page and
// the further layout writers.
#pragma once

#include "engine/block_geometry.h"
#include "engine/html_page_writer.h"
#include "engine/script_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PageLayoutSink;

class ScriptWriter {
  public:
    // Writes go through the run's record. script may be null (nothing written);
    // html may be null (no HTML page). textLevel: 1 line, 2 word, 3 character.
    ScriptWriter(OutputRecord& record, std::FILE* script, bool suppress, bool joinHyphens, std::FILE* html,
                 const std::string& outputPath, bool directUtf8, int textLevel);
    ~ScriptWriter();
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;

    // Every later coordinate is multiplied by numerator and divided by denominator.
    void SetScale(int numerator, int denominator);
    // Item text as UTF-8 rather than octal escapes (quotes, backslashes and
    // control bytes stay escaped).
    void SetPlainUtf8(bool plain) { plainUtf8_ = plain; }
    void BeginPage(int pageNumber, int width, int height);
    // The page image of the next page, where the input names it.
    void SetPageSource(const std::string& imageName) { pageImage_ = imageName; }
    // Copies the units (n of them); the caller's array may be reused at once.
    void SetBlockText(const char16_t* units, int n);
    void BeginCharBoxes(uint32_t n);
    void AddCharBox(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        if (boxes_.size() >= boxCapacity_) return;
        if (scaleNumerator_ != 0 && scaleDenominator_ != 0) {
            left = static_cast<uint32_t>(Scale(left)), top = static_cast<uint32_t>(Scale(top));
            right = static_cast<uint32_t>(Scale(right)), bottom = static_cast<uint32_t>(Scale(bottom));
        }
        boxes_.push_back({static_cast<uint16_t>(left), static_cast<uint16_t>(top),
                          static_cast<uint16_t>(right), static_cast<uint16_t>(bottom)});
    }
    // count boxes of four little-endian u16 values each (left, top, right, bottom),
    // as AddCharBox would take them one by one.
    void AddCharBoxes(const uint8_t* bytes, std::size_t count) {
        auto u16 = [](const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); };
        if (scaleNumerator_ != 0 && scaleDenominator_ != 0) {
            for (std::size_t i = 0; i < count; ++i, bytes += 8)
                AddCharBox(u16(bytes), u16(bytes + 2), u16(bytes + 4), u16(bytes + 6));
            return;
        }
        const std::size_t old = boxes_.size();
        const std::size_t take = std::min(count, boxCapacity_ > old ? boxCapacity_ - old : 0);
        boxes_.resize(old + take);
        CharBox* out = boxes_.data() + old;
        for (std::size_t i = 0; i < take; ++i, bytes += 8)
            out[i] = {u16(bytes), u16(bytes + 2), u16(bytes + 4), u16(bytes + 6)};
    }
    void AddLine(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t charCount);
    void WriteBlock(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);
    void EndPage();
    void AbortPage();
    // Writes the HTML tail and closes the HTML stream, closes an open page,
    // writes "save".
    void Finish();
    // Further writers (hOCR, ALTO) that receive each page as this writer lays
    // it out; they stay owned by the caller.
    void AddLayoutSink(PageLayoutSink* sink) { sinks_.push_back(sink); }

  private:
    static constexpr std::size_t kFlushThreshold = 256 * 1024;
    static constexpr std::size_t kReservedBoxes = 40001; // the most a block text can hold, plus one

    int Scale(uint32_t value) const;
    bool Writing() const;
    void Flush();
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteRaw(std::string_view text);
    char16_t UnitAt(std::size_t index) const;
    CharBox BoxAt(std::size_t index) const;
    void WriteLine(const LineRecord& line);
    void WriteLineCharacters(uint32_t count);
    void WriteLineWords(uint32_t count);
    void OpenLine();
    bool WriteItem(const CharBox& box, std::u16string_view text);

    // Line header values of the line being written (already flipped).
    int lineX1_ = 0, lineY1_ = 0, lineX2_ = 0, lineY2_ = 0;

    OutputRecord& record_;
    std::FILE* script_;
    bool suppress_;
    HtmlPageWriter html_;
    bool joinHyphens_;
    bool directUtf8_;
    bool plainUtf8_ = false;
    int textLevel_;

    int pageNumber_ = 0;
    std::string pageImage_;
    std::vector<PageLayoutSink*> sinks_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    bool pageOpen_ = false;
    bool lineOpen_ = false;
    bool wordWritten_ = false;
    bool finished_ = false;
    int failuresAtStart_ = 0; // output failures counted before this writer began

    std::u16string blockText_;
    std::size_t cursor_ = 0;
    std::vector<CharBox> boxes_;  // grows with the boxes actually given
    std::size_t boxCapacity_ = 0; // set by BeginCharBoxes
    std::vector<LineRecord> lines_;
    CharBox blockRect_;
    std::u16string hyphenCarry_;
    std::u16string wordScratch_; // a word that is not a plain run of the block text
    ScriptOutput out_;

    int scaleNumerator_ = 0;
    int scaleDenominator_ = 0;
};

} // namespace engine
