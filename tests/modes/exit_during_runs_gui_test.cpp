// The frame's Exit (and Prev) while a page's run goes on: the run ends at its
// next safe point, no book is left half-written, the page stays until the run
// is over and only then does the frame close.
#include "gui/tools/djvused_progress_window.h"
#include "modes/batch_mode_page.h"
#include "modes/burn_ocr_page.h"
#include "modes/decoder_page.h"
#include "modes/extract_page.h"
#include "modes/manual_mode_page.h"
#include "modes/remove_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/child_processes.h"
#include "tests/support/file_faults.h"
#include "tests/support/frf_builder.h"
#include "tests/support/run_command.h"
#include "tests/support/test_books.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace drive = platform::testing;
namespace fs = std::filesystem;
using Frame = gui::WizardFrame;

const char kScript[] =
    "select 1\nremove-txt\nset-txt\n"
    "(page 0 0 1000 1400 (line 100 100 900 200 (word 100 100 900 200 \"international\")))\n"
    ".\nsave\n";

// The control `id` of the shown top-level window named `name`, or null.
QWidget* WindowControl(const char* name, int id) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != name || !top->isVisible()) continue;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->property("ctrlId").toInt() == id) return w;
    }
    return nullptr;
}

std::string DecodingText(int id) {
    auto* label = qobject_cast<QLabel*>(WindowControl("DecodingWindow", id));
    return label ? label->text().toStdString() : std::string();
}

class ExitDuringRunTest : public PageTest {
  protected:
    ExitDuringRunTest() : startFolder_(fs::current_path()), savedPath_(std::getenv("PATH")) {
        // A djvused that, once armed, holds its first run until released, and
        // then does the real work.
        const std::string gate = dir / "djvused";
        testsupport::WriteFile(gate, "#!/bin/sh\nif [ -e '" + armed() + "' ] && [ ! -e '" + started() +
                                         "' ]; then : > '" + started() + "'; while [ ! -e '" + release() +
                                         "' ]; do sleep 0.02; done; fi\nexec /usr/bin/djvused \"$@\"\n");
        chmod(gate.c_str(), 0755);
        setenv("PATH", (dir.Path().string() + ":" + savedPath_).c_str(), 1);
        // The decoder is started from the "decoder" folder beside the running program.
        const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "decoder";
        fs::create_directories(folder);
        std::error_code error;
        if (!fs::exists(folder / "djvudecode"))
            fs::create_symlink(fs::path(LINTAVA_PROGRAM_DIR) / "decoder/djvudecode", folder / "djvudecode",
                               error);
    }
    ~ExitDuringRunTest() override {
        setenv("PATH", savedPath_.c_str(), 1);
        if (frame.exists()) frame.destroy();
        modes::SetFreeSpaceQuery(nullptr);
        for (int index : {1, 3}) gui::RegisterWizardPage(index, nullptr);
        fs::current_path(startFolder_);
    }

    std::string armed() const { return dir / "armed"; }
    std::string started() const { return dir / "started"; }
    std::string release() const { return dir / "release"; }
    void arm() const { testsupport::WriteFile(armed(), ""); }
    bool held() const { return fs::exists(started()); }

    std::string book(const std::string& name, int pages) {
        const std::string path = dir / name;
        EXPECT_TRUE(testsupport::MakeDjvuBook(path, pages, 1000, 1400));
        return path;
    }
    static std::string Text(const std::string& path) {
        return testsupport::RunCommand({"djvutxt", path}).out;
    }

    // What the frame looked like right after the button was pressed during the run.
    struct Seen {
        bool pressed = false, pageKept = false, frameShown = false, frameEnded = true;
    };
    // kCloseBox stands for the frame's close box.
    static constexpr int kCloseBox = -1;
    Seen press(int button) {
        gui::WizardPage* page = frame.currentPage();
        if (button == kCloseBox)
            frame.widget()->close();
        else
            drive::Click(frame, button);
        drive::Settle();
        return Seen{true, frame.currentPage() == page, frame.widget()->isVisible(), frame.ended()};
    }

  private:
    fs::path startFolder_;
    std::string savedPath_;
};

// Exit (or the close box) while the decoder decodes, or waits paused for disk
// space, stops the run after the page in hand, as the decoding window's Stop
// does; the frame stays until the run is over (the report or the project
// question included) and then closes. While the report waits, Exit closes it as
// the window's Close does.
TEST_F(ExitDuringRunTest, ExitStopsADecodingRunAndThenClosesTheFrame) {
    namespace page_ids = ids::decoder_page;
    namespace window_ids = ids::decoding_window;
    struct Case {
        const char* name;
        bool lowDisk; // the run waits paused for disk space after the first page
        bool failing; // every page fails: the run ends with its report
        int button;
    };
    for (const Case& c : std::vector<Case>{{"decoding", false, false, Frame::kExit},
                                           {"paused", true, false, Frame::kExit},
                                           {"closebox", false, false, kCloseBox},
                                           {"failing", false, true, Frame::kExit}}) {
        SCOPED_TRACE(c.name);
        const bool lowDisk = c.lowDisk;
        const std::string source = book(std::string(c.name) + ".djvu", 5);
        const fs::path out = dir.Path() / (std::string("out-") + c.name);
        fs::create_directories(out);
        if (frame.exists()) frame.destroy();
        auto* page = openPage<modes::DecoderPage>(ids::mode_page::kDecoderModeButton);
        ASSERT_NE(page, nullptr);
        // One job: the run stops after the one page in hand.
        page->setInt(page_ids::kParallelJobs, 1);
        page->setText(page_ids::kOutputFolder, out.string());
        page->onDrop({source});
        // The images would go to a folder that does not exist.
        if (c.failing != page->isChecked(page_ids::kNameNumbered))
            drive::Click(*page, page_ids::kNameNumbered);
        page->setText(page_ids::kPrefix, c.failing ? "none/p" : "");
        modes::SetFreeSpaceQuery([lowDisk](const std::string&) -> std::optional<std::uint64_t> {
            return lowDisk ? 5ull << 20 : 100ull << 30;
        });
        Seen seen, atReport;
        bool released = false;
        if (c.failing)
            modestest::When(
                [] {
                    QWidget* view = WindowControl("DecodingWindow", window_ids::kViewErrors);
                    return view != nullptr && view->isEnabled();
                },
                [&] { atReport = press(Frame::kExit); });
        modestest::When(
            [&c] { return DecodingText(c.failing ? window_ids::kProblems : window_ids::kProcessed) == "1"; },
            [&] {
                seen = press(c.button);
                // Should the run go on regardless, stop it, so that the test fails, not hangs.
                QTimer::singleShot(5000, frame.widget(), [&released] {
                    auto* stop =
                        qobject_cast<QAbstractButton*>(WindowControl("DecodingWindow", window_ids::kStop));
                    if (stop == nullptr) return;
                    released = true;
                    stop->click();
                });
            });
        prompts.answerMessage(platform::IdNo);
        const std::size_t messagesBefore = prompts.messages().size();
        EXPECT_EQ(page->OnProcess(), 0);
        EXPECT_FALSE(frame.ended()); // the frame ends from its own event loop
        drive::Settle();
        QTest::qWait(100);

        EXPECT_TRUE(seen.pressed);
        EXPECT_TRUE(seen.pageKept);
        EXPECT_TRUE(seen.frameShown);
        EXPECT_FALSE(seen.frameEnded);
        EXPECT_FALSE(released);
        if (c.failing) {
            EXPECT_TRUE(atReport.pressed);
            EXPECT_TRUE(atReport.frameShown);
            EXPECT_FALSE(atReport.frameEnded);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), c.failing ? 0 : 1);
        // The run ended as a stopped run does: with the project question when a page was decoded.
        ASSERT_EQ(prompts.messages().size() - messagesBefore, c.failing ? 0u : 1u);
        if (!c.failing) {
            EXPECT_EQ(prompts.messages().back().text, "Save project file?");
        }
        EXPECT_TRUE(frame.ended());
    }
}

// Exit or Prev while a burn goes on (the burn page's, or one of a batch run's):
// the page stays, the burn in hand ends cleanly, a batch burns no further book,
// and Exit closes the frame once the run is over. Prev used to destroy the page
// under its running burn.
TEST_F(ExitDuringRunTest, ExitOrPrevDuringABurnKeepTheBookWholeAndThePageInPlace) {
    enum Kind { kBurnPage, kBatch, kManual };
    struct Case {
        const char* name;
        Kind kind;
        int button;
        const char* word; // burned into the first book
    };
    for (const Case& c : std::vector<Case>{{"burn-exit", kBurnPage, Frame::kExit, "international"},
                                           {"burn-prev", kBurnPage, Frame::kPrev, "international"},
                                           {"batch-exit", kBatch, Frame::kExit, "alpha"},
                                           {"batch-prev", kBatch, Frame::kPrev, "alpha"},
                                           {"manual-exit", kManual, Frame::kExit, "Digitising"},
                                           {"manual-prev", kManual, Frame::kPrev, "Digitising"}}) {
        SCOPED_TRACE(c.name);
        for (const std::string& f : {armed(), started(), release()}) fs::remove(f);
        if (frame.exists()) frame.destroy();
        const fs::path folder = dir.Path() / c.name;
        fs::create_directories(folder / "out");
        const std::string first = book(std::string(c.name) + "/first.djvu", 1),
                          second = book(std::string(c.name) + "/second.djvu", 1);
        if (c.kind == kBatch) {
            // One page of the project per book, each with its own word.
            for (int i = 1; i <= 2; ++i) {
                testsupport::FrfPageSpec spec;
                spec.width = 1000;
                spec.height = 1400;
                spec.frames.push_back(testsupport::FrfTextFrameSpec{
                    {testsupport::FrfTextBlock({i == 1 ? u"alpha" : u"beta"})}});
                fs::create_directories(folder / "project");
                testsupport::BuildFrf(spec).Save(
                    (folder / "project" / ("page000" + std::to_string(i) + ".frf")).string());
            }
            auto* page = openPage<modes::BatchModePage>(ids::mode_page::kBatchModeButton);
            ASSERT_NE(page, nullptr);
            page->setText(modes::BatchModePage::kProject, (folder / "project").string());
            page->setText(modes::BatchModePage::kOutput, (folder / "out").string());
            // One job: the second book's burn must not have started by the press.
            page->setInt(modes::BatchModePage::kParallelJobs, 1);
            drive::Drop(frame, {first, second});
            ASSERT_EQ(page->bookCount(), 2);
        } else if (c.kind == kManual) {
            // The sample project into a copy of its book.
            fs::copy_file(std::string(LINTAVA_SOURCE_DIR) + "/samples/book.djvu", first,
                          fs::copy_options::overwrite_existing);
            modes::ManualPageFields() = modes::ManualFields{};
            auto* page = openPage<modes::ManualModePage>(ids::mode_page::kManualModeButton);
            ASSERT_NE(page, nullptr);
            page->setText(modes::ManualModePage::kProject,
                          std::string(LINTAVA_SOURCE_DIR) + "/samples/project");
            page->setText(modes::ManualModePage::kOutput, (folder / "out/book.txt").string());
            if (!page->isChecked(modes::ManualModePage::kBurn))
                drive::Click(*page, modes::ManualModePage::kBurn);
            page->setText(modes::ManualModePage::kDjvuFile, first);
        } else {
            auto* page = openPage<modes::BurnOcrPage>(ids::mode_page::kBurnModeButton);
            ASSERT_NE(page, nullptr);
            testsupport::WriteFile((folder / "ocr.txt").string(), kScript);
            page->setText(modes::BurnOcrPage::kOcrFile, (folder / "ocr.txt").string());
            page->setText(modes::BurnOcrPage::kDjvuFile, first);
        }
        gui::WizardPage* page = frame.currentPage();
        Seen seen;
        modestest::When([this] { return held() && tools::CurrentProgressWindow() != nullptr; },
                        [&] {
                            seen = press(c.button);
                            testsupport::WriteFile(release(), "");
                        },
                        20);
        arm();
        drive::Click(*page, c.kind == kBatch    ? int(modes::BatchModePage::kProcess)
                            : c.kind == kManual ? int(modes::ManualModePage::kProcess)
                                                : int(modes::BurnOcrPage::kProcess));
        drive::Settle();
        QTest::qWait(100);

        EXPECT_TRUE(seen.pressed);
        EXPECT_TRUE(seen.pageKept);
        EXPECT_TRUE(seen.frameShown);
        EXPECT_FALSE(seen.frameEnded);
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
        // The burn in hand went through; its copy is gone.
        EXPECT_NE(Text(first).find(c.word), std::string::npos) << Text(first);
        EXPECT_TRUE(testsupport::WorkFilesIn(fs::path(first).parent_path()).empty());
        if (c.kind == kBatch) {
            EXPECT_EQ(Text(second).find("beta") != std::string::npos, c.button == Frame::kPrev);
        }
        EXPECT_EQ(frame.ended(), c.button == Frame::kExit);
        EXPECT_EQ(frame.currentPage(), page);
    }
    modes::ManualPageFields() = modes::ManualFields{};
}

// Exit while the extract or remove page works on its first book: that book is
// finished (text file written, or its layer removed on a copy that replaces it),
// the next is left alone, and the frame closes once the run is over. With two
// jobs both books are in hand and both are finished. No djvused outlives the run.
TEST_F(ExitDuringRunTest, ExitDuringExtractOrRemoveEndsAfterTheBookInHand) {
    for (int jobs : {1, 2})
        for (bool extract : {true, false}) {
            SCOPED_TRACE(std::string(extract ? "extract" : "remove") + ", jobs " + std::to_string(jobs));
            for (const std::string& f : {armed(), started(), release()}) fs::remove(f);
            if (frame.exists()) frame.destroy();
            const std::string name = (extract ? "extract" : "remove") + std::to_string(jobs);
            const fs::path out = dir.Path() / (name + "-out");
            fs::create_directories(out);
            fs::create_directories(dir.Path() / name);
            const std::string first = book(name + "/first.djvu", 1), second = book(name + "/second.djvu", 1);
            testsupport::WriteFile(dir / "ocr.txt", kScript);
            for (const std::string& b : {first, second})
                ASSERT_EQ(testsupport::BurnScript(b, dir / "ocr.txt").exitCode, 0);
            modes::BookListPage* page =
                extract ? static_cast<modes::BookListPage*>(
                              openPage<modes::ExtractPage>(ids::mode_page::kExtractModeButton))
                        : openPage<modes::RemovePage>(ids::mode_page::kRemoveModeButton);
            ASSERT_NE(page, nullptr);
            if (extract) page->setText(ids::extract_page::kOutputFolder, out.string());
            page->onDrop({first, second});
            ASSERT_EQ(page->bookCount(), 2);
            static_assert(ids::extract_page::kParallelJobs == ids::remove_page::kParallelJobs);
            page->setInt(ids::extract_page::kParallelJobs, jobs);
            Seen seen;
            modestest::When([this] { return held(); },
                            [&] {
                                seen = press(Frame::kExit);
                                testsupport::WriteFile(release(), "");
                            },
                            20);
            arm();
            drive::Click(*page, modes::book_list::kProcess);
            drive::Settle();
            QTest::qWait(100);

            EXPECT_TRUE(seen.pressed);
            EXPECT_TRUE(seen.pageKept);
            EXPECT_TRUE(seen.frameShown);
            EXPECT_FALSE(seen.frameEnded);
            if (extract) {
                EXPECT_NE(testsupport::ReadFile((out / "first.djvu.txt").string()).find("international"),
                          std::string::npos);
                if (jobs == 1)
                    EXPECT_FALSE(fs::exists(out / "second.djvu.txt"));
                else
                    EXPECT_EQ(testsupport::ReadFile((out / "second.djvu.txt").string()),
                              testsupport::ReadFile((out / "first.djvu.txt").string()));
            } else {
                EXPECT_EQ(Text(first).find("international"), std::string::npos);
                EXPECT_EQ(Text(second).find("international") != std::string::npos, jobs == 1);
                EXPECT_TRUE(testsupport::WorkFilesIn(fs::path(first).parent_path()).empty());
            }
            EXPECT_TRUE(frame.ended());
            EXPECT_TRUE(testsupport::ChildProcesses().empty());
        }
}

// While the conversion window of a run is up, it is modal: a click on the frame's
// Exit and Escape cannot reach the frame, so nothing ends under the conversion.
TEST_F(ExitDuringRunTest, TheFrameCannotBeLeftWhileAConversionWindowIsUp) {
    modes::ManualPageFields() = modes::ManualFields{};
    const std::string project = makeProject("project", 2, {"page0001a.frf"});
    auto* page = openPage<modes::ManualModePage>(ids::mode_page::kManualModeButton);
    ASSERT_NE(page, nullptr);
    page->setText(modes::ManualModePage::kProject, project);
    page->setText(modes::ManualModePage::kOutput, dir / "out.txt");
    if (page->isChecked(modes::ManualModePage::kBurn)) drive::Click(*page, modes::ManualModePage::kBurn);
    // Through the window system, as the user's input comes.
    const auto clickExit = [this] {
        QWidget* exit = frame.control(Frame::kExit);
        QTest::mouseClick(frame.widget()->windowHandle(), Qt::LeftButton, {},
                          exit->mapTo(frame.widget(), exit->rect().center()));
    };
    bool tried = false, frameKept = false, windowKept = false;
    // The test pass lists the broken file and waits for its Exit.
    modestest::When(
        [] {
            QWidget* exit = modestest::ModalControl(ids::conversion_progress::kExit);
            return exit != nullptr && exit->isEnabled();
        },
        [&] {
            QWidget* conversion = QApplication::activeModalWidget();
            clickExit();
            QTest::keyClick(frame.widget()->windowHandle(), Qt::Key_Escape);
            drive::Settle();
            tried = true;
            frameKept = !frame.ended() && frame.widget()->isVisible() && !frame.exitRequested();
            windowKept = QApplication::activeModalWidget() == conversion && conversion->isVisible();
            QTest::mouseClick(modestest::ModalControl(ids::conversion_progress::kExit), Qt::LeftButton);
        });
    drive::Click(*page, modes::ManualModePage::kProcess);
    EXPECT_TRUE(tried);
    EXPECT_TRUE(frameKept);
    EXPECT_TRUE(windowKept);
    EXPECT_FALSE(frame.ended());
    // Once the conversion window is gone the same click ends the frame.
    clickExit();
    drive::Settle();
    EXPECT_TRUE(frame.ended());
    modes::ManualPageFields() = modes::ManualFields{};
}

} // namespace
