// The ALTO v4 writer: every page of a run, as the script writer lays it out, in
// one ALTO file (pixel units; Page, PrintSpace, TextBlock, TextLine, String with
// SP between words and HYP after a word hyphenated at the line's end).
#pragma once

#include "engine/checked_output.h"
#include "engine/page_layout.h"

#include <cstdio>

namespace engine {

class AltoWriter : public PageCollector {
  public:
    // Writes go through the record.
    AltoWriter(OutputRecord& record, std::FILE* out) : record_(record), out_(out) {}

  private:
    void WritePage(const Page& page) override;
    void WriteTail() override;
    void WriteHead(const std::string& imageName);

    OutputRecord& record_;
    std::FILE* out_;
    bool headWritten_ = false;
    int pages_ = 0, blocks_ = 0, lines_ = 0, strings_ = 0;
};

} // namespace engine
