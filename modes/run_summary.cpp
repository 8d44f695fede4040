/*
 * Builds the line that ends a run from a RunSummary and hands it to the current wizard frame. Each
 * count of zero or more becomes one phrase in the interface's language. The phrases are joined
 * with commas into the done or the stopped message. When no frame exists, the text is built but
 * not shown.
 */
#include "modes/run_summary.h"

#include "gui/language_pack.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"
#include "tools/message_format.h"

#include <vector>

namespace modes {

namespace {

// A negative count adds no phrase; zero still does, so the default failures of 0 is always listed.
void Add(std::vector<std::string>& parts, int textId, int count) {
    if (count >= 0) parts.push_back(tools::FormatMessage(gui::LangText(textId), {std::to_string(count)}));
}

void Show(const std::string& text) {
    if (gui::WizardFrame* frame = gui::CurrentFrame(); frame && frame->exists()) frame->SetRunSummary(text);
}

} // namespace

std::string FormatRunSummary(const RunSummary& s) {
    std::vector<std::string> parts;
    Add(parts, ids::text::kSummaryBooks, s.books);
    Add(parts, ids::text::kSummaryPages, s.pages);
    Add(parts, ids::text::kSummaryFiles, s.filesWritten);
    Add(parts, ids::text::kSummaryFailures, s.failures);
    std::string joined;
    // The separator goes only between phrases: with books 2 and failures 0, joined holds the books
    // phrase, ", ", then the failures phrase.
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return tools::FormatMessage(
        gui::LangText(s.stopped ? ids::text::kSummaryStopped : ids::text::kSummaryDone), {joined});
}

void ShowRunSummary(const RunSummary& summary) {
    Show(FormatRunSummary(summary));
}

void ShowProjectChecked(int workFiles) {
    Show(tools::FormatMessage(gui::LangText(ids::text::kSummaryProjectSound), {std::to_string(workFiles)}));
}

} // namespace modes
