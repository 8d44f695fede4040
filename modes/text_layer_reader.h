// Reads a book's OCR text file (djvused's script of `output-txt` expressions)
// byte by byte for its converters: it keeps the text line being read, so that a
// fault can be reported with the line it stands on, and decodes the zones'
// keywords and double-quoted strings as djvused writes them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace modes {

// What ends a keyword, a number or any other bare token.
inline bool IsTextLayerDelimiter(int c) {
    return c == EOF || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == '"';
}

class TextLayerReader {
  public:
    // A fault's report holds this much of its text line.
    static constexpr std::size_t kReportedLineLimit = 1024;

    explicit TextLayerReader(std::FILE* input) : input_(input) {}

    int Get();
    int Peek();
    void SkipRestOfLine();
    // The rest of the text line (at most `limit` bytes kept), without its line end.
    std::string RestOfLine(std::size_t limit);
    void SkipToken();
    // Whether only blanks came before the last byte read on this text line.
    bool AtLineStart() const;
    // The number of the text line being read, from 1.
    long LineNumber() const { return lineNumber_; }

    // The keyword after a "(", folded to lower case; false when more than eight
    // letters or no delimiter follow.
    bool ReadKeyword(std::string& keyword);

    // A double-quoted string (its opening quote read) whose closing quote stands
    // on the same text line; false when the line or the input ends before it.
    // Each byte it stands for goes to store(byte, control): plain bytes, octal
    // escapes (at most three digits, while the value stays a byte) and escaped
    // quotes and backslashes with control false; the C escape letters (\a \b \t
    // \n \v \f \r) as their control bytes, and any other letter as a zero byte,
    // with control true.
    template <typename Store> bool ReadString(Store&& store);

    // The text line a fault stands on, read to its end (as far as it is kept);
    // when it holds nothing, the last line read that held something. `number` is
    // that line's number.
    std::string FaultLine(long& number);

  private:
    static char EscapedControl(int letter);

    std::FILE* input_;
    long lineNumber_ = 1;
    std::string lineText_; // the text line being read, up to kReportedLineLimit
    std::string lastLine_; // the last text line read that held something, without its CR
    long lastLineNumber_ = 0;
};

template <typename Store> bool TextLayerReader::ReadString(Store&& store) {
    while (true) {
        if (Peek() == EOF || Peek() == '\n') return false;
        const int c = Get();
        if (c == '"') return true;
        if (c != '\\') {
            store(static_cast<char>(c), false);
            continue;
        }
        const int next = Peek();
        if (next == EOF || next == '\n') return false;
        if (next >= '0' && next <= '7') {
            int value = 0;
            for (int digits = 0; digits < 3 && value * 8 <= 255 && Peek() >= '0' && Peek() <= '7'; ++digits)
                value = value * 8 + (Get() - '0');
            store(static_cast<char>(value), false);
            continue;
        }
        Get();
        if (next == '"' || next == '\\')
            store(static_cast<char>(next), false);
        else
            store(EscapedControl(next), true);
    }
}

} // namespace modes
