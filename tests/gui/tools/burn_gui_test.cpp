// Burning a script into a real book behind the progress window, with the real
// djvused, on the offscreen platform.
#include "animation_control.h"
#include "burn.h"
#include "burn_copy.h"
#include "dialog_driver.h"
#include "djvu_book.h"
#include "djvused_progress_window.h"
#include "ids/controls.h"
#include "process_runner.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "temp_dir.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace {

using testsupport::TempDir;
namespace drive = platform::testing;

const char kGoodScript[] =
    "select 1\nremove-txt\nset-txt\n"
    "(page 0 0 1000 1400 (line 100 100 900 200 (word 100 100 900 200 \"international\")))\n"
    ".\nsave\n";

// Runs `step` on the event loop once `ready` holds (the burn runs its own loops).
void When(std::function<bool()> ready, std::function<void()> step) {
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
    PathOverride(const std::string& folder, bool only)
        : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (only ? folder : folder + ":" + saved_).c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

bool Animating(platform::Dialog& window) {
    auto* animation =
        dynamic_cast<platform::AnimationControl*>(window.control(ids::djvused_progress::kAnimation));
    return animation && animation->isPlaying();
}

// A message-box answer that first looks at the windows as they are while the box is up.
class InspectingPrompter : public platform::ScriptedPrompter {
  public:
    std::function<void()> atMessage;
    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) override {
        if (atMessage) atMessage();
        return ScriptedPrompter::messageBox(owner, text, caption, style);
    }
};

TEST(BurnDjvuFile, SuccessBurnsTheTextAndClosesAtOnce) {
    TempDir dir;
    const std::string book = dir / "my \"book\" $(x);.djvu", script = dir / "ocr `1`.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 2));
    testsupport::WriteFile(script, kGoodScript);
    InspectingPrompter prompts;

    EXPECT_EQ(tools::fnBurnDjvuFile(nullptr, book, script), 1);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(tools::CurrentProgressWindow(), nullptr);
    EXPECT_EQ(tools::CurrentToolOutput(), nullptr);
    EXPECT_NE(testsupport::PageText(book, 1).find("international"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(book + ".lintava-burn.tmp"));
}

TEST(BurnDjvuFile, ABookReachedThroughALinkIsBurnedWhereItLives) {
    TempDir dir;
    const std::string book = dir / "book.djvu", link = dir / "link.djvu", script = dir / "ocr.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    std::filesystem::create_symlink(book, link);
    testsupport::WriteFile(script, kGoodScript);
    InspectingPrompter prompts;
    EXPECT_EQ(tools::fnBurnDjvuFile(nullptr, link, script), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(testsupport::PageText(book, 1).find("international"), std::string::npos);
}

TEST(BurnDjvuFile, ABookThatCannotBeCopiedIsLeftAlone) {
    TempDir dir;
    const std::string book = dir / "book.djvu", script = dir / "ocr.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    testsupport::WriteFile(script, kGoodScript);
    // Something that is not a file stands where the working copy would go.
    std::filesystem::create_directories(book + ".lintava-burn.tmp/in the way");
    const std::string before = testsupport::ReadFile(book);
    InspectingPrompter prompts;
    EXPECT_EQ(tools::fnBurnDjvuFile(nullptr, book, script), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Error burning DJVU file\n" + book + "\n\n Process terminated!");
    EXPECT_EQ(testsupport::ReadFile(book), before);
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
    EXPECT_EQ(tools::fnBurnDjvuFile(nullptr, book, script), 0);

    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Error burning DJVU file\n" + book + "\n\n Process terminated!");
    EXPECT_EQ(prompts.messages()[0].caption, "Error");
    EXPECT_EQ(prompts.messages()[0].style & platform::kMbIconMask, platform::MbIconError);
    EXPECT_TRUE(finishedState);
    EXPECT_NE(shownErrors.find("page \"9\" not found"), std::string::npos) << shownErrors;
    EXPECT_TRUE(errorsOnWhite);
    EXPECT_TRUE(saveHidden);
    EXPECT_EQ(tools::CurrentProgressWindow(), nullptr);
    EXPECT_EQ(testsupport::ReadFile(book), before);
    EXPECT_FALSE(std::filesystem::exists(book + ".lintava-burn.tmp"));
}

TEST(BurnDjvuFile, MissingDjvusedSaysWhereItWasLookedFor) {
    TempDir empty;
    PathOverride path(empty.Path().string(), true);
    InspectingPrompter prompts;
    // The box is closed before the window waits; Exit ends the wait.
    prompts.atMessage = [] {
        QTimer::singleShot(
            0, [] { drive::Click(*tools::CurrentProgressWindow(), ids::djvused_progress::kCancel); });
    };
    EXPECT_EQ(tools::fnBurnDjvuFile(nullptr, empty / "book.djvu", empty / "script.txt"), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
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
    chmod(fake.c_str(), 0755);
    PathOverride path(dir.Path().string(), false);

    InspectingPrompter prompts;
    std::chrono::steady_clock::time_point cancelled, told;
    bool runningState = false;
    const std::string book = dir / "book.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    const std::string before = testsupport::ReadFile(book);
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
    EXPECT_EQ(tools::fnBurnDjvuFile(nullptr, book, dir / "script.txt"), 0);

    EXPECT_TRUE(runningState);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Break by user!");
    EXPECT_LT(told - cancelled, std::chrono::seconds(5));
    // The window closed at once after the box: the Cancel press already asked for it.
    EXPECT_EQ(tools::CurrentProgressWindow(), nullptr);

    // The hung tool was left running; once it ends it is reaped.
    auto abandoned = tools::AbandonedChildren();
    ASSERT_EQ(abandoned.size(), 1u);
    testsupport::WriteFile(release, "");
    for (int i = 0; i < 1000 && tools::ReapAbandonedChildren() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(tools::AbandonedChildren().empty());
    // The abandoned tool worked on a copy: the book is as it was, and the copy goes.
    tools::RemoveAbandonedBurnCopies();
    EXPECT_EQ(testsupport::ReadFile(book), before);
    EXPECT_FALSE(std::filesystem::exists(book + ".lintava-burn.tmp"));
}

} // namespace
