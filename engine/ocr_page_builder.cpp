/*
 * Gathers the words of a markup page, fed through nested page, block, line and word calls, into
 * per-block UTF-16 text with one box per unit. Each finished block goes to the script writer or,
 * when context.log is set, to the page log. AddWord normalizes a word and keeps it in the current
 * line with its own text range and glyphs. EndLine turns the line into block text and chooses a
 * box for each unit, and FlushBlock hands the block on. Each Begin call first closes the open item
 * of its level, words are capped at kMaxOcrWordUnits units, and lines and blocks are cut near
 * kMaxOcrBlockUnits.
 */
#include "engine/ocr_page_builder.h"

#include "engine/codepage.h"
#include "engine/ocr_page_log.h"
#include "engine/script_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// Appends the word's text to `out`: blanks of every kind become one blank;
// control characters (which the page model uses as marks) are dropped; the ends
// are trimmed. `scratch` holds the decoded text of words that are not ASCII.
void AppendNormalizedWordText(std::u16string& out, std::string_view utf8, std::u16string& scratch) {
    // Only units from begin on belong to this word, so blanks are collapsed and trimmed, and the
    // unit cap counted, relative to it. Example: " a\tb " gives "a b". The leading blank is
    // dropped because nothing precedes it, the tab becomes one blank, and the trailing blank is
    // trimmed at the end.
    const std::size_t begin = out.size();
    auto add = [&](char16_t c) {
        const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0';
        if (blank) {
            if (out.size() > begin && out.back() != u' ') out += u' ';
            return;
        }
        if (c < 0x20 || c == 0x7F) return;
        out += c;
    };
    // Units that stand for themselves: no blank, no control character.
    const auto plain = [](char16_t c) { return c > 0x20 && c != 0x7F && c != 0xA0; };
    // Plain ASCII (most words) needs no conversion.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // A short enough word made only of plain units is copied unchanged. Otherwise each unit
        // goes through add until kMaxOcrWordUnits units have been written, which cuts longer
        // words.
        if (utf8.size() <= kMaxOcrWordUnits &&
            std::all_of(utf8.begin(), utf8.end(), [&](char c) { return plain(static_cast<char16_t>(c)); })) {
            out.append(utf8.begin(), utf8.end());
            return;
        }
        for (std::size_t i = 0; i < utf8.size() && out.size() - begin < kMaxOcrWordUnits; ++i)
            add(static_cast<char16_t>(utf8[i]));
    } else {
        // Non-ASCII words are decoded into scratch first, so the same blank and control rules then
        // apply per UTF-16 unit.
        scratch.clear();
        AppendUtf8AsUtf16(scratch, utf8);
        if (scratch.size() <= kMaxOcrWordUnits && std::all_of(scratch.begin(), scratch.end(), plain)) {
            out += scratch;
            return;
        }
        for (std::size_t i = 0; i < scratch.size() && out.size() - begin < kMaxOcrWordUnits; ++i)
            add(scratch[i]);
    }
    while (out.size() > begin && out.back() == u' ') out.pop_back();
}

// The edges of n equal slices of a box, side by side from left to right: slice
// k runs from At(k) to At(k + 1). Widths (at most 65535) times slice counts (at
// most a word's units and its hyphen) stay well inside an int.
struct Slices {
    int left, width, n;
    Slices(const OcrBox& box, std::size_t count)
        : left(box.left), width(static_cast<int>(box.right) - static_cast<int>(box.left)),
          n(static_cast<int>(count)) {}
    // Integer division truncates, so slices may differ by a pixel, while At(0) is the left edge
    // and At(n) the right edge. Example: left 10, right 20 and n 3 give edges 10, 13, 16 and 20.
    uint16_t At(std::size_t i) const { return static_cast<uint16_t>(left + width * static_cast<int>(i) / n); }
};

// Smallest box covering both; used to derive a block rectangle from its line rectangles.
OcrBox Union(const OcrBox& a, const OcrBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// Example: 12.0 returns 12 at once, 12.5 is rounded half away from zero by lround to 13, and 70000
// is held at 65535.
uint16_t HoldOcrCoordinate(double value) {
    if (!(value > 0)) return 0; // negative, zero and NaN
    if (value >= 65535) return 65535;
    // Whole numbers (most coordinates) need no rounding.
    const auto whole = static_cast<uint16_t>(value);
    if (whole == value) return whole;
    return static_cast<uint16_t>(std::lround(value));
}

OcrBox OcrBoxFrom(double left, double top, double right, double bottom) {
    return {HoldOcrCoordinate(left), HoldOcrCoordinate(top), HoldOcrCoordinate(right),
            HoldOcrCoordinate(bottom)};
}

// The image name is reported only when one is given. The page number is 1 when no numbering
// callback is set, and a number of 0 or less sets stopped and starts nothing. Without a writer the
// page is only counted, and true is still returned.
bool StartOcrPage(OcrFileContext& context, int width, int height, const std::string& imageName) {
    if (context.imageName && !imageName.empty()) context.imageName(imageName);
    const int number = context.nextPageNumber ? context.nextPageNumber() : 1;
    if (number <= 0) {
        context.stopped = true;
        return false;
    }
    if (ScriptWriter* writer = context.writer) {
        // The scale is passed on only when both of its parts are non-zero.
        if (context.scaleNumerator != 0 && context.scaleDenominator != 0)
            writer->SetScale(context.scaleNumerator, context.scaleDenominator);
        writer->SetPageSource(imageName);
        writer->BeginPage(number, width, height);
    }
    return true;
}

bool SkipOcrPage(OcrFileContext& context) {
    // The skipped page still consumes a number. The result is also false when an earlier call
    // already stopped the run.
    if (context.nextPageNumber && context.nextPageNumber() <= 0) context.stopped = true;
    return !context.stopped;
}

void WriteOcrBlock(OcrFileContext& context, std::u16string_view text, std::span<const OcrBox> boxes,
                   std::span<const OcrLine> lines, std::optional<OcrBox> blockRect) {
    ScriptWriter* writer = context.writer;
    if (writer == nullptr || lines.empty() || boxes.empty()) return;
    writer->SetBlockText(text.data(), static_cast<int>(text.size()));
    // The writer expects one box more than there are units, and the last box is written a second
    // time below to make up that count. The count holds only with one box per unit, as AppendLine
    // keeps them.
    writer->BeginCharBoxes(static_cast<uint32_t>(text.size() + 1));
    if constexpr (std::endian::native == std::endian::little && sizeof(OcrBox) == 8) {
        // Boxes are laid out as the writer takes them in bulk: four little-endian u16.
        writer->AddCharBoxes(reinterpret_cast<const uint8_t*>(boxes.data()), boxes.size());
    } else {
        for (const OcrBox& box : boxes) writer->AddCharBox(box.left, box.top, box.right, box.bottom);
    }
    const OcrBox last = boxes.back();
    writer->AddCharBox(last.left, last.top, last.right, last.bottom);
    std::optional<OcrBox> rect = blockRect;
    for (const OcrLine& line : lines) {
        // A line without a rectangle is written with an all-zero one. When no block rectangle was
        // given, the block's rectangle is the union of the line rectangles that exist, or all zero
        // if there are none.
        const OcrBox r = line.rect.value_or(OcrBox{});
        writer->AddLine(r.left, r.top, r.right, r.bottom, static_cast<uint32_t>(line.units));
        if (!blockRect && line.rect) rect = rect ? Union(*rect, r) : r;
    }
    const OcrBox b = rect.value_or(OcrBox{});
    writer->WriteBlock(b.left, b.top, b.right, b.bottom);
}

void EndOcrPage(OcrFileContext& context) {
    if (context.writer != nullptr) context.writer->EndPage();
}

bool OcrPageBuilder::BeginPage(int width, int height, const std::string& imageName) {
    // An open page is ended first, flushing its pending line and block. On failure pageOpen_ stays
    // false, so later words are ignored until a page starts.
    if (pageOpen_) EndPage();
    if (context_.log != nullptr ? !context_.log->BeginPage(width, height, imageName)
                                : !StartOcrPage(context_, width, height, imageName))
        return false;
    pageOpen_ = true;
    return true;
}

void OcrPageBuilder::SkipPage() {
    if (pageOpen_) EndPage();
    // SkipOcrPage's result is not needed here: a run that must stop is marked in context.stopped.
    if (context_.log != nullptr)
        context_.log->SkipPage();
    else
        SkipOcrPage(context_);
}

void OcrPageBuilder::EndPage() {
    if (!pageOpen_) return;
    // The open line and block are flushed before the page ends, so they land on this page.
    EndBlock();
    if (context_.log != nullptr)
        context_.log->EndPage();
    else
        EndOcrPage(context_);
    pageOpen_ = false;
}

void OcrPageBuilder::BeginBlock(std::optional<OcrBox> rect) {
    // Closing the previous block first flushes its text under its own rectangle before the new
    // rectangle is stored.
    EndBlock();
    blockRect_ = rect;
}

void OcrPageBuilder::EndBlock() {
    if (lineOpen_) EndLine();
    FlushBlock();
    // blockRect_ is reset only here and not in FlushBlock, so every part of a block cut for size
    // keeps the block's rectangle.
    blockRect_.reset();
}

void OcrPageBuilder::BeginLine(std::optional<OcrBox> rect) {
    if (lineOpen_) EndLine();
    lineOpen_ = true;
    lineRect_ = rect;
    lineWords_.clear();
    lineText_.clear();
    lineGlyphs_.clear();
    lineUnits_ = 0;
}

void OcrPageBuilder::EndLine() {
    if (!lineOpen_) return;
    // AppendLine moves the words into the block text; the line buffers are then emptied for the
    // next line.
    AppendLine();
    lineOpen_ = false;
    lineWords_.clear();
    lineText_.clear();
    lineGlyphs_.clear();
    lineUnits_ = 0;
}

void OcrPageBuilder::AddWord(std::string_view text, std::optional<OcrBox> box, std::span<const OcrBox> glyphs,
                             bool hyphenated) {
    // Words outside a page are dropped, and so are words that normalize to nothing. A word that
    // arrives with no open line opens one without a rectangle.
    if (!pageOpen_) return;
    wordText_.clear();
    AppendNormalizedWordText(wordText_, text, decoded_);
    if (wordText_.empty()) return;
    if (!lineOpen_) BeginLine(std::nullopt);
    // A line that would outgrow a block goes on as a second line of the same place.
    if (lineUnits_ + wordText_.size() + 2 > kMaxOcrBlockUnits) {
        // The continuation line keeps the rectangle of the line it splits.
        const std::optional<OcrBox> rect = lineRect_;
        EndLine();
        BeginLine(rect);
    }
    Word word;
    word.textAt = lineText_.size();
    word.textSize = wordText_.size();
    lineText_ += wordText_;
    word.box = box;
    // Glyph boxes are kept only when there is exactly one per normalized unit. If normalization
    // changed the length, they are dropped and the word box is sliced instead.
    if (glyphs.size() == wordText_.size()) {
        word.hasGlyphs = true;
        word.glyphsAt = lineGlyphs_.size();
        lineGlyphs_.insert(lineGlyphs_.end(), glyphs.begin(), glyphs.end());
    }
    word.hyphenated = hyphenated;
    // Two units beyond the text are reserved per word, for the blank or line break before it and a
    // possible hyphen mark. This keeps lineUnits_ at or above the units AppendLine actually adds.
    lineUnits_ += word.textSize + 2;
    lineWords_.push_back(word);
}

void OcrPageBuilder::HyphenateLastWord() {
    // Does nothing on an empty line. Only the line's last word gets a hyphen mark in AppendLine,
    // so a word flagged here and then followed by more words gets none.
    if (!lineWords_.empty()) lineWords_.back().hyphenated = true;
}

void OcrPageBuilder::HyphenateSoftLastWord() {
    if (lineWords_.empty()) return;
    Word& word = lineWords_.back();
    // The soft hyphen is dropped by shortening the word's range: it stays in lineText_ but is
    // never copied. A one-unit word made only of a soft hyphen is left as it is.
    if (word.textSize < 2 || lineText_[word.textAt + word.textSize - 1] != u'\u00AD') return;
    --word.textSize; // and its last glyph, where it has them
    word.hyphenated = true;
}

void OcrPageBuilder::AppendLine() {
    if (lineWords_.empty()) return;
    // The line plus one line break would overflow the block, so the block so far is handed on
    // first. An empty block has nothing to flush, and the line then starts it.
    if (blockText_.size() + lineUnits_ + 1 > kMaxOcrBlockUnits) FlushBlock();
    // The line before ends with its separator, which shares its last unit's box.
    if (!blockLines_.empty()) {
        blockText_ += kLineBreak;
        blockBoxes_.push_back(blockBoxes_.back());
        ++blockLines_.back().units;
    }
    const std::size_t firstUnit = blockText_.size();
    for (std::size_t i = 0; i < lineWords_.size(); ++i) {
        const Word& word = lineWords_[i];
        if (i > 0) {
            // The blank spans the gap between the two words.
            const Word& previous = lineWords_[i - 1];
            // Without both word boxes, the blank gets an all-zero box. Example: previous right
            // 100, this left 112, tops 40 and 42, bottoms 60 and 61 give {100, 40, 112, 61}. The
            // min and max keep the box ordered when the words overlap.
            OcrBox gap;
            if (previous.box && word.box) {
                const uint16_t a = previous.box->right, b = word.box->left;
                gap = {std::min(a, b), std::min(previous.box->top, word.box->top), std::max(a, b),
                       std::max(previous.box->bottom, word.box->bottom)};
            }
            blockText_ += u' ';
            blockBoxes_.push_back(gap);
        }
        // A hyphenation flag counts only on the line's last word. Its mark gets its own slice, so
        // the word box is cut into textSize + 1 parts.
        const bool mark = word.hyphenated && i + 1 == lineWords_.size();
        const std::size_t slices = word.textSize + (mark ? 1 : 0);
        blockText_.append(lineText_, word.textAt, word.textSize);
        if (word.hasGlyphs) {
            const OcrBox* glyphs = lineGlyphs_.data() + word.glyphsAt;
            blockBoxes_.insert(blockBoxes_.end(), glyphs, glyphs + word.textSize);
        } else if (word.box) {
            // Example: a box from 10 to 20 for a marked two-unit word cuts at 10, 13, 16 and 20.
            // The units get 10 to 13 and 13 to 16, and the mark gets 16 to 20.
            const Slices edges(*word.box, slices);
            uint16_t left = edges.At(0);
            for (std::size_t k = 0; k < word.textSize; ++k) {
                const uint16_t right = edges.At(k + 1);
                blockBoxes_.push_back({left, word.box->top, right, word.box->bottom});
                left = right;
            }
        } else {
            // With neither glyphs nor a word box, resize gives the units all-zero boxes.
            blockBoxes_.resize(blockBoxes_.size() + word.textSize);
        }
        if (mark) {
            blockText_ += kHyphenMark;
            // A sliced word's mark takes the last slice. Otherwise it repeats the box pushed last,
            // which is the word's last glyph or zeros.
            const OcrBox last = !word.hasGlyphs && word.box
                                    ? OcrBox{Slices(*word.box, slices).At(slices - 1), word.box->top,
                                             Slices(*word.box, slices).At(slices), word.box->bottom}
                                    : blockBoxes_.back();
            blockBoxes_.push_back(last);
        }
    }
    // Counted from firstUnit: words, blanks and mark. The line break after this line is added to
    // the count when a next line arrives.
    blockLines_.push_back({lineRect_, blockText_.size() - firstUnit});
}

void OcrPageBuilder::FlushBlock() {
    // A block with no lines is not handed on.
    if (blockLines_.empty()) return;
    if (context_.log != nullptr)
        context_.log->Block(blockText_, blockBoxes_, blockLines_, blockRect_);
    else
        WriteOcrBlock(context_, blockText_, blockBoxes_, blockLines_, blockRect_);
    blockText_.clear();
    blockBoxes_.clear();
    blockLines_.clear();
}

} // namespace engine
