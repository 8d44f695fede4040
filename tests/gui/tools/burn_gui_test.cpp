// Burning a script into a real book behind the progress window, with the real
// djvused, on the offscreen platform.
#include "gui/platform/animation_control.h"
#include "gui/tools/burn.h"
#include "gui/tools/djvused_progress_window.h"
#include "ids/controls.h"
#include "tests/support/file_faults.h"
#include "tests/support/platform/dialog_driver.h"
#include "tests/support/platform/screenshot.h"
#include "tests/support/platform/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"
#include "tools/burn_copy.h"
#include "tools/process_runner.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::TempDir;
namespace drive = platform::testing;

// A djvused script that selects page 1, drops its text layer, sets a new one holding the single
// word "international", ends that input with the lone dot and saves; the tests look for that word
// in page 1 afterwards.
const char kGoodScript[] =
    "select 1\nremove-txt\nset-txt\n"
    "(page 0 0 1000 1400 (line 100 100 900 200 (word 100 100 900 200 \"international\")))\n"
    ".\nsave\n";

// Runs `step` on the event loop once `ready` holds (the burn runs its own loops).
void When(std::function<bool()> ready, std::function<void()> step) {
    // Polls every 20 ms and re-arms itself until `ready` holds, handing both functions on by move.
    // The burn spins its own event loops, so the timer fires inside them. There is no limit: a
    // condition that never holds keeps polling.
    QTimer::singleShot(20, [ready = std::move(ready), step = std::move(step)]() mutable {
        if (ready())
            step();
        else
            When(std::move(ready), std::move(step));
    });
}

// Puts a folder first on PATH (or makes it the only one) for one test.
class PathOverride {
  public:
    // With `only` the folder becomes the whole PATH, so nothing else can be found; otherwise it
    // goes in front and its programs shadow the system ones. An unset PATH is saved as an empty
    // string and restored as an empty PATH, not unset.
    PathOverride(const std::string& folder, bool only)
        : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (only ? folder : folder + ":" + saved_).c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

// False when the progress window has no such control, or it is not an AnimationControl, as well as
// when the animation is stopped.
bool Animating(platform::Dialog& window) {
    auto* animation =
        dynamic_cast<platform::AnimationControl*>(window.control(ids::djvused_progress::kAnimation));
    return animation && animation->isPlaying();
}

// A message-box answer that first looks at the windows as they are while the box is up.
class InspectingPrompter : public platform::ScriptedPrompter {
  public:
    std::function<void()> atMessage;
    // The hook runs before the scripted box records and answers, so it sees the windows while the
    // box is up; the scripted answer is still returned.
    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) override {
        if (atMessage) atMessage();
        return ScriptedPrompter::messageBox(owner, text, caption, style);
    }
};

// The book and script names carry quotes, `$(x)`, a semicolon and backticks, so any shell-quoting
// slip on the way to djvused would break the run. Success returns 1, shows no box and leaves no
// progress window, tool output or work file.
TEST(BurnDjvuFile, SuccessBurnsTheTextAndClosesAtOnce) {
    TempDir dir;
    const std::string book = dir / "my \"book\" $(x);.djvu", script = dir / "ocr `1`.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 2));
    testsupport::WriteFile(script, kGoodScript);
    InspectingPrompter prompts;

    EXPECT_EQ(tools::BurnDjvuFile(nullptr, book, script), 1);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(tools::CurrentProgressWindow(), nullptr);
    EXPECT_EQ(tools::CurrentToolOutput(), nullptr);
    EXPECT_NE(testsupport::PageText(book, 1).find("international"), std::string::npos);
    EXPECT_TRUE(testsupport::WorkFilesIn(dir.Path()).empty());
}

TEST(BurnDjvuFile, ABookReachedThroughALinkIsBurnedWhereItLives) {
    TempDir dir;
    const std::string book = dir / "book.djvu", link = dir / "link.djvu", script = dir / "ocr.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    std::filesystem::create_symlink(book, link);
    testsupport::WriteFile(script, kGoodScript);
    InspectingPrompter prompts;
    EXPECT_EQ(tools::BurnDjvuFile(nullptr, link, script), 1);
    // The link stays a link and the book it points at gets the text.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(testsupport::PageText(book, 1).find("international"), std::string::npos);
}

// Each failure names the book and the system's or djvused's reason, and leaves
// the book and its folder as they were.
TEST(BurnDjvuFile, FailuresSayWhyAndLeaveTheBookAsItWas) {
    // `fault` sets up one failure and returns false when this file system cannot produce it;
    // `undo` lifts it again after the burn.
    struct Case {
        const char* what;
        std::function<bool(const std::string& dir, const std::string& book)> fault; // false: cannot here
        std::string reason;
        std::function<void(const std::string& dir, const std::string& book)> undo = nullptr;
    };
    // Held outside the cases so the capturing lambdas can create and reset them across loop turns.
    std::unique_ptr<testsupport::FileSizeLimit> limit;
    std::unique_ptr<testsupport::ReadOnly> readOnly;
    const Case cases[] = {
        {"a full disk",
         [&](const std::string&, const std::string& book) {
             // A limit of half the book's size lets the burned copy start to be written but not
             // finish, which the system reports as "File too large".
             limit = std::make_unique<testsupport::FileSizeLimit>(std::filesystem::file_size(book) / 2);
             return true;
         },
         "File too large", [&](const std::string&, const std::string&) { limit.reset(); }},
        {"a read-only book",
         [&](const std::string&, const std::string& book) {
             // `made` is false where the file system cannot mark the file read-only. The expected
             // reason differs when the test runs as root.
             readOnly = std::make_unique<testsupport::ReadOnly>(book);
             return readOnly->made;
         },
         ::geteuid() == 0 ? "Operation not permitted" : "Permission denied",
         [&](const std::string&, const std::string&) { readOnly.reset(); }},
        {"a folder that may not be written",
         [&](const std::string& dir, const std::string&) {
             readOnly = std::make_unique<testsupport::ReadOnly>(dir);
             return readOnly->made;
         },
         ::geteuid() == 0 ? "Operation not permitted" : "Permission denied",
         [&](const std::string&, const std::string&) { readOnly.reset(); }},
        {"a script djvused refuses",
         [](const std::string& dir, const std::string&) {
             // Replaces the good script with one that selects page 9 of a one-page book, so
             // djvused itself fails.
             testsupport::WriteFile(dir + "/ocr.txt", "select 9\nremove-txt\nsave\n");
             return true;
         },
         "page \"9\" not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string book = dir / "book.djvu", script = dir / "ocr.txt";
        ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
        testsupport::WriteFile(script, kGoodScript);
        const std::string before = testsupport::ReadFile(book);
        // A case the file system cannot produce is printed and passed over, not failed.
        if (!c.fault(dir.Path().string(), book)) {
            std::cout << "skipped (the file system cannot): " << c.what << "\n";
            continue;
        }
        InspectingPrompter prompts;
        // A failure after djvused ran waits in the progress window for Exit.
        prompts.atMessage = [] {
            // Only failures that happen after djvused ran leave a progress window; for them Exit
            // is clicked once the box has returned. Failures before that have no window and
            // nothing to click.
            if (tools::CurrentProgressWindow())
                QTimer::singleShot(
                    0, [] { drive::Click(*tools::CurrentProgressWindow(), ids::djvused_progress::kCancel); });
        };
        EXPECT_EQ(tools::BurnDjvuFile(nullptr, book, script), 0);
        // The fault is lifted before the book is read back and before `dir` removes the folder.
        if (c.undo) c.undo(dir.Path().string(), book);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text,
                  "Error burning DJVU file\n" + book + "\n\n Process terminated!\n\n" + c.reason);
        EXPECT_EQ(testsupport::ReadFile(book), before);
        EXPECT_TRUE(testsupport::WorkFilesIn(dir.Path()).empty());
    }
}

// The burned book keeps its mode, owner and group; a name of 255 bytes burns as
// any other.
TEST(BurnDjvuFile, TheBurnedBookKeepsItsModeOwnerAndLongName) {
    TempDir dir;
    std::string name;
    while (name.size() + 2 <= 255 - 5) name += "ж"; // 2 bytes each, ".djvu" after
    const std::string book = dir / (name + ".djvu"), script = dir / "ocr.txt";
    ASSERT_EQ((name + ".djvu").size(), 255u);
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    testsupport::WriteFile(script, kGoodScript);
    const bool root = ::geteuid() == 0;
    // nobody:nogroup where root may give a file away; the user's own otherwise.
    if (root) {
        // As root the book is given away, so the test shows the owner is kept rather than becoming
        // the running user.
        ASSERT_EQ(::chown(book.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(book.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(book.c_str(), &before), 0);

    InspectingPrompter prompts;
    EXPECT_EQ(tools::BurnDjvuFile(nullptr, book, script), 1);
    EXPECT_TRUE(prompts.messages().empty());
    struct stat after;
    ASSERT_EQ(::stat(book.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not written over
    // Masking with 07777 compares all permission bits, including setuid, setgid and sticky.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(testsupport::PageText(book, 1).find("international"), std::string::npos);
    EXPECT_TRUE(testsupport::WorkFilesIn(dir.Path()).empty());
}

// The other names of a book with hard links would keep the old book: the
// person is asked, and No leaves everything as it was.
TEST(BurnDjvuFile, ABookWithHardLinksIsBurnedOnlyWhenThePersonAgrees) {
    // No first, then Yes, each in a fresh folder with a fresh book and link.
    for (int answer : {platform::IdNo, platform::IdYes}) {
        TempDir dir;
        const std::string book = dir / "book.djvu", other = dir / "other name.djvu", script = dir / "ocr.txt";
        ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
        std::filesystem::create_hard_link(book, other);
        testsupport::WriteFile(script, kGoodScript);
        const std::string before = testsupport::ReadFile(book);
        InspectingPrompter prompts;
        prompts.answerMessage(answer);
        EXPECT_EQ(tools::BurnDjvuFile(nullptr, book, script), answer == platform::IdYes ? 1 : 0);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text,
                  "The DjVu file:\n" + book +
                      "\nhas 1 more names (hard links) that would keep the old file. Continue?");
        EXPECT_EQ(prompts.messages()[0].style & 0xF, platform::MbYesNo);
        // The other name keeps the old content either way, because the burn replaces the book with
        // a new file instead of writing into it.
        EXPECT_EQ(testsupport::ReadFile(other), before);
        // Only No leaves the book itself unchanged.
        EXPECT_EQ(testsupport::ReadFile(book) == before, answer == platform::IdNo);
    }
}

TEST(BurnDjvuFile, FailureKeepsDjvusedsMessageForViewErrors) {
    TempDir dir;
    const std::string book = dir / "book.djvu", script = dir / "bad.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 2));
    testsupport::WriteFile(script, "select 9\nremove-txt\nsave\n");
    const std::string before = testsupport::ReadFile(book);

    InspectingPrompter prompts;
    std::string shownErrors;
    bool finishedState = false, errorsOnWhite = false, saveHidden = false;
    // At the box the window must show the finished state: View errors enabled, Cancel relabelled
    // Exit and the animation stopped.
    prompts.atMessage = [&] {
        auto* window = tools::CurrentProgressWindow();
        ASSERT_NE(window, nullptr);
        finishedState = window->isEnabled(ids::djvused_progress::kViewErrors) &&
                        window->text(ids::djvused_progress::kCancel) == "Exit" && !Animating(*window);
        Screenshot(window->widget(), "djvused_progress_finished");
        // After the box: View errors (looked at, then closed), then Exit.
        QTimer::singleShot(0, [&, window] {
            When([] { return QApplication::activeModalWidget() != nullptr; },
                 [&] {
                     QWidget* errors = QApplication::activeModalWidget();
                     auto* text = errors->findChild<QPlainTextEdit*>();
                     if (text) {
                         shownErrors = text->toPlainText().toStdString();
                         errorsOnWhite = text->palette().color(QPalette::Base) == Qt::white;
                     }
                     // The Save as text button is found by its `ctrlId` property and must be
                     // hidden in this window.
                     for (auto* button : errors->findChildren<QWidget*>())
                         if (button->property("ctrlId").toInt() == ids::error_window::kSaveAsText)
                             saveHidden = button->isHidden();
                     Screenshot(errors, "djvused_errors");
                     QTest::keyClick(errors, Qt::Key_Escape);
                 });
            drive::Click(*window, ids::djvused_progress::kViewErrors);
            drive::Click(*window, ids::djvused_progress::kCancel);
        });
    };
    EXPECT_EQ(tools::BurnDjvuFile(nullptr, book, script), 0);

    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              "Error burning DJVU file\n" + book + "\n\n Process terminated!\n\npage \"9\" not found");
    EXPECT_EQ(prompts.messages()[0].caption, "Error");
    EXPECT_EQ(prompts.messages()[0].style & platform::kMbIconMask, platform::MbIconError);
    EXPECT_TRUE(finishedState);
    EXPECT_NE(shownErrors.find("page \"9\" not found"), std::string::npos) << shownErrors;
    EXPECT_TRUE(errorsOnWhite);
    EXPECT_TRUE(saveHidden);
    EXPECT_EQ(tools::CurrentProgressWindow(), nullptr);
    EXPECT_EQ(testsupport::ReadFile(book), before);
    EXPECT_TRUE(testsupport::WorkFilesIn(dir.Path()).empty());
}

TEST(BurnDjvuFile, MissingDjvusedSaysWhereItWasLookedFor) {
    TempDir empty;
    // PATH holds only an empty folder, so no djvused can be found anywhere.
    PathOverride path(empty.Path().string(), true);
    InspectingPrompter prompts;
    // The box is closed before the window waits; Exit ends the wait.
    prompts.atMessage = [] {
        QTimer::singleShot(
            0, [] { drive::Click(*tools::CurrentProgressWindow(), ids::djvused_progress::kCancel); });
    };
    EXPECT_EQ(tools::BurnDjvuFile(nullptr, empty / "book.djvu", empty / "script.txt"), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    // The message names the folder of the running program, taken from /proc/self/exe, not the PATH
    // that was searched.
    const std::string programDir = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(prompts.messages()[0].text, "Can't start djvused from directory\n\"" + programDir + "\"");
}

TEST(BurnDjvuFile, CancelIsSeenWhileTheToolHangsAndTheChildIsReapedLater) {
    // A djvused that hangs until it is released.
    TempDir dir;
    const std::string started = dir / "started", release = dir / "release";
    const std::string fake = dir / "djvused";
    // Arguments: -f <script> <book>; once released it spoils the book it was given.
    testsupport::WriteFile(fake, "#!/bin/sh\n: > '" + started + "'\nwhile [ ! -e '" + release +
                                     "' ]; do sleep 0.05; done\necho spoiled > \"$3\"\n");
    // Made executable and put in front of PATH so the burn runs it instead of the real djvused.
    chmod(fake.c_str(), 0755);
    PathOverride path(dir.Path().string(), false);

    InspectingPrompter prompts;
    std::chrono::steady_clock::time_point cancelled, told;
    bool runningState = false;
    const std::string book = dir / "book.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    const std::string before = testsupport::ReadFile(book);
    // Waits for both the fake's mark and the window, so Cancel is pressed while the tool really
    // hangs.
    When([&] { return std::filesystem::exists(started) && tools::CurrentProgressWindow(); },
         [&] {
             auto* window = tools::CurrentProgressWindow();
             runningState = window->widget()->isVisible() &&
                            window->text(ids::djvused_progress::kFileLine) == book &&
                            !window->isEnabled(ids::djvused_progress::kViewErrors) &&
                            window->text(ids::djvused_progress::kCancel) == "Cancel";
             Screenshot(window->widget(), "djvused_progress");
             cancelled = std::chrono::steady_clock::now();
             drive::Click(*window, ids::djvused_progress::kCancel);
         });
    prompts.atMessage = [&] { told = std::chrono::steady_clock::now(); };
    EXPECT_EQ(tools::BurnDjvuFile(nullptr, book, dir / "script.txt"), 0);

    EXPECT_TRUE(runningState);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Break by user!");
    // The message comes within 5 seconds of the click, so the cancel does not wait for the hung
    // tool.
    EXPECT_LT(told - cancelled, std::chrono::seconds(5));
    // The window closed at once after the box: the Cancel press already asked for it.
    EXPECT_EQ(tools::CurrentProgressWindow(), nullptr);

    // The hung tool was left running; once it ends it is reaped.
    auto abandoned = tools::AbandonedChildren();
    // Exactly one child is left running after the cancel.
    ASSERT_EQ(abandoned.size(), 1u);
    testsupport::WriteFile(release, "");
    // After the release the fake ends; this polls every 10 ms, at most 1000 times, while the reap
    // call still returns a positive count.
    for (int i = 0; i < 1000 && tools::ReapAbandonedChildren() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(tools::AbandonedChildren().empty());
    // The abandoned tool worked on a copy: the book is as it was, and the copy goes.
    tools::RemoveAbandonedBurnCopies();
    EXPECT_EQ(testsupport::ReadFile(book), before);
    EXPECT_TRUE(testsupport::WorkFilesIn(dir.Path()).empty());
}

} // namespace
