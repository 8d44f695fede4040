// The hidden-text script writer: turns each page's text blocks, with character
// boxes and line rectangles, into a djvused script (select, remove-txt, set-txt
// with one nested page expression per page, and a final save).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CharBox {
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// Control units inside block text.
constexpr char16_t kHyphenMark = 1;
constexpr char16_t kLineBreak = 2;

class ScriptWriter {
public:
    // script may be null (nothing written); html may be null (no HTML page).
    // textLevel: 1 line, 2 word, 3 character.
    ScriptWriter(std::FILE* script, bool suppress, bool joinHyphens, std::FILE* html,
                 const std::string& outputPath, bool directUtf8, int textLevel);
    ~ScriptWriter();
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;

    // Every later coordinate is multiplied by numerator and divided by denominator.
    void SetScale(int numerator, int denominator);
    void BeginPage(int pageNumber, int width, int height);
    // Copies the units (n of them); the caller's array may be reused at once.
    void SetBlockText(const char16_t* units, int n);
    void BeginCharBoxes(uint32_t n);
    void AddCharBox(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);
    void AddLine(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t charCount);
    void WriteBlock(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);
    void EndPage();
    void AbortPage();
    // Writes the HTML tail and closes the HTML stream, closes an open page,
    // writes "save".
    void Finish();

private:
    struct LineRecord {
        uint16_t left, top, right, bottom;
        uint32_t count;
    };
    int Scale(uint32_t value) const;
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteRaw(std::string_view text);
    char16_t UnitAt(std::size_t index) const;
    CharBox BoxAt(std::size_t index) const;
    void RepairLine(LineRecord& line, std::size_t firstBox, std::size_t lineIndex);
    void WriteLine(const LineRecord& line);
    void WriteLineCharacters(uint32_t count);
    void WriteLineWords(uint32_t count);
    void OpenLine();
    bool WriteItem(const CharBox& box, std::u16string_view text);

    // Line header values of the line being written (already flipped).
    int lineX1_ = 0, lineY1_ = 0, lineX2_ = 0, lineY2_ = 0;

    std::FILE* script_;
    bool suppress_;
    std::FILE* html_;
    std::string htmlTitle_;
    bool joinHyphens_;
    bool directUtf8_;
    int textLevel_;

    int pageNumber_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    bool pageOpen_ = false;
    bool lineOpen_ = false;
    bool wordWritten_ = false;
    bool finished_ = false;

    std::u16string blockText_;
    std::size_t cursor_ = 0;
    std::vector<CharBox> boxes_;  // grows with the boxes actually given
    std::size_t boxCapacity_ = 0; // set by BeginCharBoxes
    std::vector<LineRecord> lines_;
    CharBox blockRect_;
    std::u16string hyphenCarry_;
    std::string item_; // the item being written, kept to reuse its storage

    int scaleNumerator_ = 0;
    int scaleDenominator_ = 0;
};

} // namespace engine
