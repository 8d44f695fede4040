#include "ocr_page_builder.h"

#include "codepage.h"
#include "script_writer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Blanks of every kind become one blank; control characters (which the page
// model uses as marks) are dropped; the ends are trimmed.
std::u16string NormalizedWordText(std::string_view utf8) {
    // Plain ASCII (most words) needs no conversion.
    std::u16string in;
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        in.assign(utf8.begin(), utf8.end());
    else
        in = Utf8ToUtf16(utf8);
    std::u16string out;
    out.reserve(std::min(in.size(), kMaxOcrWordUnits));
    for (char16_t c : in) {
        if (out.size() >= kMaxOcrWordUnits) break;
        const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0';
        if (blank) {
            if (!out.empty() && out.back() != u' ') out += u' ';
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        out += c;
    }
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
}

// Slice k of n of the box, side by side from left to right.
OcrBox Slice(const OcrBox& box, std::size_t k, std::size_t n) {
    const int width = static_cast<int>(box.right) - static_cast<int>(box.left);
    const auto at = [&](std::size_t i) {
        return static_cast<uint16_t>(box.left +
                                     static_cast<int>(static_cast<long long>(width) *
                                                      static_cast<long long>(i) / static_cast<long long>(n)));
    };
    return {at(k), box.top, at(k + 1), box.bottom};
}

OcrBox Union(const OcrBox& a, const OcrBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

uint16_t HoldOcrCoordinate(double value) {
    if (!(value > 0)) return 0; // negative, zero and NaN
    if (value >= 65535) return 65535;
    return static_cast<uint16_t>(std::lround(value));
}

OcrBox OcrBoxFrom(double left, double top, double right, double bottom) {
    return {HoldOcrCoordinate(left), HoldOcrCoordinate(top), HoldOcrCoordinate(right),
            HoldOcrCoordinate(bottom)};
}

bool OcrPageBuilder::BeginPage(int width, int height, const std::string& imageName) {
    if (pageOpen_) EndPage();
    if (context_.imageName && !imageName.empty()) context_.imageName(imageName);
    const int number = context_.nextPageNumber ? context_.nextPageNumber() : 1;
    if (number <= 0) {
        context_.stopped = true;
        return false;
    }
    if (ScriptWriter* writer = context_.writer) {
        if (context_.scaleNumerator != 0 && context_.scaleDenominator != 0)
            writer->SetScale(context_.scaleNumerator, context_.scaleDenominator);
        writer->SetPageSource(imageName);
        writer->BeginPage(number, width, height);
    }
    pageOpen_ = true;
    return true;
}

void OcrPageBuilder::SkipPage() {
    if (pageOpen_) EndPage();
    if (context_.nextPageNumber && context_.nextPageNumber() <= 0) context_.stopped = true;
}

void OcrPageBuilder::EndPage() {
    if (!pageOpen_) return;
    EndBlock();
    if (context_.writer != nullptr) context_.writer->EndPage();
    pageOpen_ = false;
}

void OcrPageBuilder::BeginBlock(std::optional<OcrBox> rect) {
    EndBlock();
    blockRect_ = rect;
}

void OcrPageBuilder::EndBlock() {
    if (lineOpen_) EndLine();
    FlushBlock();
    blockRect_.reset();
}

void OcrPageBuilder::BeginLine(std::optional<OcrBox> rect) {
    if (lineOpen_) EndLine();
    lineOpen_ = true;
    lineRect_ = rect;
    lineWords_.clear();
    lineUnits_ = 0;
}

void OcrPageBuilder::EndLine() {
    if (!lineOpen_) return;
    AppendLine();
    lineOpen_ = false;
    lineWords_.clear();
    lineUnits_ = 0;
}

void OcrPageBuilder::AddWord(std::string_view text, std::optional<OcrBox> box, std::span<const OcrBox> glyphs,
                             bool hyphenated) {
    if (!pageOpen_) return;
    Word word;
    word.text = NormalizedWordText(text);
    if (word.text.empty()) return;
    if (!lineOpen_) BeginLine(std::nullopt);
    // A line that would outgrow a block goes on as a second line of the same place.
    if (lineUnits_ + word.text.size() + 2 > kMaxOcrBlockUnits) {
        const std::optional<OcrBox> rect = lineRect_;
        EndLine();
        BeginLine(rect);
    }
    word.box = box;
    if (glyphs.size() == word.text.size()) word.glyphs.assign(glyphs.begin(), glyphs.end());
    word.hyphenated = hyphenated;
    lineUnits_ += word.text.size() + 2;
    lineWords_.push_back(std::move(word));
}

void OcrPageBuilder::HyphenateLastWord() {
    if (!lineWords_.empty()) lineWords_.back().hyphenated = true;
}

void OcrPageBuilder::HyphenateSoftLastWord() {
    if (lineWords_.empty()) return;
    Word& word = lineWords_.back();
    if (word.text.size() < 2 || word.text.back() != u'\u00AD') return;
    word.text.pop_back();
    if (!word.glyphs.empty()) word.glyphs.pop_back();
    word.hyphenated = true;
}

void OcrPageBuilder::AppendLine() {
    if (lineWords_.empty()) return;
    if (blockText_.size() + lineUnits_ + 1 > kMaxOcrBlockUnits) FlushBlock();
    // The line before ends with its separator, which shares its last unit's box.
    if (!blockLines_.empty()) {
        blockText_ += kLineBreak;
        blockBoxes_.push_back(blockBoxes_.back());
        ++blockLines_.back().units;
    }
    Line line;
    line.rect = lineRect_;
    line.firstUnit = blockText_.size();
    for (std::size_t i = 0; i < lineWords_.size(); ++i) {
        const Word& word = lineWords_[i];
        if (i > 0) {
            // The blank spans the gap between the two words.
            const Word& previous = lineWords_[i - 1];
            OcrBox gap;
            if (previous.box && word.box) {
                const uint16_t a = previous.box->right, b = word.box->left;
                gap = {std::min(a, b), std::min(previous.box->top, word.box->top), std::max(a, b),
                       std::max(previous.box->bottom, word.box->bottom)};
            }
            blockText_ += u' ';
            blockBoxes_.push_back(gap);
        }
        const bool mark = word.hyphenated && i + 1 == lineWords_.size();
        const std::size_t slices = word.text.size() + (mark ? 1 : 0);
        for (std::size_t k = 0; k < word.text.size(); ++k) {
            blockText_ += word.text[k];
            if (!word.glyphs.empty())
                blockBoxes_.push_back(word.glyphs[k]);
            else
                blockBoxes_.push_back(word.box ? Slice(*word.box, k, slices) : OcrBox{});
        }
        if (mark) {
            blockText_ += kHyphenMark;
            blockBoxes_.push_back(word.glyphs.empty() && word.box ? Slice(*word.box, slices - 1, slices)
                                                                  : blockBoxes_.back());
        }
    }
    line.units = blockText_.size() - line.firstUnit;
    blockLines_.push_back(line);
}

void OcrPageBuilder::FlushBlock() {
    if (blockLines_.empty()) return;
    if (ScriptWriter* writer = context_.writer) {
        writer->SetBlockText(blockText_.data(), static_cast<int>(blockText_.size()));
        writer->BeginCharBoxes(static_cast<uint32_t>(blockText_.size() + 1));
        for (const OcrBox& box : blockBoxes_) writer->AddCharBox(box.left, box.top, box.right, box.bottom);
        const OcrBox last = blockBoxes_.back();
        writer->AddCharBox(last.left, last.top, last.right, last.bottom);
        std::optional<OcrBox> rect = blockRect_;
        for (const Line& line : blockLines_) {
            const OcrBox r = line.rect.value_or(OcrBox{});
            writer->AddLine(r.left, r.top, r.right, r.bottom, static_cast<uint32_t>(line.units));
            if (!blockRect_ && line.rect) rect = rect ? Union(*rect, r) : r;
        }
        const OcrBox b = rect.value_or(OcrBox{});
        writer->WriteBlock(b.left, b.top, b.right, b.bottom);
    }
    blockText_.clear();
    blockBoxes_.clear();
    blockLines_.clear();
}

} // namespace engine
