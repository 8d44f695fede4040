/*
 * Keeps the line bookkeeping in Get, the only method that advances the line number and records the
 * line text, so SkipRestOfLine, RestOfLine, SkipToken and ReadKeyword all read through it; Peek
 * pushes its byte back and FaultLine reads on with getc, so neither changes that record.
 */
#include "modes/text_layer_reader.h"

#include "engine/ascii_case.h"

namespace modes {

int TextLayerReader::Get() {
    const int c = std::getc(input_);
    // A newline closes the line: one holding any byte but blank, tab or CR becomes lastLine_ for
    // FaultLine, less one trailing CR. Bytes past kReportedLineLimit are read but not kept.
    if (c == '\n') {
        if (lineText_.find_first_not_of(" \t\r") != std::string::npos) {
            lastLine_ = lineText_;
            if (lastLine_.back() == '\r') lastLine_.pop_back();
            lastLineNumber_ = lineNumber_;
        }
        ++lineNumber_;
        lineText_.clear();
    } else if (c != EOF && lineText_.size() < kReportedLineLimit) {
        lineText_ += static_cast<char>(c);
    }
    return c;
}

int TextLayerReader::Peek() {
    const int c = std::getc(input_);
    if (c != EOF) std::ungetc(c, input_);
    return c;
}

void TextLayerReader::SkipRestOfLine() {
    for (int c = Get(); c != EOF && c != '\n'; c = Get()) {
    }
}

std::string TextLayerReader::RestOfLine(std::size_t limit) {
    std::string rest;
    for (int c = Get(); c != EOF && c != '\n'; c = Get())
        if (rest.size() < limit) rest += static_cast<char>(c);
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    return rest;
}

void TextLayerReader::SkipToken() {
    while (!IsTextLayerDelimiter(Peek())) Get();
}

bool TextLayerReader::AtLineStart() const {
    // True when the first non-blank byte is the last one kept, as for "  (" (index 2, size 3); an
    // empty line text also gives true, since npos + 1 wraps to 0.
    return lineText_.find_first_not_of(" \t") + 1 == lineText_.size();
}

bool TextLayerReader::ReadKeyword(std::string& keyword) {
    keyword.clear();
    // Takes at most eight bytes, so a nine-letter keyword stops with a letter still next and
    // returns false.
    while (!IsTextLayerDelimiter(Peek()) && keyword.size() < 8)
        keyword += engine::FoldAsciiCase(static_cast<char>(Get()));
    return IsTextLayerDelimiter(Peek());
}

std::string TextLayerReader::FaultLine(long& number) {
    std::string line = lineText_;
    for (int c = std::getc(input_); c != EOF && c != '\n' && line.size() < kReportedLineLimit;
         c = std::getc(input_))
        line += static_cast<char>(c);
    number = lineNumber_;
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
        // The input ended inside an expression: the last line that held something.
        number = lastLineNumber_;
        return lastLine_;
    }
    if (line.back() == '\r') line.pop_back();
    return line;
}

char TextLayerReader::EscapedControl(int letter) {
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

} // namespace modes
