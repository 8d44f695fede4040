// Turns pages of words with boxes (as hOCR and ALTO files give them) into the
// records the work-file reader gives the script writer: per block one text with
// a blank between words and a line break between lines, one box per unit, and
// the rectangles of its lines. Everything after the writer (hyphen joining, the
// geometry repair, held coordinates, HTML) then works as for work files.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptWriter;
class OcrPageLog;

// A rectangle in page pixels, y downwards, already held in 0..65535.
struct OcrBox {
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Holds a coordinate read from a file in the range the page model keeps.
uint16_t HoldOcrCoordinate(double value);
OcrBox OcrBoxFrom(double left, double top, double right, double bottom);

// What a markup reader shares with its caller for one file.
struct OcrFileContext {
    ScriptWriter* writer = nullptr; // none: read and check only
    // The number of the next page of the file; 0 or less ends the run.
    std::function<int()> nextPageNumber;
    // The page image a page names (for the image-name listings).
    std::function<void(const std::string&)> imageName;
    // A page or the file could not be read: "line N: what is wrong".
    std::function<void(const std::string&)> problem;
    int resolution = 0; // dots per inch for files measured in mm10 or inch1200; 0: not given
    int scaleNumerator = 0, scaleDenominator = 0;
    bool failed = false;  // something was not read
    bool stopped = false; // the run must end (a page number ran out)
    // Set: the pages are kept in the log (read ahead of the writer, on another
    // thread) instead of being numbered and written; writer, nextPageNumber and
    // imageName are not used.
    OcrPageLog* log = nullptr;
    // Where given, set by another thread when the file is no longer needed.
    const std::atomic<bool>* cancel = nullptr;
};

// Block text bounds: a longer block or line is cut into parts, so that memory
// stays bounded on any input.
constexpr std::size_t kMaxOcrBlockUnits = 40000;
constexpr std::size_t kMaxOcrWordUnits = 4000;

// One line of a block: its rectangle where the file gives one, and the number of
// block-text units it owns, separator included.
struct OcrLine {
    std::optional<OcrBox> rect;
    std::size_t units = 0;
};

// What the builder hands on, in this order for each page. A log's replay calls
// them too, so that a page read ahead is written exactly as one read in place.
// StartOcrPage and SkipOcrPage are false when the run must stop.
bool StartOcrPage(OcrFileContext& context, int width, int height, const std::string& imageName);
bool SkipOcrPage(OcrFileContext& context);
void WriteOcrBlock(OcrFileContext& context, std::u16string_view text, std::span<const OcrBox> boxes,
                   std::span<const OcrLine> lines, std::optional<OcrBox> rect);
void EndOcrPage(OcrFileContext& context);

class OcrPageBuilder {
  public:
    explicit OcrPageBuilder(OcrFileContext& context) : context_(context) {}

    // Asks for the page's number and starts it in the writer; false when the run
    // must stop.
    bool BeginPage(int width, int height, const std::string& imageName);
    bool PageOpen() const { return pageOpen_; }
    // A page that cannot be placed still takes its number, so that the pages
    // after it stay on their own pages of the book.
    void SkipPage();
    // Ends the page; incomplete pages are closed too, so the script stays sound.
    void EndPage();

    void BeginBlock(std::optional<OcrBox> rect);
    void EndBlock();
    void BeginLine(std::optional<OcrBox> rect);
    void EndLine();
    // text: UTF-8 as the file gives it (blanks are collapsed, control characters
    // dropped); glyphs: one box per UTF-16 unit when the file gives them.
    void AddWord(std::string_view text, std::optional<OcrBox> box, std::span<const OcrBox> glyphs = {},
                 bool hyphenated = false);
    // The line's last word is the first part of a word hyphenated at the line end.
    void HyphenateLastWord();
    // The line's last word, when it ends in a soft hyphen (U+00AD), becomes the
    // first part of a hyphenated word.
    void HyphenateSoftLastWord();
    bool LineHasWords() const { return !lineWords_.empty(); }

  private:
    // A word of the line being built: its units in lineText_ and, when the file
    // gives one box per unit, as many boxes in lineGlyphs_.
    struct Word {
        std::size_t textAt = 0, textSize = 0;
        std::size_t glyphsAt = 0;
        bool hasGlyphs = false;
        bool hyphenated = false;
        std::optional<OcrBox> box;
    };

    void AppendLine();
    void FlushBlock();

    OcrFileContext& context_;
    bool pageOpen_ = false;
    bool lineOpen_ = false;
    std::optional<OcrBox> lineRect_;
    std::vector<Word> lineWords_;
    std::u16string lineText_;
    std::vector<OcrBox> lineGlyphs_;
    std::u16string wordText_; // the word being added, normalized
    std::u16string decoded_;  // its UTF-8 text decoded, when not ASCII
    std::size_t lineUnits_ = 0;

    std::optional<OcrBox> blockRect_;
    std::u16string blockText_;
    std::vector<OcrBox> blockBoxes_; // one per unit; all zero: not known
    std::vector<OcrLine> blockLines_;
};

} // namespace engine
