// Drives a ScriptWriter the way the work-file reader does and collects what it writes.
#pragma once

#include "engine/script_writer.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace enginetest {

// Everything written to a stream so far.
inline std::string ReadAllOf(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

struct LineSpec {
    uint32_t left, top, right, bottom, count;
};

// Boxes for `text` laid out left to right from x0, `width` pixels per character.
inline std::vector<engine::CharBox> BoxesFor(const std::u16string& text, int x0, int top, int bottom,
                                             int width = 10) {
    std::vector<engine::CharBox> boxes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto l = static_cast<uint16_t>(x0 + static_cast<int>(i) * width);
        boxes.push_back(
            {l, static_cast<uint16_t>(top), static_cast<uint16_t>(l + width), static_cast<uint16_t>(bottom)});
    }
    return boxes;
}

class WriterRun {
  public:
    struct Options {
        bool suppress = false;
        bool joinHyphens = true;
        int textLevel = 2;
        bool html = false;
        std::string outputPath = "book.djvu.txt";
    };

    explicit WriterRun(Options options)
        : script_(std::tmpfile()), html_(options.html ? std::tmpfile() : nullptr) {
        // The writer closes the HTML stream; keep a duplicate to read it back.
        htmlCopy_ = html_ != nullptr ? fdopen(dup(fileno(html_)), "r") : nullptr;
        writer_ =
            std::make_unique<engine::ScriptWriter>(output_, script_, options.suppress, options.joinHyphens,
                                                   html_, options.outputPath, true, options.textLevel);
    }
    WriterRun() : WriterRun(Options{}) {}
    ~WriterRun() {
        if (script_) std::fclose(script_);
        if (htmlCopy_) std::fclose(htmlCopy_);
    }

    engine::ScriptWriter& Writer() { return *writer_; }
    engine::OutputRecord& Output() { return output_; }

    // One block: its text, one box per unit (plus the terminator's), its lines, its paragraph.
    void Block(const std::u16string& text, const std::vector<engine::CharBox>& boxes,
               const std::vector<LineSpec>& lines, std::array<uint32_t, 4> para) {
        writer_->SetBlockText(text.data(), static_cast<int>(text.size()));
        writer_->BeginCharBoxes(static_cast<uint32_t>(boxes.size()));
        for (const auto& b : boxes) writer_->AddCharBox(b.left, b.top, b.right, b.bottom);
        for (const auto& l : lines) writer_->AddLine(l.left, l.top, l.right, l.bottom, l.count);
        writer_->WriteBlock(para[0], para[1], para[2], para[3]);
    }

    // Finishes the run and returns the script.
    std::string Script() {
        writer_->Finish();
        return ReadAllOf(script_);
    }
    std::string Html() {
        writer_->Finish();
        return htmlCopy_ ? ReadAllOf(htmlCopy_) : std::string();
    }

  private:
    engine::OutputRecord output_; // outlives the writer
    std::FILE* script_;
    std::FILE* html_;
    std::FILE* htmlCopy_ = nullptr;
    std::unique_ptr<engine::ScriptWriter> writer_;
};

} // namespace enginetest
