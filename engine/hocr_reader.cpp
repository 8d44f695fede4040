/*
 * Reads hOCR markup through an event handler that turns elements into calls on the page builder.
 * Each element's role comes from its class list, and its geometry comes from its title attribute.
 * A stack of roles is pushed at every start tag and popped at every end tag, and it decides what
 * each closing tag ends, while word text is collected from text events. File and memory input both
 * choose XML or HTML syntax from the first 64 bytes.
 */
#include "engine/hocr_reader.h"

#include "engine/markup_reader.h"
#include "engine/regular_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

// Text kept of one word or of a line's loose text; more is dropped.
constexpr std::size_t kMaxWordBytes = 4 * kMaxOcrWordUnits;
constexpr std::size_t kMaxLooseBytes = 4 * kMaxOcrBlockUnits;

// The order matters: RoleOf keeps the smallest role, so kPage outranks everything and kIgnored
// loses to any structural class.
enum class Role { kOther, kPage, kArea, kParagraph, kLine, kWord, kGlyph, kIgnored };

Role RoleOfClass(std::string_view name) {
    struct Entry {
        std::string_view name;
        Role role;
    };
    static constexpr Entry kClasses[] = {
        {"ocrx_word", Role::kWord},        {"ocr_line", Role::kLine},     {"ocr_par", Role::kParagraph},
        {"ocr_carea", Role::kArea},        {"ocr_page", Role::kPage},     {"ocrx_cinfo", Role::kGlyph},
        {"ocrx_line", Role::kLine},        {"ocr_header", Role::kLine},   {"ocr_caption", Role::kLine},
        {"ocr_textfloat", Role::kLine},    {"ocr_footer", Role::kLine},   {"ocr_title", Role::kLine},
        {"ocr_photo", Role::kIgnored},     {"ocr_image", Role::kIgnored}, {"ocr_linedrawing", Role::kIgnored},
        {"ocr_separator", Role::kIgnored},
    };
    // Every listed class starts with "ocr" and has at least 7 characters, so other names are
    // rejected before the table is searched.
    if (name.size() < 7 || name[0] != 'o' || name[1] != 'c' || name[2] != 'r') return Role::kOther;
    for (const Entry& e : kClasses)
        if (e.name == name) return e.role;
    return Role::kOther;
}

// The role of an element by its classes; where it has several, the largest
// structure wins (a page before a block, a line before a word).
Role RoleOf(std::string_view classes) {
    Role best = Role::kOther;
    std::size_t at = 0;
    while (at < classes.size()) {
        while (at < classes.size() && (classes[at] == ' ' || classes[at] == '\t' || classes[at] == '\n'))
            ++at;
        std::size_t end = at;
        while (end < classes.size() && classes[end] != ' ' && classes[end] != '\t' && classes[end] != '\n')
            ++end;
        const Role role = RoleOfClass(classes.substr(at, end - at));
        // kOther has the smallest value, so it is excluded explicitly; for class="ocr_line
        // ocrx_word" the line wins.
        if (role != Role::kOther && (best == Role::kOther || role < best)) best = role;
        at = end;
    }
    return best;
}

// The properties of a title attribute ("bbox 1 2 3 4; image \"a.tif\"; ...").
struct Title {
    // Set only when all four numbers were read. hasBbox, bboxRight and bboxBottom are set with it,
    // and the last two hold the values as written in the title.
    std::optional<OcrBox> bbox;
    std::vector<OcrBox> glyphs; // x_bboxes
    std::string image;
    bool hasBbox = false;
    double bboxRight = 0, bboxBottom = 0;

    void Clear() {
        bbox.reset();
        glyphs.clear();
        image.clear();
        hasBbox = false;
        bboxRight = bboxBottom = 0;
    }
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The numbers of a property's value, each handed to `take`; stops at the first
// that is not one, or after `most`. Whole numbers (what every hOCR writer gives)
// are read without from_chars.
template <typename Take> void ReadNumbers(std::string_view s, std::size_t most, Take take) {
    std::size_t at = 0;
    for (std::size_t count = 0; count < most; ++count) {
        while (at < s.size() && IsBlank(s[at])) ++at;
        if (at >= s.size()) break;
        std::size_t end = at;
        const bool negative = s[end] == '-';
        if (negative) ++end;
        int64_t whole = 0;
        std::size_t digits = 0;
        // At most 15 digits take the fast path, which keeps the product within int64 and exact as
        // a double; a longer run falls back to from_chars.
        while (end < s.size() && s[end] >= '0' && s[end] <= '9' && digits < 15) {
            whole = whole * 10 + (s[end] - '0');
            ++end, ++digits;
        }
        // The fast path applies only when the digits are followed by the end of the text, a blank
        // or ';'. "12" qualifies, while "12.5" stops at '.' and is parsed by from_chars as 12.5.
        const bool plain = digits > 0 && (end == s.size() || IsBlank(s[end]) || s[end] == ';');
        if (plain) {
            take(negative ? -static_cast<double>(whole) : static_cast<double>(whole));
            at = end;
            continue;
        }
        double value = 0;
        auto [stop, error] = std::from_chars(s.data() + at, s.data() + s.size(), value);
        // A bare '-' or any other non-number ends the list; the numbers read before it stay taken.
        if (error != std::errc()) break;
        take(value);
        at = static_cast<std::size_t>(stop - s.data());
    }
}

void ParseTitle(std::string_view title, Title& t) {
    t.Clear();
    while (!title.empty()) {
        // A property ends at a ";" outside quotes; without a quote before the
        // next ";" that is the end.
        std::size_t end = title.find(';');
        if (end == std::string_view::npos) end = title.size();
        // With a quote before the next ';', the scan toggles its quoted state at each '"', so
        // image "a;b.tif" stays one property.
        if (title.substr(0, end).find('"') != std::string_view::npos) {
            end = 0;
            bool quoted = false;
            while (end < title.size() && (quoted || title[end] != ';')) {
                if (title[end] == '"') quoted = !quoted;
                ++end;
            }
        }
        std::string_view property = Trim(title.substr(0, end));
        // end + 1 drops the ';'. At the end of the text, end equals size, and the min keeps the
        // removed prefix within the text.
        title.remove_prefix(std::min(end + 1, title.size()));
        std::size_t space = 0;
        while (space < property.size() && property[space] != ' ' && property[space] != '\t') ++space;
        std::string_view name = property.substr(0, space);
        std::string_view value = property.substr(space);
        if (name == "bbox") {
            double v[4];
            std::size_t n = 0;
            ReadNumbers(value, 4, [&](double number) { v[n++] = number; });
            // A bbox with fewer than four numbers is ignored, so the element has no box.
            if (n == 4) {
                t.bbox = OcrBoxFrom(v[0], v[1], v[2], v[3]);
                t.hasBbox = true;
                t.bboxRight = v[2];
                t.bboxBottom = v[3];
            }
        } else if (name == "x_bboxes") {
            double v[4];
            std::size_t n = 0;
            // Numbers are grouped by four into glyph boxes. A trailing group of fewer than four is
            // dropped, and the count is capped at four numbers per word unit.
            ReadNumbers(value, 4 * kMaxOcrWordUnits, [&](double number) {
                v[n++] = number;
                if (n == 4) {
                    t.glyphs.push_back(OcrBoxFrom(v[0], v[1], v[2], v[3]));
                    n = 0;
                }
            });
        } else if (name == "image") {
            value = Trim(value);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            t.image = std::string(value);
        }
    }
}

// Returns an empty view when the attribute is missing, which reads as no class and an empty title.
std::string_view Attribute(std::span<const MarkupAttribute> attributes, std::string_view name) {
    for (const MarkupAttribute& a : attributes)
        if (a.name == name) return a.value;
    return {};
}

int PageExtent(double value) {
    // The negated test also sends NaN to 0. Larger values are clamped to 65535 and truncated, so
    // 1700.9 gives 1700.
    if (!(value > 0)) return 0;
    return value > 65535 ? 65535 : static_cast<int>(value);
}

class HocrHandler : public MarkupHandler {
  public:
    explicit HocrHandler(OcrFileContext& context) : context_(context), builder_(context) {
        cancel = context.cancel;
    }

    void StartElement(std::string_view, std::span<const MarkupAttribute> attributes) override {
        Role role = RoleOf(Attribute(attributes, "class"));
        // Pushed for every element, skipped or not, so that EndElement always pops the entry of
        // its own start tag.
        roles_.push_back(role);
        if (skipDepth_ != 0) return;
        if (role == Role::kOther) return;
        Title& title = title_;
        ParseTitle(Attribute(attributes, "title"), title);
        switch (role) {
        case Role::kPage:
            StartPage(title);
            break;
        case Role::kArea:
        case Role::kParagraph:
            builder_.BeginBlock(title.bbox);
            break;
        case Role::kLine:
            builder_.BeginLine(title.bbox);
            inLine_ = true;
            lineHadWords_ = false;
            looseText_.clear();
            break;
        case Role::kWord:
            inWord_ = true;
            lineHadWords_ = true;
            wordText_.clear();
            wordBox_ = title.bbox;
            // The word's own x_bboxes start its glyph list, and glyph elements inside the word
            // append to it.
            glyphs_ = title.glyphs;
            break;
        case Role::kGlyph:
            // Glyph boxes are added only inside a word and only while the list is below
            // kMaxOcrWordUnits. A glyph's x_bboxes take precedence over its bbox.
            if (inWord_ && glyphs_.size() < kMaxOcrWordUnits) {
                if (!title.glyphs.empty())
                    glyphs_.insert(glyphs_.end(), title.glyphs.begin(), title.glyphs.end());
                else if (title.bbox)
                    glyphs_.push_back(*title.bbox);
            }
            break;
        case Role::kIgnored:
            // Records this element's stack depth, so its content is skipped until its matching end
            // tag.
            skipDepth_ = roles_.size();
            break;
        case Role::kOther:
            break;
        }
    }

    void EndElement(std::string_view) override {
        if (roles_.empty()) return;
        const Role role = roles_.back();
        const std::size_t depth = roles_.size();
        roles_.pop_back();
        if (skipDepth_ != 0) {
            // Only the end tag at the recorded depth resumes reading; end tags nested inside the
            // skipped element do nothing else.
            if (depth == skipDepth_) skipDepth_ = 0;
            return;
        }
        switch (role) {
        case Role::kPage:
            builder_.EndPage();
            break;
        case Role::kArea:
        case Role::kParagraph:
            builder_.EndBlock();
            break;
        case Role::kLine:
            EndLine();
            break;
        case Role::kWord:
            builder_.AddWord(wordText_, wordBox_, glyphs_);
            inWord_ = false;
            break;
        default:
            break;
        }
    }

    void Text(std::string_view utf8) override {
        if (skipDepth_ != 0) return;
        // Word text and a line's loose text are both cut at their byte limits, and text outside a
        // line is dropped.
        if (inWord_) {
            if (wordText_.size() < kMaxWordBytes)
                wordText_.append(utf8.substr(0, kMaxWordBytes - wordText_.size()));
        } else if (inLine_ && looseText_.size() < kMaxLooseBytes) {
            looseText_.append(utf8.substr(0, kMaxLooseBytes - looseText_.size()));
        }
    }

    // A page still open when the file ends (or fails) is closed as far as it was read.
    void Finish() { builder_.EndPage(); }

  private:
    void StartPage(const Title& title) {
        if (!title.hasBbox) {
            // A page without a bbox has no size, so it is reported, the whole read counts as
            // failed and its content is skipped. Reading stops only if the context reports that it
            // was stopped.
            context_.problem(AtLine("a page (ocr_page) without a bbox is left out"));
            context_.failed = true;
            skipDepth_ = roles_.size();
            builder_.SkipPage();
            stopRequested = context_.stopped;
            return;
        }
        // A false result from BeginPage asks the markup reader to stop.
        if (!builder_.BeginPage(PageExtent(title.bboxRight), PageExtent(title.bboxBottom), title.image))
            stopRequested = true;
    }

    void EndLine() {
        // A line without word elements gives its own text, word by word, without boxes.
        if (!lineHadWords_) {
            // Loose text is split at blanks: "foo  bar" gives the words foo and bar, both without
            // boxes.
            std::string_view rest = looseText_;
            while (!rest.empty()) {
                std::size_t start = rest.find_first_not_of(" \t\r\n");
                if (start == std::string_view::npos) break;
                std::size_t end = rest.find_first_of(" \t\r\n", start);
                builder_.AddWord(rest.substr(start, end - start), std::nullopt);
                rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
            }
        }
        builder_.HyphenateSoftLastWord();
        builder_.EndLine();
        inLine_ = false;
        inWord_ = false;
    }

    OcrFileContext& context_;
    OcrPageBuilder builder_;
    std::vector<Role> roles_;
    std::size_t skipDepth_ = 0; // the depth of an element whose content is left out; 0: none
    bool inLine_ = false, inWord_ = false, lineHadWords_ = false;
    std::string wordText_, looseText_;
    std::optional<OcrBox> wordBox_;
    std::vector<OcrBox> glyphs_;
    // Reused for every element; ParseTitle clears it first, so nothing carries over from the
    // previous element.
    Title title_; // of the element being started
};

template <typename Read> bool ReadHocr(OcrFileContext& context, MarkupSyntax syntax, Read read) {
    HocrHandler handler(context);
    MarkupStatus status = read(syntax, handler);
    handler.Finish();
    if (!status.ok) {
        context.problem(status.problem);
        context.failed = true;
    }
    // The result reflects context.failed, which a page without a bbox can set as well as a failed
    // read.
    return !context.failed;
}

} // namespace

bool ReadHocrFile(const std::string& path, OcrFileContext& context) {
    char head[64] = {};
    std::size_t got = 0;
    // If the file cannot be opened, got stays 0 and HTML syntax is assumed.
    if (std::FILE* f = OpenRegularFile(path)) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const MarkupSyntax syntax =
        LooksLikeXmlDeclaration(std::string_view(head, got)) ? MarkupSyntax::kXml : MarkupSyntax::kHtml;
    return ReadHocr(context, syntax,
                    [&](MarkupSyntax s, MarkupHandler& h) { return ReadMarkupFile(path, s, h); });
}

bool ReadHocrMemory(std::span<const uint8_t> bytes, OcrFileContext& context) {
    // Only the first 64 bytes at most are examined, as for files.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 64));
    const MarkupSyntax syntax = LooksLikeXmlDeclaration(head) ? MarkupSyntax::kXml : MarkupSyntax::kHtml;
    return ReadHocr(context, syntax,
                    [&](MarkupSyntax s, MarkupHandler& h) { return ReadMarkupMemory(bytes, s, h); });
}

} // namespace engine
