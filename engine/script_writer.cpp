#include "engine/script_writer.h"

#include "engine/checked_output.h"
#include "engine/page_layout.h"
#include "engine/script_output.h"

#include <algorithm>
#include <cstdarg>

namespace engine {
namespace {

// A y value counted from the bottom of a page of height `height`.
int FlipY(int height, int y) {
    return Wrap32(static_cast<int64_t>(height) - y);
}

// djvulibre keeps text geometry in 16-bit signed numbers: a page whose values
// leave 0..32767 is saved but can no longer be read. Every value is held in that
// range as it is written; values inside it are written unchanged.
constexpr int kMaxCoordinate = 32767;

int Held(int value) {
    return std::clamp(value, 0, kMaxCoordinate);
}

// A box (x1, y1 upper, x2, y2 lower, y counted from the bottom) held in range.
// Where holding makes two values equal the box widens inwards, so that it keeps
// an area: the right edge moves right (the left one left at the top of the range),
// the lower edge down (the upper one up at 0).
struct HeldBox {
    int x1, y1, x2, y2;
    HeldBox(int left, int upper, int right, int lower)
        : x1(Held(left)), y1(Held(upper)), x2(Held(right)), y2(Held(lower)) {
        if (x1 == x2) x2 < kMaxCoordinate ? ++x2 : --x1;
        if (y1 == y2) y2 > 0 ? --y2 : ++y1;
    }
};

} // namespace

ScriptWriter::ScriptWriter(OutputRecord& record, std::FILE* script, bool suppress, bool joinHyphens,
                           std::FILE* html, const std::string& outputPath, bool directUtf8, int textLevel)
    : record_(record), script_(script), suppress_(suppress), html_(record, html, outputPath),
      joinHyphens_(joinHyphens), directUtf8_(directUtf8), textLevel_(textLevel),
      failuresAtStart_(record.FailureCount()) {
    html_.Header();
}

ScriptWriter::~ScriptWriter() = default;

int ScriptWriter::Scale(uint32_t value) const {
    auto v = static_cast<int32_t>(value);
    if (scaleNumerator_ == 0 || scaleDenominator_ == 0) return v;
    // 64-bit intermediate: the product of two 32-bit values cannot overflow.
    int64_t scaled = static_cast<int64_t>(v) * scaleNumerator_ / scaleDenominator_;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(scaled)));
}

bool ScriptWriter::Writing() const {
    return !suppress_ && script_ != nullptr;
}

void ScriptWriter::Write(const char* format, ...) {
    if (!Writing()) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0)
        out_.Append(
            std::string_view(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1)));
}

void ScriptWriter::WriteRaw(std::string_view text) {
    if (Writing()) out_.Append(text);
}

void ScriptWriter::Flush() {
    out_.FlushTo(record_, Writing() ? script_ : nullptr);
}

void ScriptWriter::SetScale(int numerator, int denominator) {
    scaleNumerator_ = numerator;
    scaleDenominator_ = denominator;
}

void ScriptWriter::BeginPage(int pageNumber, int width, int height) {
    pageNumber_ = pageNumber;
    lines_.clear();
    Write("\n# -------------------------------------");
    if (pageNumber != -1) Write("\nselect %d", pageNumber);
    Write("\nremove-txt");
    Write("\nset-txt");
    pageWidth_ = Scale(static_cast<uint32_t>(width));
    pageHeight_ = Scale(static_cast<uint32_t>(height));
    // The page is held in 1..32767 (never empty); its height still flips y values.
    Write("\n(page 0 0 %d %d", std::clamp(pageWidth_, 1, kMaxCoordinate),
          std::clamp(pageHeight_, 1, kMaxCoordinate));
    pageOpen_ = true;
    html_.PageSeparator(pageNumber);
    for (PageLayoutSink* sink : sinks_) sink->BeginPage(pageNumber, pageWidth_, pageHeight_, pageImage_);
    pageImage_.clear();
}

void ScriptWriter::SetBlockText(const char16_t* units, int n) {
    if (units == nullptr || n < 0) n = 0;
    blockText_.assign(units != nullptr ? units : u"", static_cast<std::size_t>(n));
    cursor_ = 0;
    html_.Paragraph(blockText_, directUtf8_);
}

void ScriptWriter::BeginCharBoxes(uint32_t n) {
    boxes_.clear();
    boxCapacity_ = n;
    // Room for a block's usual boxes at once; an untrusted larger count grows only
    // with the boxes actually given.
    boxes_.reserve(std::min<std::size_t>(n, kReservedBoxes));
}

void ScriptWriter::AddLine(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t charCount) {
    if (charCount == 0) return;
    lines_.push_back(
        {Low16(Scale(left)), Low16(Scale(top)), Low16(Scale(right)), Low16(Scale(bottom)), charCount});
}

char16_t ScriptWriter::UnitAt(std::size_t index) const {
    return index < blockText_.size() ? blockText_[index] : u'\0';
}

CharBox ScriptWriter::BoxAt(std::size_t index) const {
    return index < boxes_.size() ? boxes_[index] : CharBox{};
}

void ScriptWriter::WriteBlock(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    blockRect_ = {Low16(Scale(left)), Low16(Scale(top)), Low16(Scale(right)), Low16(Scale(bottom))};

    // A block without boxes (or with too few) is repaired from empty boxes.
    if (boxes_.size() < blockText_.size() + 1) boxes_.resize(blockText_.size() + 1);
    RepairBlockGeometry(blockText_.size(), boxes_, lines_, blockRect_);
    for (PageLayoutSink* sink : sinks_) sink->Block(blockText_, boxes_, lines_);
    for (const LineRecord& line : lines_) {
        WriteLine(line);
        if (line.count != 0 && lineOpen_) {
            if (textLevel_ == 1) WriteRaw("\"");
            WriteRaw(")");
        }
        lineOpen_ = false;
        wordWritten_ = false;
    }
    lines_.clear();
    // The script goes out in large pieces; memory stays bounded by a block.
    if (out_.Size() > kFlushThreshold) Flush();
}

void ScriptWriter::WriteLine(const LineRecord& line) {
    if (line.count == 0) return;
    int l = line.left, t = line.top, r = line.right, b = line.bottom;
    if (l == r) ++r;
    if (t == b) ++b;
    lineX1_ = l, lineY1_ = FlipY(pageHeight_, t), lineX2_ = r, lineY2_ = FlipY(pageHeight_, b);
    if (textLevel_ == 3)
        WriteLineCharacters(line.count);
    else
        WriteLineWords(line.count);
}

void ScriptWriter::OpenLine() {
    lineOpen_ = true;
    if (!Writing()) return;
    const HeldBox held(lineX1_, lineY1_, lineX2_, lineY2_);
    out_.AppendBox("\n (line ", held.x1, held.y1, held.x2, held.y2);
    if (textLevel_ == 1) out_.Append(" \"");
}

void ScriptWriter::WriteLineCharacters(uint32_t count) {
    OpenLine();
    for (uint32_t i = 0; i < count; ++i) {
        char16_t c = UnitAt(cursor_);
        CharBox box = BoxAt(cursor_);
        ++cursor_;
        bool stop = false;
        if (c == u'\t') c = u' ';
        if (c == kHyphenMark) c = u'-', stop = true;
        if (c == kLineBreak) {
            if (count != 1) break;
            c = u'-';
        }
        WriteItem(box, std::u16string_view(&c, 1));
        if (stop) {
            ++cursor_; // over the separator that follows the hyphen mark
            break;
        }
    }
}

void ScriptWriter::WriteLineWords(uint32_t count) {
    static constexpr char16_t kBlank[] = u" ";
    uint32_t remaining = count;
    const std::size_t textSize = blockText_.size();
    while (remaining > 0) {
        // The word is the run of units from `start` up to a blank or the line's end.
        const std::size_t start = cursor_;
        std::size_t length = 0;
        std::size_t at = cursor_;
        CharBox rect;
        // Each unit of the word widens its rectangle.
        auto take = [&](const CharBox& box) {
            if (length == 0) {
                rect = box;
            } else {
                rect.top = std::min(rect.top, box.top);
                rect.bottom = std::max(rect.bottom, box.bottom);
                rect.right = box.right;
            }
            ++length;
        };
        // Within the text (WriteBlock keeps a box for every unit and one more)...
        const char16_t* const text = blockText_.data();
        const CharBox* const boxes = boxes_.data();
        const std::size_t end = std::min<std::size_t>(textSize, at + remaining);
        bool blank = false;
        while (at < end) {
            const char16_t c = text[at];
            const CharBox& box = boxes[at];
            ++at;
            --remaining;
            if (c == u' ' || c == u'\t') {
                blank = true;
                break;
            }
            take(box);
        }
        // ...and past it, where units read as zero.
        while (!blank && remaining > 0) {
            take(BoxAt(at));
            ++at;
            --remaining;
        }
        cursor_ = at;
        // The line's separator is not part of its last word (its box still counts).
        if (length > 0 && remaining == 0 && at < textSize) --length;
        if (length == 0) continue;

        // Units past the block text read as zero, which ends the text.
        const std::size_t inText = start < textSize ? std::min(length, textSize - start) : 0;
        std::u16string_view word(blockText_.data() + std::min(start, textSize), inText);
        bool setCarry = false;
        if (UnitAt(start + length - 1) == kHyphenMark) {
            word.remove_suffix(1);
            if (joinHyphens_) {
                // A word split over several lines collects all its first parts.
                hyphenCarry_.append(word);
                word = kBlank;
                setCarry = true;
            } else {
                wordScratch_.assign(word);
                wordScratch_ += u'-';
                word = wordScratch_;
            }
        }
        if (joinHyphens_ && !hyphenCarry_.empty() && !setCarry) {
            wordScratch_ = hyphenCarry_;
            wordScratch_.append(word);
            hyphenCarry_.clear();
            word = wordScratch_;
        }
        WriteItem(rect, word);
    }
}

bool ScriptWriter::WriteItem(const CharBox& box, std::u16string_view text) {
    // A text that converts to nothing (it is empty or starts with a zero unit) is
    // left out whole, so the expression stays balanced. Every other unit gives at
    // least one byte, and the round trip through the narrow code page (without
    // direct UTF-8) changes nothing here, as that code page is UTF-8.
    if (text.empty() || text[0] == 0) return false;
    if (textLevel_ != 3 && !lineOpen_) OpenLine();
    if (textLevel_ == 1) {
        if (Writing()) {
            if (wordWritten_) out_.Append(' ');
            out_.AppendEscapedText(text, plainUtf8_);
        }
        wordWritten_ = true;
        return true;
    }
    if (!Writing()) return true;
    int x1 = box.left, y1 = FlipY(pageHeight_, box.top), x2 = box.right, y2 = FlipY(pageHeight_, box.bottom);
    if (x1 == x2) ++x2;
    if (y1 == y2) y2 = Wrap32(static_cast<int64_t>(y2) - 1);
    const HeldBox held(x1, y1, x2, y2);
    out_.AppendBox(textLevel_ == 3 ? "\n  (char " : "\n  (word ", held.x1, held.y1, held.x2, held.y2);
    out_.Append(" \"");
    out_.AppendEscapedText(text, plainUtf8_);
    out_.Append("\")");
    return true;
}

void ScriptWriter::EndPage() {
    if (!pageOpen_) return;
    WriteRaw("\n)\n\n.\n");
    pageOpen_ = false;
    for (PageLayoutSink* sink : sinks_) sink->EndPage();
}

void ScriptWriter::AbortPage() {
    EndPage();
}

void ScriptWriter::Finish() {
    if (finished_) return;
    finished_ = true;
    html_.Finish();
    EndPage();
    for (PageLayoutSink* sink : sinks_) sink->Finish();
    // "save" only follows a script that reached its stream whole: after any
    // failed write of the run, djvused must not save a book from a cut script.
    Flush();
    if (Writing()) record_.Flush(script_);
    if (record_.FailureCount() == failuresAtStart_) {
        WriteRaw("\n\nsave\n");
        Flush();
        if (Writing()) record_.Flush(script_);
    }
    blockText_.clear();
    blockText_.shrink_to_fit();
    boxes_.clear();
    boxes_.shrink_to_fit();
    lines_.clear();
}

} // namespace engine
