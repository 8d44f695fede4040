#include "lispgen.h"

#include "codepage.h"
#include "htmlgen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>

namespace engine {
namespace {

uint16_t Low16(int value) { return static_cast<uint16_t>(static_cast<uint32_t>(value)); }

// Bytes that stand for themselves inside a quoted string.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
    for (char special : {'"', '(', ')', '\\'}) plain[static_cast<unsigned char>(special)] = false;
    return plain;
}();

// UTF-8 bytes as djvused reads them inside a quoted string: printable ASCII as
// itself, everything else (quotes, parentheses, backslash, control bytes, DEL and
// every non-ASCII byte) as a backslash and three octal digits. Escaping control
// bytes keeps a "." line inside a word from ending the set-txt expression.
void AppendEscaped(std::string& out, const std::string& utf8) {
    // Room for the worst case (every byte escaped), cut back to what was written.
    const std::size_t start = out.size();
    out.resize(start + 4 * utf8.size());
    char* end = out.data() + start;
    for (unsigned char byte : utf8) {
        if (kPlain[byte]) {
            *end++ = static_cast<char>(byte);
        } else {
            *end++ = '\\';
            *end++ = static_cast<char>('0' + ((byte >> 6) & 7));
            *end++ = static_cast<char>('0' + ((byte >> 3) & 7));
            *end++ = static_cast<char>('0' + (byte & 7));
        }
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
}

// An item head: the prefix, then four numbers as printf's %d writes them, separated by blanks.
void AppendHead(std::string& out, std::string_view prefix, const std::array<int, 4>& values) {
    char text[96]; // a prefix of up to 32 characters and four numbers of up to 11 fit
    char* const last = text + sizeof text;
    char* end = text + prefix.copy(text, 32);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && end != last) *end++ = ' ';
        end = std::to_chars(end, last, values[i]).ptr;
    }
    out.append(text, end);
}

} // namespace

ScriptWriter::ScriptWriter(std::FILE* script, bool suppress, bool joinHyphens, std::FILE* html,
                           const std::string& outputPath, bool directUtf8, int textLevel)
    : script_(script), suppress_(suppress), html_(html), htmlTitle_(HtmlTitleFor(outputPath)),
      joinHyphens_(joinHyphens), directUtf8_(directUtf8), textLevel_(textLevel) {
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

void ScriptWriter::Write(const char* format, ...) {
    if (suppress_ || script_ == nullptr) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) std::fwrite(buffer, 1, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1), script_);
}

void ScriptWriter::WriteRaw(std::string_view text) {
    if (suppress_ || script_ == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), script_);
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
    Write("\n(page 0 0 %d %d", pageWidth_, pageHeight_);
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
}

void ScriptWriter::AddCharBox(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    if (boxes_.size() >= boxCapacity_) return;
    boxes_.push_back({Low16(Scale(left)), Low16(Scale(top)), Low16(Scale(right)), Low16(Scale(bottom))});
}

void ScriptWriter::AddLine(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t charCount) {
    if (charCount == 0) return;
    lines_.push_back({Low16(Scale(left)), Low16(Scale(top)), Low16(Scale(right)), Low16(Scale(bottom)), charCount});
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
            int top = blockRect_.top + h * static_cast<int>(lineIndex);
            t = Low16(top);
            b = Low16(top + h);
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
        int w = (static_cast<int>(box[j].left) - static_cast<int>(box[n - 1].right)) / static_cast<int>(j - n);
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
    lineX1_ = l, lineY1_ = pageHeight_ - t, lineX2_ = r, lineY2_ = pageHeight_ - b;
    if (textLevel_ == 3)
        WriteLineCharacters(line.count);
    else
        WriteLineWords(line.count);
}

void ScriptWriter::OpenLine() {
    std::string head;
    AppendHead(head, "\n (line ", {lineX1_, lineY1_, lineX2_, lineY2_});
    if (textLevel_ == 1) head += " \"";
    WriteRaw(head);
    lineOpen_ = true;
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
    uint32_t remaining = count;
    while (remaining > 0) {
        std::u16string word;
        CharBox rect;
        while (remaining > 0) {
            char16_t c = UnitAt(cursor_);
            CharBox box = BoxAt(cursor_);
            ++cursor_;
            --remaining;
            if (c == u' ' || c == u'\t') break;
            if (word.empty()) {
                rect = box;
            } else {
                rect.top = std::min(rect.top, box.top);
                rect.bottom = std::max(rect.bottom, box.bottom);
                rect.right = box.right;
            }
            word += c;
        }
        // The line's separator is not part of its last word (its box still counts).
        if (!word.empty() && remaining == 0 && cursor_ < blockText_.size()) word.pop_back();

        bool setCarry = false;
        if (!word.empty() && word.back() == kHyphenMark) {
            word.pop_back();
            if (joinHyphens_) {
                // A word split over several lines collects all its first parts.
                hyphenCarry_ += word;
                word.assign(1, u' ');
                setCarry = true;
            } else {
                word += u'-';
            }
        }
        if (word.empty()) continue;
        if (joinHyphens_ && !hyphenCarry_.empty() && !setCarry) {
            word = hyphenCarry_ + word;
            hyphenCarry_.clear();
        }
        WriteItem(rect, word);
    }
}

bool ScriptWriter::WriteItem(const CharBox& box, std::u16string_view text) {
    std::string utf8 = directUtf8_ ? Utf16ToUtf8(text) : Utf16ToUtf8(RoundTripThroughAnsi(text));
    // A text that converts to nothing is left out whole, so the expression stays balanced.
    if (utf8.empty()) return false;
    if (textLevel_ != 3 && !lineOpen_) OpenLine();

    // One buffer for every item: a book has hundreds of thousands of them.
    std::string& item = item_;
    item.clear();
    if (textLevel_ == 1) {
        if (wordWritten_) item += ' ';
        wordWritten_ = true;
        AppendEscaped(item, utf8);
        WriteRaw(item);
        return true;
    }
    int x1 = box.left, y1 = pageHeight_ - box.top, x2 = box.right, y2 = pageHeight_ - box.bottom;
    if (x1 == x2) ++x2;
    if (y1 == y2) --y2;
    AppendHead(item, textLevel_ == 3 ? "\n  (char " : "\n  (word ", {x1, y1, x2, y2});
    item += " \"";
    AppendEscaped(item, utf8);
    item += "\")";
    WriteRaw(item);
    return true;
}

void ScriptWriter::EndPage() {
    if (!pageOpen_) return;
    Write("\n)\n\n.\n");
    pageOpen_ = false;
}

void ScriptWriter::AbortPage() { EndPage(); }

void ScriptWriter::Finish() {
    if (finished_) return;
    finished_ = true;
    if (html_ != nullptr) {
        WriteHtmlTail(html_);
        std::fclose(html_);
        html_ = nullptr;
    }
    EndPage();
    Write("\n\nsave\n");
    if (script_ != nullptr && !suppress_) std::fflush(script_);
    blockText_.clear();
    blockText_.shrink_to_fit();
    boxes_.clear();
    boxes_.shrink_to_fit();
    lines_.clear();
}

} // namespace engine
