// The plain HTML page written beside a script: a fixed header, a separator per
// DjVu page, and one paragraph per text block with the block's lines joined.
// The pieces are also written on their own by the converter of extracted text
// layers.
#pragma once

#include "engine/checked_output.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Output path with a final ".txt" cut off when it ends in ".djvu.txt" or ".djv.txt".
std::string HtmlTitleFor(const std::string& outputPath);

void WriteHtmlHeader(OutputRecord& record, std::FILE* html, const std::string& title);
void WriteHtmlPageSeparator(OutputRecord& record, std::FILE* html, int pageNumber);
// A block's text with line breaks (2) and hyphen marks (1); stops at a zero unit.
void WriteHtmlParagraph(OutputRecord& record, std::FILE* html, std::u16string_view blockText,
                        bool directUtf8);
void WriteHtmlTail(OutputRecord& record, std::FILE* html);

// The page of one conversion run, written as the script writer meets its pages
// and blocks. It owns the stream (null: no page is written) and closes it at the
// end, or when destroyed before.
class HtmlPageWriter {
  public:
    // The title comes from the script's path (see HtmlTitleFor).
    // Writes go through the run's record.
    HtmlPageWriter(OutputRecord& record, std::FILE* html, const std::string& outputPath);
    ~HtmlPageWriter();
    HtmlPageWriter(const HtmlPageWriter&) = delete;
    HtmlPageWriter& operator=(const HtmlPageWriter&) = delete;

    void Header() { WriteHtmlHeader(record_, html_, title_); }
    void PageSeparator(int pageNumber) { WriteHtmlPageSeparator(record_, html_, pageNumber); }
    void Paragraph(std::u16string_view blockText, bool directUtf8) {
        WriteHtmlParagraph(record_, html_, blockText, directUtf8);
    }
    // Writes the tail and closes the stream; nothing more is written.
    void Finish();

  private:
    OutputRecord& record_;
    std::FILE* html_;
    std::string title_;
};

} // namespace engine
