// Feeds the script writer two pages of sample text the way the work-file reader
// would, and prints the djvused script on standard output.
#include "lispgen.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One line of sample text and the top of its character boxes.
struct SampleLine {
    std::u16string text;
    int top;
};

void WritePage(engine::ScriptWriter& writer, int page, const std::vector<SampleLine>& lines) {
    writer.BeginPage(page, 2480, 3508);
    std::u16string text;
    std::vector<engine::CharBox> boxes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line but the last gets U+0002 appended, which takes its own character box and
        // counts as part of that line.
        std::u16string line = lines[i].text + (i + 1 < lines.size() ? u"\x02" : u"");
        for (std::size_t k = 0; k < line.size(); ++k) {
            // Characters sit 30 px apart from x 200 and are 28 px wide and 40 tall: the third (k =
            // 2) spans 260 to 288.
            auto left = static_cast<uint16_t>(200 + 30 * k);
            boxes.push_back({left, static_cast<uint16_t>(lines[i].top), static_cast<uint16_t>(left + 28),
                             static_cast<uint16_t>(lines[i].top + 40)});
        }
        text += line;
    }
    writer.SetBlockText(text.data(), static_cast<int>(text.size()));
    // One more box than characters, for the all-zero box added after the loop.
    writer.BeginCharBoxes(static_cast<uint32_t>(text.size() + 1));
    for (const auto& b : boxes) writer.AddCharBox(b.left, b.top, b.right, b.bottom);
    writer.AddCharBox(0, 0, 0, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The count includes the line's U+0002, so the counts add up to the text length.
        auto count = static_cast<uint32_t>(lines[i].text.size() + (i + 1 < lines.size() ? 1 : 0));
        writer.AddLine(200, static_cast<uint32_t>(lines[i].top), static_cast<uint32_t>(200 + 30 * count),
                       static_cast<uint32_t>(lines[i].top + 40), count);
    }
    // The block runs from the first line's top to the last line's bottom, across x 200 to 2280.
    writer.WriteBlock(200, static_cast<uint32_t>(lines.front().top), 2280,
                      static_cast<uint32_t>(lines.back().top + 40));
    writer.EndPage();
}

} // namespace

int main() {
    engine::ScriptWriter writer(stdout, false, true, nullptr, "", true, 2);
    WritePage(writer, 1, {{u"The quick brown fox jumps over the", 300},
                          {u"lazy dog in an inter\x01", 360},
                          {u"national (sample) book.", 420}});
    // The second page holds two Cyrillic lines, so the script shows non-Latin text as well.
    WritePage(writer, 2, {{u"\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 "
                           u"\u044d\u0442\u0438\u0445 \u043c\u044f\u0433\u043a\u0438\u0445",
                           300},
                          {u"\u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a\u0438\u0445 "
                           u"\u0431\u0443\u043b\u043e\u043a.",
                           360}});
    writer.Finish();
    return 0;
}
