// Burns a djvused script into a DjVu book behind the progress window.
#pragma once

#include "gui/tools/djvused_progress_window.h"
#include "tools/book_burn.h"

#include <string>

namespace platform {
class Dialog;
}

namespace tools {

class BurnCopy;

// The progress window of one burn while it runs, and what the person is shown
// when it ends.
class BurnView {
  public:
    // Opens the window (its Cancel ends `burn`'s run) for a prepared burn.
    BurnView(platform::Dialog* owner, BookBurn& burn);
    ~BurnView();
    BurnView(const BurnView&) = delete;
    BurnView& operator=(const BurnView&) = delete;

    // Keeps the windows alive a while as `runs` go on: until one of them ends,
    // or for a moment.
    static void Wait(ParallelRuns& runs);
    // Shows how the burn ended: on a failure the message, then the window with
    // "View errors" until its Exit. True for a clean burn.
    bool End(const BurnOutcome& outcome);

  private:
    platform::Dialog* owner_;
    BookBurn& burn_;
    DjvusedProgressWindow window_;
    BurnOutcome outcome_;
};

// The message of a failed burn ("" for a clean one).
std::string BurnFailureText(const BookBurn& burn, const BurnOutcome& outcome);
// Tells the person about a burn that failed before djvused ran (the copy).
void ShowBurnFailure(platform::Dialog* owner, const BookBurn& burn, const BurnOutcome& outcome);

// A book with more names (hard links) than the one given: asks whether to go on,
// since the other names would keep the old book. True when there are none or the
// person agreed.
bool AgreedToSplitLinks(platform::Dialog* owner, const BurnCopy& copy, const std::string& bookPath);
// The same for a book with `others` more names.
bool AgreedToSplitLinks(platform::Dialog* owner, unsigned others, const std::string& bookPath);

// Runs djvused -f script over the book on the worker thread while the progress
// window stays alive. 1 on success; 0 on any failure, which the user has already
// been told about (and whose output "View errors" has shown on request).
int BurnDjvuFile(platform::Dialog* owner, const std::string& bookPath, const std::string& scriptPath);

} // namespace tools
