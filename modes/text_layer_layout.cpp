/*
 * Reads a djvused text script and passes each page's hidden text to a PageLayoutSink as blocks of
 * lines, with one box for every UTF-16 unit. Run scans the script's lines; a "select" line sets
 * the page number, and each zone expression is parsed by Zone into a tree in nodes_. Page and Walk
 * then flatten that tree into the shared text_, boxes_ and lines_ buffers, which EndBlock passes
 * on and empties. Coordinates are turned from bottom-up to top-down and clamped to 16 bits. The
 * sink's Finish is called only when the whole input was read.
 */
#include "modes/text_layer_layout.h"

#include "engine/ascii_case.h"
#include "engine/codepage.h"
#include "engine/page_layout.h"
#include "modes/text_layer_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace modes {
namespace {

// The zone kinds in the order djvused nests them, and a string standing in a zone.
enum Kind { kPage, kColumn, kRegion, kPara, kLine, kWord, kChar, kText };
// A keyword's index here equals its Kind, so Zone derives the kind from the position found; kText
// has no keyword and comes only from strings.
constexpr std::array<std::string_view, 7> kKeywords = {"page", "column", "region", "para",
                                                       "line", "word",   "char"};

// Bounds Zone's recursion; a deeper zone makes the input fail.
constexpr std::size_t kDepthLimit = 256;
constexpr std::size_t kStringLimit = std::size_t{1} << 20;

// Children are indices into nodes_ rather than references, because push_back may reallocate the
// vector while a zone is still being read.
struct Node {
    Kind kind = kPage;
    // Missing coordinates stay 0; numbers after the fourth are read but dropped.
    long box[4] = {0, 0, 0, 0}; // xmin ymin xmax ymax, bottom-up
    std::string text;           // kText only
    std::vector<std::size_t> children;
};

class LayoutReader {
  public:
    LayoutReader(std::FILE* input, engine::PageLayoutSink& sink, const std::string& documentName,
                 std::FILE* errors)
        : reader_(input), sink_(sink), errors_(errors), documentName_(documentName) {}

    int Run();

  private:
    int Get() { return reader_.Get(); }
    int Peek() { return reader_.Peek(); }
    bool Fail();

    bool Zone(std::size_t depth, std::size_t& index);
    bool String(std::string& decoded);

    // Turning one page's zones into blocks of lines.
    void Page(const Node& page);
    void Walk(const Node& zone);
    void Line(const Node& line);
    void LineItem(const Node& item, const Node& holder);
    void AddWord(std::string_view utf8, const engine::CharBox& box);
    void AddChar(const Node& c);
    void EndChars();
    void EndLine(const engine::CharBox* rect);
    void EndBlock();
    engine::CharBox Flipped(const long box[4]) const;
    std::string TextOf(const Node& node) const;

    TextLayerReader reader_;
    engine::PageLayoutSink& sink_;
    std::FILE* errors_;
    const std::string& documentName_;

    std::vector<Node> nodes_;
    // The page the next expression belongs to; selected_ records that a "select" line has already
    // set it.
    int pageNumber_ = 0;
    bool selected_ = false;
    long pageHeight_ = 0;

    std::u16string text_;
    std::vector<engine::CharBox> boxes_;
    std::vector<engine::LineRecord> lines_;
    // Offset in text_ where the line being gathered starts; text_.size() == lineStart_ means that
    // line has no words yet.
    std::size_t lineStart_ = 0;
    engine::CharBox lineRect_{}; // the union of the words of a line standing in no line zone
    std::string chars_;          // characters gathered into a word
    engine::CharBox charsRect_{};
};

// Reports the reader's current text line, with its number and at most 400 bytes of it, and returns
// false so that callers can write return Fail().
bool LayoutReader::Fail() {
    long number = 0;
    const std::string line = reader_.FaultLine(number);
    std::fprintf(errors_, "\n>### Error in file: \"%s\"", documentName_.c_str());
    std::fprintf(errors_, "\n>@@@ Invalid text layer in line %ld:\n\"%.400s\"", number, line.c_str());
    return false;
}

int LayoutReader::Run() {
    while (true) {
        int c = Peek();
        while (c == ' ' || c == '\t') {
            Get();
            c = Peek();
        }
        if (c == EOF) break;
        if (c == '(') {
            Get();
            nodes_.clear();
            std::size_t page = 0;
            if (!Zone(0, page)) return -1;
            // Without a preceding "select", each expression takes the next number: "select 5", an
            // expression, then another expression gives pages 5 and 6; the first unselected
            // expression is page 1.
            if (!selected_) ++pageNumber_;
            selected_ = false;
            Page(nodes_[page]);
            reader_.SkipRestOfLine();
            continue;
        }
        // atoi reads the text after "select": "select 12" gives 12. A missing or non-positive
        // number gives 0 or less and leaves the numbering as it was.
        const std::string command = reader_.RestOfLine(TextLayerReader::kReportedLineLimit);
        if (!engine::StartsWithIgnoringCase(command, "select")) continue; // set-txt, ".", save, ...
        const std::string_view rest = std::string_view(command).substr(6);
        const int number = std::atoi(std::string(rest).c_str());
        if (number > 0) {
            pageNumber_ = number;
            selected_ = true;
        }
    }
    // On a failure Run has already returned -1, so the sink is finished only after a complete
    // read.
    sink_.Finish();
    return 0;
}

// One zone, its "(" read: the keyword, the coordinates, strings and zones up to its ")".
bool LayoutReader::Zone(std::size_t depth, std::size_t& index) {
    std::string keyword;
    const bool ended = reader_.ReadKeyword(keyword);
    const auto found = std::find(kKeywords.begin(), kKeywords.end(), keyword);
    if (!ended || found == kKeywords.end()) return Fail();
    // The parent is pushed before its children, so the root of every expression is node 0;
    // nodes_[index] is looked up again after each child because the vector may have moved.
    index = nodes_.size();
    nodes_.push_back({});
    nodes_[index].kind = static_cast<Kind>(found - kKeywords.begin());
    int numbers = 0;
    while (true) {
        const int c = Get();
        if (c == EOF) return Fail();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // A closing parenthesis ends the zone whatever number of coordinates it had.
        if (c == ')') return true;
        if (c == '(') {
            std::size_t child = 0;
            if (depth + 1 >= kDepthLimit) return Fail();
            if (!Zone(depth + 1, child)) return false;
            nodes_[index].children.push_back(child);
        } else if (c == '"') {
            Node text;
            text.kind = kText;
            if (!String(text.text)) return Fail();
            nodes_[index].children.push_back(nodes_.size());
            nodes_.push_back(std::move(text));
        } else {
            // A token runs up to the next delimiter and keeps at most 32 bytes; strtol must use
            // all of it, so "12x" fails while "-5" is accepted.
            std::string token(1, static_cast<char>(c));
            while (!IsTextLayerDelimiter(Peek())) {
                const int next = Get();
                if (token.size() < 32) token += static_cast<char>(next);
            }
            char* end = nullptr;
            const long value = std::strtol(token.c_str(), &end, 10);
            if (*end != '\0') return Fail();
            if (numbers < 4) nodes_[index].box[numbers] = value;
            ++numbers;
        }
    }
}

// A double-quoted string on this text line, its escapes decoded to bytes.
bool LayoutReader::String(std::string& decoded) {
    return reader_.ReadString([&](char c, bool control) {
        // Control characters never reach a word; the letters of other escapes are dropped.
        if (!control && decoded.size() < kStringLimit) decoded += c;
    });
}

// Flips a bottom-up box into top-down page coordinates, whichever corners it names. With a page
// height of 1000 and box 10 100 50 120, the result is left 10, top 880, right 50, bottom 900.
engine::CharBox LayoutReader::Flipped(const long box[4]) const {
    auto clamp = [](long v) { return static_cast<uint16_t>(std::clamp(v, 0L, 65535L)); };
    const long top = pageHeight_ - std::max(box[1], box[3]), bottom = pageHeight_ - std::min(box[1], box[3]);
    return {clamp(std::min(box[0], box[2])), clamp(top), clamp(std::max(box[0], box[2])), clamp(bottom)};
}

// Joins the strings of all zones below the node, depth first and with no separator.
std::string LayoutReader::TextOf(const Node& node) const {
    if (node.kind == kText) return node.text;
    std::string text;
    for (std::size_t child : node.children) text += TextOf(nodes_[child]);
    return text;
}

void LayoutReader::Page(const Node& page) {
    // The page's size is the larger of its two coordinates on each axis; pageHeight_ must be set
    // before Walk because Flipped uses it.
    pageHeight_ = std::max(page.box[1], page.box[3]);
    const long width = std::max(page.box[0], page.box[2]);
    sink_.BeginPage(pageNumber_, static_cast<int>(std::clamp(width, 0L, 65535L)),
                    static_cast<int>(std::clamp(pageHeight_, 0L, 65535L)), std::string());
    Walk(page);
    sink_.EndPage();
}

// A zone larger than a line: its lines, and the words standing in it, form its
// block; a zone inside it ends that block and makes its own.
void LayoutReader::Walk(const Node& zone) {
    // A sub-zone first ends the open line and block so that its text is never merged with its
    // parent's; after the last child, whatever was gathered loose is ended too.
    for (std::size_t index : zone.children) {
        const Node& child = nodes_[index];
        if (child.kind < kLine) {
            EndLine(&lineRect_);
            EndBlock();
            Walk(child);
        } else if (child.kind == kLine) {
            EndLine(&lineRect_);
            Line(child);
        } else if (child.kind == kText) {
            // The whole text of the zone: one line on the zone's box.
            EndLine(&lineRect_);
            const engine::CharBox rect = Flipped(zone.box);
            LineItem(child, zone);
            EndLine(&rect);
        } else {
            // Words and characters standing straight in the zone gather into one loose line whose
            // box is lineRect_, the union of their boxes.
            LineItem(child, zone);
        }
    }
    EndLine(&lineRect_);
    EndBlock();
}

// The line record takes the line zone's own box, not the union of its words.
void LayoutReader::Line(const Node& line) {
    for (std::size_t index : line.children) LineItem(nodes_[index], line);
    const engine::CharBox rect = Flipped(line.box);
    EndLine(&rect);
}

// A word, a character, a string or a line within the line being gathered.
void LayoutReader::LineItem(const Node& item, const Node& holder) {
    switch (item.kind) {
    case kWord:
        // Characters gathered before a word are ended first, so they form a word of their own that
        // comes before it.
        EndChars();
        AddWord(TextOf(item), Flipped(item.box));
        break;
    case kChar:
        AddChar(item);
        break;
    case kText: {
        EndChars();
        const engine::CharBox box = Flipped(holder.box);
        std::string_view rest = item.text;
        // Every word of the string gets the holder's box; runs of blanks leave empty pieces, which
        // AddWord drops.
        while (!rest.empty()) {
            const std::size_t blank = rest.find_first_of(" \t");
            AddWord(rest.substr(0, blank), box);
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
        break;
    }
    default:
        // A zone of a larger kind inside a line lends its own box to the strings it holds.
        for (std::size_t index : item.children) LineItem(nodes_[index], item);
        break;
    }
}

void LayoutReader::AddChar(const Node& c) {
    const std::string text = TextOf(c);
    // A blank character ends the word being gathered; any other character extends it and widens
    // charsRect_ to cover its box.
    if (text.find_first_not_of(" \t") == std::string::npos) {
        EndChars();
        return;
    }
    const engine::CharBox box = Flipped(c.box);
    if (chars_.empty()) {
        charsRect_ = box;
    } else {
        charsRect_ = {std::min(charsRect_.left, box.left), std::min(charsRect_.top, box.top),
                      std::max(charsRect_.right, box.right), std::max(charsRect_.bottom, box.bottom)};
    }
    chars_ += text;
}

void LayoutReader::EndChars() {
    if (chars_.empty()) return;
    // The moved-from string is cleared so that the next character starts a new word.
    const std::string word = std::move(chars_);
    chars_.clear();
    AddWord(word, charsRect_);
}

// The word's units, each on the word's box, after a blank when the line has words.
void LayoutReader::AddWord(std::string_view utf8, const engine::CharBox& box) {
    // Control units and DEL are dropped; a word holding nothing else adds nothing, not even a
    // separating blank.
    std::u16string units;
    for (char16_t unit : engine::Utf8ToUtf16(utf8))
        if (unit >= 0x20 && unit != 0x7F) units += unit;
    if (units.empty()) return;
    const bool first = text_.size() == lineStart_;
    // The blank before a later word gets that word's box, so boxes_ always has one entry per unit
    // of text_.
    if (!first) {
        text_ += u' ';
        boxes_.push_back(box);
        lineRect_ = {std::min(lineRect_.left, box.left), std::min(lineRect_.top, box.top),
                     std::max(lineRect_.right, box.right), std::max(lineRect_.bottom, box.bottom)};
    } else {
        lineRect_ = box;
    }
    text_ += units;
    boxes_.insert(boxes_.end(), units.size(), box);
}

// Ends the line being gathered on `rect`: a separator unit on the last word's box closes it.
void LayoutReader::EndLine(const engine::CharBox* rect) {
    EndChars();
    if (text_.size() == lineStart_) return;
    // The line ends with a '\r' unit; its length counts that unit, so the words "ab" and "c" give
    // "ab c\r", a length of 5.
    text_ += u'\r';
    boxes_.push_back(boxes_.back());
    const engine::CharBox r = *rect;
    lines_.push_back({r.left, r.top, r.right, r.bottom, static_cast<uint32_t>(text_.size() - lineStart_)});
    lineStart_ = text_.size();
}

void LayoutReader::EndBlock() {
    // A block with no line is not passed on; the buffers are emptied in either case, ready for the
    // next block.
    if (!lines_.empty()) sink_.Block(text_, boxes_, lines_);
    text_.clear();
    boxes_.clear();
    lines_.clear();
    lineStart_ = 0;
}

} // namespace

int ConvertTextLayerToLayout(std::FILE* input, engine::PageLayoutSink& sink, const std::string& documentName,
                             std::FILE* errors) {
    return LayoutReader(input, sink, documentName, errors).Run();
}

} // namespace modes
