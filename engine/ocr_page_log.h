// The pages of one hOCR or ALTO file as the page builder hands them on, kept in
// order as compact records, so that a file can be read on another thread ahead
// of the script writer and replayed into it later exactly as if it were read in
// place: page numbers, image names, problems and blocks come out in the same
// order and through the same calls.
#pragma once

#include "engine/ocr_page_builder.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class OcrPageLog {
  public:
    virtual ~OcrPageLog() = default;

    // False once the reading is to stop (the run no longer needs the file).
    bool BeginPage(int width, int height, const std::string& imageName);
    void SkipPage();
    void Block(std::u16string_view text, std::span<const OcrBox> boxes, std::span<const OcrLine> lines,
               std::optional<OcrBox> rect);
    void EndPage();
    void Problem(const std::string& what);
    // Hands on what was recorded since the last hand-over.
    void Publish();
    bool Cancelled() const { return cancelled_; }

  protected:
    // Takes the records (the vector may be left empty or swapped for a spare);
    // false when the reading is to stop.
    virtual bool HandOn(std::vector<char>& records) = 0;
    void Reset() { records_.clear(), cancelled_ = false; }

  private:
    // Records are handed on at each page's end, and within a page once they
    // reach this size, so that a huge page is not held whole.
    static constexpr std::size_t kHandOnSize = 1024 * 1024;

    template <typename T> void Put(const T& value);
    void PutText(std::string_view text);

    std::vector<char> records_;
    bool cancelled_ = false;
};

// Replays records into the context as the builder would have written them;
// false when the run must stop (context.stopped is then set).
bool ReplayOcrPageLog(std::span<const char> records, OcrFileContext& context);

} // namespace engine
