/*
 * Removes a book's hidden text by running djvused on the work copy held by a tools::BurnCopy. When
 * a page range is given, a script listing those pages is first written to its own work file and
 * passed to djvused; otherwise djvused gets the arguments that remove all text. The copy is
 * committed only after djvused succeeds, and it is discarded afterwards on every path. The tool's
 * result code and the copy's state are then turned into one RemovalEnd, with a reason taken from
 * the copy, the system or djvused's output.
 */
#include "modes/book_text_removal.h"

#include "tools/burn_copy.h"
#include "tools/djvused_commands.h"
#include "tools/djvused_reason.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"
#include "tools/work_files.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace modes {
namespace {

// Writes the range script into a work file of its own in the temporary folder,
// so that two runs never read each other's; "" (and the reason) when it failed.
std::string WriteRangeScript(int firstPage, int lastPage, std::string& reason) {
    const std::string script = tools::CreateWorkFile(tools::TemporaryFolder(), ".txt");
    std::FILE* file = script.empty() ? nullptr : std::fopen(script.c_str(), "w");
    if (!file) {
        reason = tools::SystemReason(errno);
        if (!script.empty()) ::unlink(script.c_str());
        return {};
    }
    const std::string text = RangeRemovalScript(firstPage, lastPage);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // errno is saved before fclose can change it, so a failed write reports its own error and a
    // clean write followed by a failed close reports the close's error.
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        reason = tools::SystemReason(written ? errno : error);
        ::unlink(script.c_str());
        return {};
    }
    return script;
}

} // namespace

// Pages 3..4 give two blocks, "select 3" and "select 4", each followed by remove-txt, then a final
// "save". When first > last the script holds only the save line.
std::string RangeRemovalScript(int firstPage, int lastPage) {
    std::string script;
    for (int page = firstPage; page <= lastPage; ++page)
        script +=
            "\n# -------------------------------------\nselect " + std::to_string(page) + "\nremove-txt\n";
    return script + "\n\nsave\n";
}

BookRemoval RemoveBookText(tools::BurnCopy& copy, int firstPage, int lastPage,
                           const tools::CancelToken* cancel) {
    BookRemoval removal;
    std::string script;
    // firstPage 0 means the whole book: no script is written, and the arguments below change with
    // it.
    if (firstPage != 0) {
        script = WriteRangeScript(firstPage, lastPage, removal.reason);
        if (script.empty()) {
            removal.end = RemovalEnd::ScriptFailed;
            return removal;
        }
    }

    // This stays the result when Prepare fails, so that case ends as Failed with the copy's
    // reason.
    int result = tools::kToolFault;
    if (copy.Prepare()) {
        const std::vector<std::string> arguments =
            script.empty() ? tools::DjvusedRemoveTextArguments(copy.WorkPath())
                           : tools::DjvusedScriptArguments(script, copy.WorkPath());
        const tools::ToolResult run =
            tools::RunTool({tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments}, cancel);
        result = run.code;
        // A run that succeeded but whose copy could not replace the book is counted as a fault and
        // takes the copy's reason, not djvused's.
        if (result == tools::kToolSucceeded && !copy.Commit()) {
            result = tools::kToolFault;
            removal.reason = copy.Reason();
        } else if (result != tools::kToolSucceeded) {
            removal.reason = tools::DjvusedReason(run.output ? *run.output : std::string());
        }
        copy.Discard();
    } else {
        removal.reason = copy.Reason();
    }
    // The script is removed on every path once the run is over.
    if (!script.empty()) ::unlink(script.c_str());
    if (result == tools::kToolCancelled)
        removal.end = RemovalEnd::Cancelled;
    else if (result == tools::kToolNotStarted)
        removal.end = RemovalEnd::ToolMissing;
    else
        removal.end = result == tools::kToolSucceeded ? RemovalEnd::Done : RemovalEnd::Failed;
    return removal;
}

} // namespace modes
