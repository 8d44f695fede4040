#include "modes/text_layer_html.h"

#include "engine/ascii_case.h"
#include "engine/html_page_writer.h"
#include "modes/text_layer_reader.h"

#include <array>
#include <string_view>
#include <vector>

namespace modes {
namespace {

// The zone kinds in the order djvused nests them; a zone holds zones of later kinds only.
enum Kind { kPage, kColumn, kRegion, kPara, kLine, kWord, kChar };
constexpr std::array<std::string_view, 7> kKeywords = {"page", "column", "region", "para",
                                                       "line", "word",   "char"};
constexpr std::array<const char*, 7> kReportNames = {"PAGE", "COLUMN", "REGION", "PARA",
                                                     "LINE", "WORD",   "CHAR"};

// Zones nest seven deep in any book; far deeper nesting is no text layer.
constexpr std::size_t kDepthLimit = 256;

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

struct Zone {
    Kind kind;
    bool lastChildWasLine = false; // the last thing in it was a line of text
    long lastLineEnd = -1;         // the text line on which that line of text ended
};

class TextLayerConverter {
  public:
    TextLayerConverter(std::FILE* input, std::FILE* html, const std::string& documentName, std::FILE* errors)
        : reader_(input), html_(html), errors_(errors), documentName_(documentName) {}

    int Run();

  private:
    int Get() { return reader_.Get(); }
    int Peek() { return reader_.Peek(); }

    // The expressions.
    bool Expression();
    bool OpenZone();
    void CloseZone();
    bool String(std::string& decoded);

    // What the zones' text does to the lines of the HTML.
    void OnString(const std::string& text);
    void CloseOpenLine();
    void NoteLineEnd();
    bool InsideLine() const { return linesOpen_ > 0; }

    // Writing.
    void AppendToLine(std::string_view text);
    void Flush();
    void EndParagraph();
    void Put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), html_); }
    bool Fail(const char* format);
    bool FailInZone();

    TextLayerReader reader_;
    engine::OutputRecord output_; // the page's writes; the caller checks the stream
    std::FILE* html_;
    std::FILE* errors_;
    const std::string& documentName_;

    std::vector<Zone> zones_;
    int linesOpen_ = 0;
    bool looseLine_ = false;    // words outside any line zone are being gathered into a line
    bool charsPending_ = false; // characters were appended: a blank ends their word
    std::string current_;       // the line being read
    std::string pending_;       // the previous line, not written yet
};

bool TextLayerConverter::Fail(const char* format) {
    long number = 0;
    const std::string line = reader_.FaultLine(number);
    char message[400];
    std::snprintf(message, sizeof message, format, line.c_str());
    std::fprintf(errors_, "\n>### Error in file: \"%s\"", documentName_.c_str());
    std::fprintf(errors_, "\n>@@@ %s", message);
    return false;
}

// A report naming the zone the fault stands in: a word or character counts as
// part of its line, or of its zone when it stands in none.
bool TextLayerConverter::FailInZone() {
    Kind kind = kPage;
    for (auto zone = zones_.rbegin(); zone != zones_.rend(); ++zone)
        if (zone->kind <= kLine) {
            kind = zone->kind;
            break;
        }
    std::string format = std::string("Invalid ") + kReportNames[kind] + " line:\n\"%s\"";
    return Fail(format.c_str());
}

int TextLayerConverter::Run() {
    std::size_t slash = documentName_.rfind('/');
    engine::WriteHtmlHeader(output_, html_,
                            slash == std::string::npos ? documentName_ : documentName_.substr(slash + 1));
    while (true) {
        int c = Peek();
        while (IsBlank(c)) {
            Get();
            c = Peek();
        }
        if (c == EOF) break;
        if (c == '\n' || c == '\r' || c == '#') {
            reader_.SkipRestOfLine();
        } else if (c == '(') {
            if (!Expression()) return -1;
            reader_.SkipRestOfLine();
        } else {
            const std::string command = reader_.RestOfLine(kTextLayerLineLimit);
            if (!engine::StartsWithIgnoringCase(command, "select")) continue; // set-txt, ".", save, ...
            const std::string_view rest = std::string_view(command).substr(6);
            if (rest.starts_with(';')) continue;
            Put("\n<br>--------------- page: ");
            Put(rest);
            Put(" -----------<br>&nbsp;&nbsp;");
        }
    }
    engine::WriteHtmlTail(output_, html_);
    return 0;
}

// One zone expression, from its "(" to the ")" that closes it.
bool TextLayerConverter::Expression() {
    zones_.clear();
    linesOpen_ = 0;
    looseLine_ = charsPending_ = false;
    current_.clear();
    pending_.clear();
    Get(); // "("
    if (!OpenZone()) return Fail("Invalid line:\n\"%s\"");
    while (true) {
        const int c = Get();
        if (c == EOF) return FailInZone();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '#' && reader_.AtLineStart()) {
            reader_.SkipRestOfLine();
        } else if (c == '(') {
            if (zones_.size() >= kDepthLimit || !OpenZone()) return FailInZone();
        } else if (c == ')') {
            CloseZone();
            if (zones_.empty()) return true;
        } else if (c == '"') {
            std::string text;
            if (!String(text)) return FailInZone();
            OnString(text);
        } else {
            reader_.SkipToken(); // a coordinate, or anything else djvused would have refused
        }
    }
}

// The keyword after a "(" (in any letter case); false when it names no zone.
bool TextLayerConverter::OpenZone() {
    std::string keyword;
    if (!reader_.ReadKeyword(keyword)) return false;
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
        if (keyword != kKeywords[k]) continue;
        const Kind kind = static_cast<Kind>(k);
        if (kind <= kLine) {
            // A zone or a line of its own ends the words gathered outside any line.
            if (!InsideLine()) CloseOpenLine();
            if (kind == kLine && !InsideLine()) current_.clear();
        } else if (!InsideLine() && !looseLine_) {
            looseLine_ = true;
            current_.clear();
        }
        if (kind == kLine) ++linesOpen_;
        zones_.push_back({kind});
        return true;
    }
    return false;
}

void TextLayerConverter::CloseZone() {
    // Words gathered straight in a zone end with it, as a line of that zone.
    if (zones_.back().kind < kLine) CloseOpenLine();
    const Zone zone = zones_.back();
    zones_.pop_back();
    switch (zone.kind) {
    case kChar:
        return;
    case kWord:
        if (charsPending_) AppendToLine(" ");
        charsPending_ = false;
        return;
    case kLine:
        if (--linesOpen_ > 0) return; // a line inside a line adds its words to it
        if (charsPending_) AppendToLine(" ");
        charsPending_ = false;
        Flush();
        NoteLineEnd();
        return;
    default:
        break;
    }
    const bool endsWithItsLine = zone.lastChildWasLine && zone.lastLineEnd == reader_.LineNumber();
    if (!zones_.empty()) zones_.back().lastChildWasLine = false;
    // A zone that ends right after its last line ends the paragraph, as a para does.
    if (endsWithItsLine && !zones_.empty()) EndParagraph();
    if (zones_.empty()) {
        // The whole expression: a closer on a text line of its own ends the last line first.
        if (!endsWithItsLine) Flush();
        EndParagraph();
    }
}

// The zone just closed, or the words just gathered, were a line of text of the zone around.
void TextLayerConverter::NoteLineEnd() {
    if (zones_.empty()) return;
    zones_.back().lastChildWasLine = true;
    zones_.back().lastLineEnd = reader_.LineNumber();
}

// Words gathered outside any line zone form one line.
void TextLayerConverter::CloseOpenLine() {
    if (!looseLine_) return;
    if (charsPending_) AppendToLine(" ");
    charsPending_ = looseLine_ = false;
    Flush();
    NoteLineEnd();
}

void TextLayerConverter::OnString(const std::string& text) {
    if (zones_.empty()) return;
    switch (zones_.back().kind) {
    case kChar:
        AppendToLine(text);
        charsPending_ = true;
        return;
    case kWord:
    case kLine:
        if (charsPending_) AppendToLine(" ");
        charsPending_ = false;
        AppendToLine(text);
        AppendToLine(" ");
        return;
    default:
        // The whole text of a page, column, region or paragraph: one line.
        if (InsideLine()) {
            AppendToLine(text);
            AppendToLine(" ");
            return;
        }
        CloseOpenLine();
        current_.clear();
        AppendToLine(text);
        AppendToLine(" ");
        Flush();
        NoteLineEnd();
    }
}

// A double-quoted string on this text line, decoded for HTML: escapes give their
// bytes, the characters HTML reserves become entities, and an unknown escape or a
// zero byte ends the visible text (the rest is still read up to the quote).
bool TextLayerConverter::String(std::string& decoded) {
    decoded.clear();
    bool ended = false;
    auto store = [&](char c) {
        if (ended || decoded.size() >= kTextLayerLineLimit) return;
        switch (c) {
        case '\0':
            ended = true;
            break;
        case '"':
            decoded += "&quot;";
            break;
        case '&':
            decoded += "&amp;";
            break;
        case '<':
            decoded += "&lt;";
            break;
        case '>':
            decoded += "&gt;";
            break;
        default:
            decoded += c;
        }
    };
    return reader_.ReadString([&](char c, bool) { store(c); });
}

// Adds text to the current line, as far as the line's limit allows.
void TextLayerConverter::AppendToLine(std::string_view text) {
    if (current_.size() >= kTextLayerLineLimit) return;
    current_.append(text.substr(0, kTextLayerLineLimit - current_.size()));
}

// Writes the pending line, deciding from the line just read whether the two are
// one hyphenated word; the line just read becomes the pending one.
void TextLayerConverter::Flush() {
    if (!pending_.empty()) {
        const std::size_t length = pending_.size();
        std::ptrdiff_t r = static_cast<std::ptrdiff_t>(length) - 1;
        if (pending_[r] == ' ') --r;
        bool joined = false;
        // "word- " followed by a further blank: the blank goes.
        if (length >= 2 && r >= 1 && pending_[r] == ' ' && pending_[r - 1] == '-') {
            pending_.resize(static_cast<std::size_t>(r));
            --r;
            joined = true;
        }
        if (r >= 0 && pending_[r] == '-') {
            const std::size_t hyphen = static_cast<std::size_t>(r);
            const std::size_t blank = hyphen == 0 ? std::string::npos : pending_.rfind(' ', hyphen - 1);
            const std::size_t start = blank == std::string::npos ? 0 : blank + 1;
            const std::string_view head(pending_.data() + start, hyphen - start);
            if (std::string_view(current_).starts_with(head)) {
                // The next line repeats the word whole: its first part goes.
                pending_.resize(start);
                joined = true;
            } else if (joined) {
                pending_.resize(hyphen);
            }
        }
        Put(pending_);
        if (!joined) Put("\n<br>&nbsp;&nbsp;");
    }
    pending_.swap(current_);
    current_.clear();
}

void TextLayerConverter::EndParagraph() {
    Put(pending_);
    pending_.clear();
}

} // namespace

int ConvertTextLayerToHtml(std::FILE* input, std::FILE* html, const std::string& documentName,
                           std::FILE* errors) {
    return TextLayerConverter(input, html, documentName, errors).Run();
}

} // namespace modes
