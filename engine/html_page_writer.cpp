#include "engine/html_page_writer.h"

#include "engine/checked_output.h"
#include "engine/codepage.h"

namespace engine {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The title comes from a file path, which may hold characters that HTML reserves.
std::string EscapeForHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string HtmlTitleFor(const std::string& outputPath) {
    if (EndsWith(outputPath, ".djvu.txt") || EndsWith(outputPath, ".djv.txt"))
        return outputPath.substr(0, outputPath.size() - 4);
    return outputPath;
}

void WriteHtmlHeader(OutputRecord& record, std::FILE* html, const std::string& title) {
    if (html == nullptr) return;
    record.Write(html, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
                       "<HTML><HEAD><TITLE>" +
                           EscapeForHtml(title) +
                           "</TITLE>\n"
                           "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>\n"
                           "<META content=\"MSHTML 5.00.2614.3500\" name=GENERATOR></HEAD>\n"
                           "<BODY bgColor=#ffffff> \n"
                           "<br>\n");
}

void WriteHtmlPageSeparator(OutputRecord& record, std::FILE* html, int pageNumber) {
    if (html == nullptr) return;
    record.Print(html, "\n<br>------------ page %d --------------", pageNumber);
}

void WriteHtmlParagraph(OutputRecord& record, std::FILE* html, std::u16string_view blockText,
                        bool /*directUtf8*/) {
    if (html == nullptr) return;
    // Text ends at its first zero unit, as the block text is a zero-terminated string.
    std::u16string_view text = blockText.substr(0, blockText.find(u'\0'));
    record.Write(html, "\n<br>&nbsp;&nbsp;");
    std::size_t i = 0;
    while (i < text.size()) {
        std::u16string segment;
        for (; i < text.size() && text[i] != 2; ++i) {
            switch (text[i]) {
            case 1:
                break; // hyphen mark: the word halves are joined
            case u'"':
                segment += u"&quot;";
                break;
            case u'&':
                segment += u"&amp;";
                break;
            case u'<':
                segment += u"&lt;";
                break;
            case u'>':
                segment += u"&gt;";
                break;
            default:
                segment += text[i];
            }
        }
        if (i < text.size()) { // ended at a line break
            if (i == 0 || text[i - 1] != 1) segment += u' ';
            ++i;
        }
        std::size_t start = segment.find_first_not_of(u" \t");
        if (start == std::u16string::npos) continue;
        // Without direct UTF-8 the text would pass through the narrow code page
        // first; that round trip is lossless here, so both paths convert directly.
        record.Write(html, Utf16ToUtf8(std::u16string_view(segment).substr(start)));
    }
}

void WriteHtmlTail(OutputRecord& record, std::FILE* html) {
    if (html == nullptr) return;
    record.Write(html, "</BODY></HTML>\n");
}

HtmlPageWriter::HtmlPageWriter(OutputRecord& record, std::FILE* html, const std::string& outputPath)
    : record_(record), html_(html), title_(HtmlTitleFor(outputPath)) {}

HtmlPageWriter::~HtmlPageWriter() {
    // A run that never finished still closes the stream.
    if (html_ != nullptr) std::fclose(html_);
}

void HtmlPageWriter::Finish() {
    if (html_ == nullptr) return;
    WriteHtmlTail(record_, html_);
    record_.Close(html_);
}

} // namespace engine
