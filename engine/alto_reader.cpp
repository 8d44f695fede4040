/*
 * Turns ALTO XML into pages for the OCR page builder. The markup reader calls AltoHandler for each
 * element start, element end and text run, and the handler opens pages, blocks, lines and words in
 * the builder as it meets Page, TextBlock, TextLine and String. Coordinates are multiplied by a
 * factor that is set for each page from the MeasurementUnit text and the context's resolution. A
 * page whose unit cannot be converted, or whose size is still unknown at its first text, has its
 * content skipped by element depth and marks the context failed. ReadAlto wraps a file or memory
 * read, closes any page left open and reports a failed read.
 */
#include "engine/alto_reader.h"

#include "engine/markup_reader.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Text appends at most this many bytes to each note, so a very long value cannot grow these
// strings without bound.
constexpr std::size_t kMaxNoteBytes = 4096; // MeasurementUnit and fileName texts

// A number as std::from_chars reads it after leading blanks and plus signs;
// none when there is none or it is not a number. Whole numbers (what every ALTO
// writer gives for pixels) are read without from_chars.
std::optional<double> ParseNumber(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '+')) v.remove_prefix(1);
    // The fast path takes at most 15 digits, which a double holds exactly. "120" and "120px" both
    // end here as 120, while "12.5", "1e3" or a 16th digit fall through to from_chars.
    std::size_t at = 0;
    const bool negative = !v.empty() && v[0] == '-';
    if (negative) ++at;
    int64_t whole = 0;
    std::size_t digits = 0;
    while (at < v.size() && v[at] >= '0' && v[at] <= '9' && digits < 15) {
        whole = whole * 10 + (v[at] - '0');
        ++at, ++digits;
    }
    if (digits > 0 &&
        (at == v.size() || ((v[at] < '0' || v[at] > '9') && v[at] != '.' && v[at] != 'e' && v[at] != 'E')))
        return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    // from_chars rejects a leading '+', which is why plus signs were skipped above. It accepts
    // "nan", and the value != value test drops that result.
    double value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (error != std::errc() || value != value) return std::nullopt;
    return value;
}

// The attributes an ALTO element's handling needs, read in one pass; where an
// attribute is given twice, the first counts.
struct AltoAttributes {
    std::optional<double> hpos, vpos, width, height;
    std::string_view content, subsType;

    // Attribute names are first sorted by length, so most are dismissed by one size comparison.
    // The seen flags keep the first occurrence even when it is not a number, so a later, valid
    // duplicate is ignored.
    explicit AltoAttributes(std::span<const MarkupAttribute> attributes) {
        bool seenHpos = false, seenVpos = false, seenWidth = false, seenHeight = false, seenContent = false,
             seenSubsType = false;
        auto number = [](bool& seen, std::optional<double>& out, std::string_view value) {
            if (!seen) seen = true, out = ParseNumber(value);
        };
        for (const MarkupAttribute& a : attributes) {
            const std::string_view name = a.name;
            switch (name.size()) {
            case 4:
                if (name == "HPOS")
                    number(seenHpos, hpos, a.value);
                else if (name == "VPOS")
                    number(seenVpos, vpos, a.value);
                break;
            case 5:
                if (name == "WIDTH") number(seenWidth, width, a.value);
                break;
            case 6:
                if (name == "HEIGHT") number(seenHeight, height, a.value);
                break;
            case 7:
                if (!seenContent && name == "CONTENT") seenContent = true, content = a.value;
                break;
            case 9:
                if (!seenSubsType && name == "SUBS_TYPE") seenSubsType = true, subsType = a.value;
                break;
            default:
                break;
            }
        }
    }
};

std::string_view Trimmed(std::string_view s) {
    // Blanks, tabs and line ends are trimmed at both ends, so a MeasurementUnit written as "
    // pixel\n" still matches.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Keeps the nesting depth of every element. skipDepth_ blocks all handling until the element at
// that depth ends, and that is how a refused page is passed over.
class AltoHandler : public MarkupHandler {
  public:
    explicit AltoHandler(OcrFileContext& context) : context_(context), builder_(context) {
        cancel = context.cancel;
    }

    void StartElement(std::string_view name, std::span<const MarkupAttribute> a) override {
        ++depth_;
        // Clearing the note on every element start means text is collected only while directly
        // inside MeasurementUnit or fileName, up to the next tag.
        note_ = nullptr;
        if (skipDepth_ != 0) return;
        if (name == "MeasurementUnit") {
            note_ = &unit_, unit_.clear();
        } else if (name == "fileName") {
            note_ = &imageName_, imageName_.clear();
        } else if (name == "Page") {
            StartPage(a);
        } else if (name == "PrintSpace") {
            // A PrintSpace sets the size only while the Page left it unknown. Its far corner
            // becomes the page size: HPOS 50 with WIDTH 2000 gives a width of 2050.
            if (pendingPage_) {
                const AltoAttributes g(a);
                if (g.width && g.height)
                    BeginPage(g.hpos.value_or(0) + *g.width, g.vpos.value_or(0) + *g.height);
            }
        } else if (name == "TextBlock") {
            if (PageReady()) builder_.BeginBlock(Box(AltoAttributes(a)));
        } else if (name == "TextLine") {
            if (PageReady()) builder_.BeginLine(Box(AltoAttributes(a)));
        } else if (name == "String") {
            if (PageReady()) {
                inString_ = true;
                const AltoAttributes g(a);
                content_ = g.content;
                stringBox_ = Box(g);
                hyphenated_ = g.subsType == "HypPart1";
                glyphs_.clear();
            }
        } else if (name == "Glyph") {
            // Glyph boxes are kept only inside an open String, and at most kMaxOcrWordUnits of
            // them. A Glyph that lacks any of the four coordinates is dropped.
            if (inString_ && glyphs_.size() < kMaxOcrWordUnits)
                if (auto box = Box(AltoAttributes(a))) glyphs_.push_back(*box);
        } else if (name == "HYP") {
            if (pageOpen()) builder_.HyphenateLastWord();
        }
    }

    void EndElement(std::string_view name) override {
        // This is the depth of the element now ending, taken before the decrement, so it can be
        // compared with the skipDepth_ recorded at its start.
        const int depth = depth_--;
        note_ = nullptr;
        if (skipDepth_ != 0) {
            if (depth == skipDepth_) skipDepth_ = 0;
            // A skipped Page still clears pendingPage_, so the next Page does not start with a
            // size pending.
            if (name == "Page") pendingPage_ = false;
            return;
        }
        if (name == "Page") {
            builder_.EndPage();
            pendingPage_ = false;
        } else if (name == "TextBlock") {
            builder_.EndBlock();
        } else if (name == "TextLine") {
            builder_.EndLine();
        } else if (name == "String" && inString_) {
            inString_ = false;
            // Glyph boxes only stand for the characters when there is one per unit.
            builder_.AddWord(content_, stringBox_, glyphs_, hyphenated_);
        }
    }

    void Text(std::string_view utf8) override {
        if (note_ != nullptr && note_->size() < kMaxNoteBytes)
            note_->append(utf8.substr(0, kMaxNoteBytes - note_->size()));
    }

    // Closes a page that the input left open, such as one cut short by a read error. ReadAlto
    // calls it whatever the read status.
    void Finish() { builder_.EndPage(); }

  private:
    bool pageOpen() const { return builder_.PageOpen(); }

    // Converts the file's unit to pixels; false (reported once) when it cannot.
    bool SetScale() {
        const std::string_view unit = Trimmed(unit_);
        if (unit.empty() || unit == "pixel") {
            factor_ = 1;
            return true;
        }
        // At resolution 300, mm10 gives a factor of 300/254 ≈ 1.18, so a WIDTH of 2540 becomes
        // 3000 pixels. inch1200 gives 300/1200 = 0.25. Any other unit, or a resolution of zero or
        // less, refuses the page.
        const double per = unit == "mm10" ? 254.0 : unit == "inch1200" ? 1200.0 : 0.0;
        if (per == 0) {
            Refuse("the unknown MeasurementUnit \"" + std::string(unit) + "\"");
            return false;
        }
        if (context_.resolution <= 0) {
            Refuse("the file is measured in " + std::string(unit) +
                   ", and no resolution was given to turn it into pixels");
            return false;
        }
        factor_ = context_.resolution / per;
        return true;
    }

    void Refuse(const std::string& why) {
        // The message goes out once per file, but every refused page sets context.failed.
        if (!unitRefused_) context_.problem(AtLine(why + "; its pages are left out"));
        unitRefused_ = true;
        context_.failed = true;
    }

    void StartPage(std::span<const MarkupAttribute> a) {
        // Ending the builder's page first closes a page whose Page element never ended. pageImage_
        // takes the fileName read so far, so a fileName has to come before the Page it names.
        builder_.EndPage();
        pageImage_ = imageName_;
        pageDepth_ = depth_;
        if (!SetScale()) {
            // Skipping starts at the Page's own depth, so it ends with the Page's end tag.
            skipDepth_ = depth_;
            Skip();
            return;
        }
        pendingPage_ = true;
        const AltoAttributes g(a);
        // WIDTH and HEIGHT on the Page take precedence. BeginPage clears pendingPage_, so a later
        // PrintSpace no longer sets the size.
        if (g.width && g.height) BeginPage(*g.width, *g.height);
    }

    void BeginPage(double width, double height) {
        pendingPage_ = false;
        // The sizes are scaled before they are held. A builder that refuses the page sets
        // stopRequested.
        if (!builder_.BeginPage(HoldOcrCoordinate(width * factor_), HoldOcrCoordinate(height * factor_),
                                pageImage_))
            stopRequested = true;
    }

    // Whether text may go into the page; a page whose size is not given is left out.
    bool PageReady() {
        // The first TextBlock, TextLine or String of a page whose size is still unknown ends that
        // page. Its content is skipped from the Page's depth, or from the current element when no
        // Page depth was recorded.
        if (pendingPage_) {
            context_.problem(
                AtLine("a Page without WIDTH and HEIGHT (nor a PrintSpace with them) is left out"));
            context_.failed = true;
            pendingPage_ = false;
            skipDepth_ = pageDepth_ != 0 ? pageDepth_ : depth_;
            Skip();
            return false;
        }
        // Otherwise text goes in only while the builder has a page open, so text outside any Page
        // is dropped.
        return builder_.PageOpen();
    }

    void Skip() {
        builder_.SkipPage();
        if (context_.stopped) stopRequested = true;
    }

    std::optional<OcrBox> Box(const AltoAttributes& g) const {
        // At factor 1, HPOS 10, VPOS 20, WIDTH 30 and HEIGHT 40 give corners (10,20) and (40,60).
        // A missing coordinate gives no box.
        if (!g.hpos || !g.vpos || !g.width || !g.height) return std::nullopt;
        const double x = *g.hpos, y = *g.vpos;
        return OcrBoxFrom(x * factor_, y * factor_, (x + *g.width) * factor_, (y + *g.height) * factor_);
    }

    OcrFileContext& context_;
    OcrPageBuilder builder_;
    int depth_ = 0;
    int skipDepth_ = 0; // the depth of an element whose content is left out; 0: none
    // The depth of the current Page element, from which a page without a size is skipped.
    int pageDepth_ = 0;
    // The string that Text fills, or null when text is not being collected.
    std::string* note_ = nullptr;
    std::string unit_, imageName_, pageImage_;
    double factor_ = 1;
    bool unitRefused_ = false;
    bool pendingPage_ = false;
    bool inString_ = false, hyphenated_ = false;
    std::string content_;
    std::optional<OcrBox> stringBox_;
    std::vector<OcrBox> glyphs_;
};

template <typename Read> bool ReadAlto(OcrFileContext& context, Read read) {
    AltoHandler handler(context);
    MarkupStatus status = read(handler);
    // Finish runs even after a failed read, so a partly read page is still closed. The result is
    // false when any step set context.failed, including a problem the handler met.
    handler.Finish();
    if (!status.ok) {
        context.problem(status.problem);
        context.failed = true;
    }
    return !context.failed;
}

} // namespace

bool ReadAltoFile(const std::string& path, OcrFileContext& context) {
    return ReadAlto(context, [&](MarkupHandler& h) { return ReadMarkupFile(path, MarkupSyntax::kXml, h); });
}

bool ReadAltoMemory(std::span<const uint8_t> bytes, OcrFileContext& context) {
    return ReadAlto(context,
                    [&](MarkupHandler& h) { return ReadMarkupMemory(bytes, MarkupSyntax::kXml, h); });
}

} // namespace engine
