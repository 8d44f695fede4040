#include "text_layer_html.h"

#include "ascii_case.h"
#include "htmlgen.h"

#include <string_view>

namespace modes {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte that djvused's C-style escape letter stands for; 0 for other letters.
char EscapedControl(char letter) {
    switch (letter) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 't':
        return '\t';
    case 'n':
        return '\n';
    case 'v':
        return '\v';
    case 'f':
        return '\f';
    case 'r':
        return '\r';
    default:
        return '\0';
    }
}

class TextLayerConverter {
  public:
    TextLayerConverter(std::FILE* input, std::FILE* html, const std::string& documentName, std::FILE* errors)
        : input_(input), html_(html), errors_(errors), documentName_(documentName) {}

    int Run();

  private:
    // Reading lines and moving the cursor through them.
    bool ReadTextLine();
    bool NextLine();
    bool At(std::string_view keyword);
    bool StandsOn(char c) const { return cursor_ < line_.size() && line_[cursor_] == c; }
    void SkipBlanks();
    bool Coordinates();
    bool String(std::string& decoded);
    bool CloseParenthesis();
    bool Item(std::string& text);

    // The grammar.
    bool Page();
    bool Group(std::string_view childKeyword, bool (TextLayerConverter::*child)(), const char* error);
    bool Column();
    bool Region();
    bool Paragraph();
    bool LineElement();

    // Writing.
    bool AppendToLine(const std::string& text);
    void Flush();
    void EndParagraph();
    void Put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), html_); }
    bool Fail(const char* format);
    bool FailAtEnd(const char* format);

    std::FILE* input_;
    std::FILE* html_;
    std::FILE* errors_;
    const std::string& documentName_;
    std::string line_; // the last text line read, without its line end
    std::size_t cursor_ = 0;
    bool reported_ = false; // an error has been reported
    std::string current_;   // the line being read
    std::string pending_;   // the previous line, not written yet
};

// Reads the next text line into line_; false at the end of the input, or after
// reporting a line that is too long.
bool TextLayerConverter::ReadTextLine() {
    int c = std::getc(input_);
    if (c == EOF) return false;
    line_.clear();
    for (; c != EOF && c != '\n'; c = std::getc(input_)) {
        if (line_.size() == kTextLayerLineLimit) return Fail("Line too long:\n\"%s\"");
        line_ += static_cast<char>(c);
    }
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return true;
}

// The next line that is neither empty nor a comment, with the cursor on its first
// character after blanks and tabs.
bool TextLayerConverter::NextLine() {
    while (ReadTextLine()) {
        cursor_ = 0;
        SkipBlanks();
        if (cursor_ < line_.size() && line_[cursor_] != '#') return true;
    }
    return false;
}

// Steps over `keyword` when the text at the cursor begins with it (any case).
bool TextLayerConverter::At(std::string_view keyword) {
    if (!engine::StartsWithIgnoringCase(std::string_view(line_).substr(cursor_), keyword)) return false;
    cursor_ += keyword.size();
    return true;
}

void TextLayerConverter::SkipBlanks() {
    while (cursor_ < line_.size() && IsBlank(line_[cursor_])) ++cursor_;
}

// Four coordinates, each a digit followed by any run of digits and "-".
bool TextLayerConverter::Coordinates() {
    for (int i = 0; i < 4; ++i) {
        SkipBlanks();
        if (cursor_ >= line_.size() || !IsDigit(line_[cursor_])) return false;
        ++cursor_;
        while (cursor_ < line_.size() && (IsDigit(line_[cursor_]) || line_[cursor_] == '-')) ++cursor_;
    }
    return true;
}

// A double-quoted string on this text line, decoded for HTML: escapes give their
// bytes, the characters HTML reserves become entities, and an unknown escape or a
// zero byte ends the visible text (the rest is still read up to the quote).
bool TextLayerConverter::String(std::string& decoded) {
    decoded.clear();
    SkipBlanks();
    if (!StandsOn('"')) return false;
    ++cursor_;
    bool ended = false;
    auto store = [&](char c) {
        if (ended) return;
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
    while (cursor_ < line_.size()) {
        char c = line_[cursor_++];
        if (c == '"') return true;
        if (c != '\\') {
            store(c);
            continue;
        }
        if (cursor_ >= line_.size()) return false;
        char next = line_[cursor_];
        if (next >= '0' && next <= '7') {
            // At most three octal digits, and only while the value stays a byte.
            int value = 0;
            for (int digits = 0; digits < 3 && value * 8 <= 255 && cursor_ < line_.size() &&
                                 line_[cursor_] >= '0' && line_[cursor_] <= '7';
                 ++digits)
                value = value * 8 + (line_[cursor_++] - '0');
            store(static_cast<char>(value));
            continue;
        }
        ++cursor_;
        store(next == '"' || next == '\\' ? next : EscapedControl(next));
    }
    return false;
}

bool TextLayerConverter::CloseParenthesis() {
    SkipBlanks();
    if (!StandsOn(')')) return false;
    ++cursor_;
    return true;
}

// The rest of a line or word item after its keyword: coordinates, text and ")".
bool TextLayerConverter::Item(std::string& text) {
    return Coordinates() && String(text) && CloseParenthesis();
}

bool TextLayerConverter::Fail(const char* format) {
    char message[400];
    std::snprintf(message, sizeof message, format, line_.c_str());
    std::fprintf(errors_, "\n>### Error in file: \"%s\"", documentName_.c_str());
    std::fprintf(errors_, "\n>@@@ %s", message);
    reported_ = true;
    return false;
}

// The input ended inside an element: reported with the last text line read,
// unless the end came from a line already reported.
bool TextLayerConverter::FailAtEnd(const char* format) {
    return reported_ ? false : Fail(format);
}

int TextLayerConverter::Run() {
    std::size_t slash = documentName_.rfind('/');
    engine::WriteHtmlHeader(html_,
                            slash == std::string::npos ? documentName_ : documentName_.substr(slash + 1));
    while (NextLine()) {
        if (At("select")) {
            if (StandsOn(';')) continue;
            Put("\n<br>--------------- page: ");
            Put(std::string_view(line_).substr(cursor_));
            Put(" -----------<br>&nbsp;&nbsp;");
        } else if (At("(page")) {
            if (!Page()) return -1;
        } else if (StandsOn('(')) {
            Fail("Invalid line:\n\"%s\"");
            return -1;
        }
    }
    if (reported_) return -1;
    engine::WriteHtmlTail(html_);
    return 0;
}

bool TextLayerConverter::Page() {
    current_.clear();
    pending_.clear();
    while (NextLine()) {
        if (StandsOn(')')) {
            Flush();
            EndParagraph();
            return true;
        }
        if (At("(column")) {
            if (!Column()) return false;
            if (StandsOn(')')) {
                Flush();
                EndParagraph();
                return true;
            }
        } else if (At("(line")) {
            if (!LineElement()) return false;
            Flush();
            if (StandsOn(')')) {
                EndParagraph();
                return true;
            }
        } else {
            return Fail("Invalid PAGE line:\n\"%s\"");
        }
    }
    return false;
}

// A column holds regions and a region paragraphs: a ")" line ends it, and so
// does a ")" right after its last child.
bool TextLayerConverter::Group(std::string_view childKeyword, bool (TextLayerConverter::*child)(),
                               const char* error) {
    while (NextLine()) {
        if (StandsOn(')')) {
            ++cursor_;
            return true;
        }
        if (!At(childKeyword)) return Fail(error);
        if (!(this->*child)()) return false;
        if (StandsOn(')')) {
            ++cursor_;
            return true;
        }
    }
    return FailAtEnd(error);
}

bool TextLayerConverter::Column() {
    return Group("(region", &TextLayerConverter::Region, "Invalid COLUMN line:\n\"%s\"");
}

bool TextLayerConverter::Region() {
    return Group("(para", &TextLayerConverter::Paragraph, "Invalid REGION line:\n\"%s\"");
}

bool TextLayerConverter::Paragraph() {
    while (NextLine()) {
        if (StandsOn(')')) {
            ++cursor_;
            return true;
        }
        if (!At("(line")) return Fail("Invalid PARA line:\n\"%s\"");
        if (!LineElement()) return false;
        Flush();
        if (StandsOn(')')) {
            ++cursor_;
            EndParagraph();
            return true;
        }
    }
    return FailAtEnd("Invalid PARA line:\n\"%s\"");
}

// A line element after its keyword: its text on the same text line, or one word
// per text line.
bool TextLayerConverter::LineElement() {
    std::string text;
    if (Item(text)) {
        current_.clear();
        return AppendToLine(text);
    }
    current_.clear();
    while (NextLine()) {
        if (StandsOn(')')) {
            ++cursor_;
            return true;
        }
        if (!At("(word") || !Item(text)) return Fail("Invalid LINE line:\n\"%s\"");
        if (!AppendToLine(text)) return false;
        if (StandsOn(')')) {
            ++cursor_;
            return true;
        }
    }
    return FailAtEnd("Invalid LINE line:\n\"%s\"");
}

// Adds a word (or a line's whole text) and its blank to the current line.
bool TextLayerConverter::AppendToLine(const std::string& text) {
    if (current_.size() + text.size() >= kTextLayerLineLimit) return Fail("Line too long:\n\"%s\"");
    current_ += text;
    current_ += ' ';
    return true;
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
