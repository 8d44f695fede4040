#include "lispgen.h"

#include "checked_output.h"
#include "htmlgen.h"
#include "script_output.h"

#include <algorithm>
#include <cstdarg>

namespace engine {
namespace {

uint16_t Low16(int value) {
    return static_cast<uint16_t>(static_cast<uint32_t>(value));
}

// 32-bit arithmetic that wraps instead of overflowing: a damaged work file can
// give a page height anywhere in the int range.
int Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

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

ScriptWriter::ScriptWriter(std::FILE* script, bool suppress, bool joinHyphens, std::FILE* html,
                           const std::string& outputPath, bool directUtf8, int textLevel)
    : script_(script), suppress_(suppress), html_(html), htmlTitle_(HtmlTitleFor(outputPath)),
      joinHyphens_(joinHyphens), directUtf8_(directUtf8), textLevel_(textLevel),
      failuresAtStart_(OutputFailureCount()) {
    WriteHtmlHeader(html_, htmlTitle_);
}

ScriptWriter::~ScriptWriter() {
    // The HTML stream belongs to the writer; a run that never finished still closes it.
    if (html_ != nullptr) std::fclose(html_);
}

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
    out_.FlushTo(Writing() ? script_ : nullptr);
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
    WriteHtmlPageSeparator(html_, pageNumber);
}

void ScriptWriter::SetBlockText(const char16_t* units, int n) {
    if (units == nullptr || n < 0) n = 0;
    blockText_.assign(units != nullptr ? units : u"", static_cast<std::size_t>(n));
    cursor_ = 0;
    WriteHtmlParagraph(html_, blockText_, directUtf8_);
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

    // Lines own consecutive runs of the block text; a count that runs past the
    // text is cut back so that no line reaches beyond it.
    std::size_t available = blockText_.size();
    for (LineRecord& line : lines_) {
        line.count = static_cast<uint32_t>(std::min<std::size_t>(line.count, available));
        available -= line.count;
    }
    // A block without boxes (or with too few) is repaired from empty boxes.
    if (boxes_.size() < blockText_.size() + 1) boxes_.resize(blockText_.size() + 1);

    std::size_t firstBox = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].count == 0) continue;
        RepairLine(lines_[i], firstBox, i);
        firstBox += lines_[i].count;
    }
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

void ScriptWriter::RepairLine(LineRecord& line, std::size_t firstBox, std::size_t lineIndex) {
    CharBox* box = boxes_.data() + firstBox;
    const std::size_t count = line.count;

    // A line without a rectangle takes the extent of its boxes; without any
    // vertical extent, an equal share of the block's height by its position.
    if (line.left == 0 && line.right == 0) {
        uint16_t l, t, r, b;
        if (box[0].Empty()) {
            l = blockRect_.left;
            r = static_cast<uint16_t>(blockRect_.left + 1);
            t = b = 0;
        } else {
            l = box[0].left, t = box[0].top, r = box[0].right, b = box[0].bottom;
        }
        for (std::size_t k = 1; k < count; ++k) {
            if (box[k].Empty()) continue;
            t = std::min(t, box[k].top);
            b = std::max(b, box[k].bottom);
            r = box[k].right;
        }
        if (t == 0 || b == 0) {
            int h = (static_cast<int>(blockRect_.bottom) - static_cast<int>(blockRect_.top)) /
                    static_cast<int>(lines_.size());
            if (h == 0) h = 1;
            int top = Wrap32(blockRect_.top + static_cast<int64_t>(h) * static_cast<int64_t>(lineIndex));
            t = Low16(top);
            b = Low16(Wrap32(static_cast<int64_t>(top) + h));
        }
        line.left = l, line.top = t, line.right = r, line.bottom = b;
    }

    // The separator's box sits at the right end of the line.
    if (box[count - 1].Empty())
        box[count - 1] = {static_cast<uint16_t>(line.right - 1), line.top, line.right, line.bottom};

    // Runs of missing boxes share the gap up to the next known box.
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t j = 0; j < count; ++j) {
        if (box[j].Empty()) {
            if (!inRun) runStart = j, inRun = true;
            continue;
        }
        if (!inRun) continue;
        inRun = false;
        std::size_t n = runStart;
        if (n == 0) {
            box[0] = {line.left, line.top, static_cast<uint16_t>(line.left + 1), line.bottom};
            n = 1;
        }
        if (j < n + 1) continue;
        int w =
            (static_cast<int>(box[j].left) - static_cast<int>(box[n - 1].right)) / static_cast<int>(j - n);
        if (w < 0) w = 0;
        if (w == 0) w = 1;
        for (std::size_t k = n; k < j; ++k) {
            const CharBox& prev = box[k - 1];
            box[k] = {prev.right, prev.top, Low16(prev.right + w), prev.bottom};
        }
    }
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
}

void ScriptWriter::AbortPage() {
    EndPage();
}

void ScriptWriter::Finish() {
    if (finished_) return;
    finished_ = true;
    if (html_ != nullptr) {
        WriteHtmlTail(html_);
        CloseOutput(html_);
    }
    EndPage();
    // "save" only follows a script that reached its stream whole: after any
    // failed write of the run, djvused must not save a book from a cut script.
    Flush();
    if (Writing()) FlushOutput(script_);
    if (OutputFailureCount() == failuresAtStart_) {
        WriteRaw("\n\nsave\n");
        Flush();
        if (Writing()) FlushOutput(script_);
    }
    blockText_.clear();
    blockText_.shrink_to_fit();
    boxes_.clear();
    boxes_.shrink_to_fit();
    lines_.clear();
}

} // namespace engine
