// The decoder page inside the wizard frame: real books decoded by the real
// djvudecode into a folder, failed pages, the report, the disk-space pause and
// the project file the run saves.
#include "decoder/blank_tiff.h"
#include "decoder/decoder_arguments.h"
#include "decoder/page_image_info.h"
#include "decoder/project_file.h"
#include "modes/batch_mode_page.h"
#include "modes/decoder_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/frf_builder.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_books.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace {

using modes::DecoderPage;
namespace drive = platform::testing;
namespace page_ids = ids::decoder_page;
namespace window_ids = ids::decoding_window;
namespace fs = std::filesystem;

// The control `id` of the open decoding window, or null.
QWidget* DecodingControl(int id) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != "DecodingWindow" || !top->isVisible()) continue;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->property("ctrlId").toInt() == id) return w;
    }
    return nullptr;
}

std::string DecodingText(int id) {
    auto* label = qobject_cast<QLabel*>(DecodingControl(id));
    return label ? label->text().toStdString() : std::string();
}

void ClickDecoding(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(DecodingControl(id))) button->click();
}

// The open decoding window, or null.
QWidget* DecodingWindowWidget() {
    QWidget* stop = DecodingControl(window_ids::kStop);
    return stop ? stop->window() : nullptr;
}

// What the title bar's close button does: a close event to the window.
void CloseDecodingWindow() {
    if (QWidget* window = DecodingWindowWidget()) window->close();
}

std::string DecodingButtonText(int id) {
    auto* button = qobject_cast<QAbstractButton*>(DecodingControl(id));
    return button ? button->text().toStdString() : std::string();
}

// A report line as the viewer's text field shows it (line ends without "\r").
std::string Shown(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Closes the report once the run is over, keeping the report's text.
void CloseReportWhenShown(std::string& report, bool& shown) {
    modestest::When(
        [] {
            QWidget* view = DecodingControl(window_ids::kViewErrors);
            return view != nullptr && view->isEnabled();
        },
        [&report, &shown] {
            shown = true;
            modestest::When([] { return QApplication::activeModalWidget() != nullptr; },
                            [&report] {
                                QWidget* text = modestest::ModalControl(ids::error_window::kText);
                                if (text) report = text->property("plainText").toString().toStdString();
                                QApplication::activeModalWidget()->close();
                                ClickDecoding(window_ids::kStop);
                            },
                            5);
            ClickDecoding(window_ids::kViewErrors);
        },
        5);
}

void DamagePage(const std::string& book, int page) {
    testsupport::DamageDjvuPage(book, page);
}

class DecoderPageTest : public PageTest {
  protected:
    // The run starts the decoder from the "decoder" folder beside the running
    // program: here the test's own folder, given a link to the built stand-in.
    DecoderPageTest() {
        const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "decoder";
        fs::create_directories(folder);
        std::error_code error;
        if (!fs::exists(folder / "djvudecode"))
            fs::create_symlink(fs::path(LINTAVA_PROGRAM_DIR) / "decoder/djvudecode", folder / "djvudecode",
                               error);
    }
    ~DecoderPageTest() override {
        modes::SetFreeSpaceQuery(nullptr);
        gui::RegisterWizardPage(1, nullptr);
        gui::RegisterWizardPage(3, nullptr);
    }
    DecoderPage* open() {
        DecoderPage* page = openPage<DecoderPage>(ids::mode_page::kDecoderModeButton);
        EXPECT_NE(page, nullptr);
        return page;
    }
    std::string book(const std::string& name, int pages, int width = 400, int height = 600) {
        const std::string path = (dir.Path() / name).string();
        EXPECT_TRUE(testsupport::MakeDjvuBook(path, pages, width, height, 300));
        return path;
    }
    std::string outputFolder() {
        const fs::path out = dir.Path() / "out";
        fs::create_directories(out);
        return out.string();
    }
    static std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DecoderPageTest, ThreeBooksWithADamagedPageFillTheFolderAndTheProject) {
    const std::string first = book("first book.djvu", 2), second = book("second.djvu", 3),
                      third = book("third.djvu", 1);
    DamagePage(second, 2);
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    const std::string out = outputFolder();
    page->setText(page_ids::kOutputFolder, out);
    page->onDrop({first, second, third, first});
    EXPECT_EQ(page->bookCount(), 3);
    drive::Click(*page, page_ids::kCreateMissing);
    drive::Click(*page, page_ids::kNameNumbered);
    page->setText(page_ids::kPrefix, "p");
    screenshot("decoder-page");

    const std::string project = (dir.Path() / "books.dprj").string();
    prompts.answerMessage(platform::IdYes);
    prompts.answerFiles({project});
    std::string report;
    bool reportShown = false;
    CloseReportWhenShown(report, reportShown);
    drive::Click(*page, page_ids::kProcess);
    drive::Settle();

    EXPECT_TRUE(reportShown);
    EXPECT_NE(report.find("Page 2: error extracting from file:"), std::string::npos) << report;
    EXPECT_NE(report.find(second), std::string::npos);
    EXPECT_EQ(Files(out), (std::vector<std::string>{"p001_0001.tif", "p001_0002.tif", "p002_0001.tif",
                                                    "p002_0002.tif", "p002_0003.tif", "p003_0001.tif"}));
    // The blank page stands in for the damaged one, as large as the page before it.
    int width = 0, height = 0, xdpi = 0, ydpi = 0;
    ASSERT_EQ(decoder::ReadTiffInfo(out + "/p002_0002.tif", width, height, xdpi, ydpi), 1);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(xdpi, 300);
    EXPECT_TRUE(page->isEnabled(page_ids::kSaveProject));
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary),
              "Done — books: 3, pages: 5, files written: 6, failures: 1.");

    decoder::DecoderProjectFile reader;
    ASSERT_TRUE(reader.Open(project));
    std::vector<decoder::BookRecord> books;
    decoder::BookRecord entry;
    int processed = 0;
    std::vector<int> counts;
    while (reader.ReadRecord(entry, processed)) {
        books.push_back(entry);
        counts.push_back(processed);
        entry = {};
    }
    reader.Close();
    ASSERT_EQ(books.size(), 3u);
    EXPECT_EQ(books[0].path, first);
    EXPECT_EQ(books[1].path, second);
    // The blank image stands in for the page: no missing page.
    EXPECT_TRUE(books[1].missingPages.empty());
    EXPECT_EQ(books[1].lastPage, 3);
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(books[0].missingPages.empty());
}

// A failed page is reported with the decoder's reason: a page it could not
// read, or an image it could not write (a full disk). A blank page put in a
// failed page's place has the book's format and the size of the page before.
TEST_F(DecoderPageTest, FailedPagesCarryTheirReasonAndBlankPagesTheFormat) {
    struct Case {
        const char* what;
        int format; // index of the output format
        bool fullDisk;
    };
    const Case cases[] = {
        {"jpeg, damaged page", 2, false}, {"ps, damaged page", 6, false}, {"pnm, full disk", 3, true}};
    // The small disk is meant to fill, not to pause the run.
    modes::SetFreeSpaceQuery([](const std::string&) { return std::optional<std::uint64_t>(1ull << 40); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = book(std::string("b") + std::to_string(c.format) + ".djvu", 3, 400, 600);
        if (!c.fullDisk) DamagePage(source, 2);
        const std::string out = (dir.Path() / (std::string("out") + std::to_string(c.format))).string();
        std::optional<testsupport::SmallDisk> disk;
        fs::create_directories(out);
        if (c.fullDisk) disk.emplace(out, "80k"); // room for two of the three images
        if (disk && !disk->Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
        // What a killed decoder left (its process is gone) is cleared.
        testsupport::WriteFile(out + "/.lvt2147483646-a1b2c3", "part of an image");
        DecoderPage* page = open();
        ASSERT_NE(page, nullptr);
        page->setText(page_ids::kOutputFolder, out);
        page->onDrop({source});
        page->listSetCurrent(page_ids::kOutFormat, c.format);
        page->book(0)->options.format = c.format;
        if (!page->isChecked(page_ids::kCreateMissing)) drive::Click(*page, page_ids::kCreateMissing);
        drive::Click(*page, page_ids::kNameNumbered);
        page->setText(page_ids::kPrefix, "p");
        prompts.answerMessage(platform::IdNo); // no project file
        std::string report;
        bool reportShown = false;
        CloseReportWhenShown(report, reportShown);
        drive::Click(*page, page_ids::kProcess);
        drive::Settle();
        ASSERT_TRUE(reportShown);

        const std::string extension = decoder::kOutFormats[c.format];
        const auto name = [&](int n) { return out + "/p001_000" + std::to_string(n) + "." + extension; };
        if (c.fullDisk) {
            EXPECT_EQ(report,
                      Shown("\r\nPage 3: the image could not be written:\r\n    " + name(3) +
                            "\r\n    djvudecode: cannot write " + name(3) + ": No space left on device"));
            // The two images that fit are whole; nothing else is there.
            EXPECT_EQ(Files(out), (std::vector<std::string>{"p001_0001.pnm", "p001_0002.pnm"}));
            for (int n : {1, 2}) EXPECT_EQ(fs::file_size(name(n)), 11u + 50 * 600);
        } else {
            EXPECT_EQ(report, Shown("\r\nPage 2: error extracting from file:\r\n    " + source +
                                    "\r\n    djvudecode: cannot decode page 2 of " + source));
            ASSERT_EQ(Files(out).size(), 3u);
            int width = 0, height = 0, resolution = 0;
            ASSERT_TRUE(decoder::ReadPageImageSize(name(2), width, height, resolution));
            EXPECT_EQ(std::tuple(width, height, resolution), std::tuple(400, 600, 300));
            EXPECT_EQ(testsupport::ReadFile(name(2)).substr(0, 2),
                      testsupport::ReadFile(name(1)).substr(0, 2)); // the format's signature
        }
        backToModePage();
    }
}

// Saving the project file either writes all of it or names the file and the
// reason; an earlier file stays as it was, and no part of the new one remains.
TEST_F(DecoderPageTest, AProjectFileThatCannotBeSavedIsNamedWithTheReason) {
    const std::string good = book("good.djvu", 2), broken = book("line\nbreak.djvu", 2);
    const std::string diskFolder = (dir.Path() / "disk").string();
    testsupport::SmallDisk disk(diskFolder, "64k");
    const std::string earlier = "DECODER_PROJECT\n\nfile=/earlier.djvu\nlastpage=1\nprocessed=1";
    struct Case {
        const char* what;
        std::vector<std::string> books;
        std::string file;
        std::string message;
        bool needsDisk = false;
    };
    const Case cases[] = {
        {"a full disk",
         {good},
         diskFolder + "/full.dprj",
         "The decoder project file could not be saved:\n" + diskFolder +
             "/full.dprj\n\nNo space left on device",
         true},
        {"a missing folder",
         {good},
         (dir.Path() / "none/p.dprj").string(),
         "Can't create decoder project file.\n\n" + (dir.Path() / "none/p.dprj").string() +
             "\nNo such file or directory"},
        {"a path with a line break",
         {good, broken},
         (dir.Path() / "lines.dprj").string(),
         "A decoder project file cannot hold a path with a line break:\n" + broken +
             "\n\nNothing was saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsDisk && !disk.Mounted()) continue;
        if (c.needsDisk) {
            testsupport::WriteFile(c.file, earlier);
            disk.Fill("filler");
        } else {
            fs::remove(c.file);
        }
        DecoderPage* page = open();
        ASSERT_NE(page, nullptr);
        page->onDrop(c.books);
        ASSERT_EQ(page->bookCount(), static_cast<int>(c.books.size()));
        for (int i = 0; i < page->bookCount(); ++i) page->book(i)->lastPage = 2;
        prompts.clear();
        prompts.answerFiles({c.file});
        page->SaveProjectFile();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, c.message);
        EXPECT_EQ(prompts.messages()[0].caption, "Error");
        if (c.needsDisk) {
            EXPECT_EQ(testsupport::ReadFile(c.file), earlier);
            EXPECT_EQ(Files(diskFolder), (std::vector<std::string>{"filler", "full.dprj"}));
        } else {
            EXPECT_FALSE(fs::exists(c.file));
        }
        backToModePage();
    }
    if (!disk.Mounted()) GTEST_SKIP() << "the full disk was not tried: cannot mount a small file system here";
}

// The loop the program exists for: books decoded to images, one work file made
// per image (as the OCR program makes them), the project file loaded into batch
// mode and burned back. Every page gets its own text, whether the damaged page
// got a blank image (which takes its place) or none (a missing page).
TEST_F(DecoderPageTest, DecodedBooksGetEveryPageTextBackOnItsOwnPage) {
    const auto wordFor = [](int book, int page) {
        return std::string("bk") + static_cast<char>('a' + book) + "pg" + static_cast<char>('a' + page);
    };
    for (const bool createMissing : {true, false}) {
        SCOPED_TRACE(createMissing ? "with blank pages" : "without blank pages");
        const fs::path work = dir.Path() / (createMissing ? "blank" : "missing");
        fs::create_directories(work / "out");
        const std::string books[] = {(work / "first.djvu").string(), (work / "second.djvu").string()};
        const int pageCounts[] = {4, 3};
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE(testsupport::MakeDjvuBook(books[k], pageCounts[k], 1000, 1400, 300));
        DamagePage(books[0], 2);

        DecoderPage* decoderPage = open();
        ASSERT_NE(decoderPage, nullptr);
        decoderPage->setText(page_ids::kOutputFolder, (work / "out").string());
        decoderPage->onDrop({books[0], books[1]});
        if (decoderPage->isChecked(page_ids::kCreateMissing) != createMissing)
            drive::Click(*decoderPage, page_ids::kCreateMissing);
        const std::string projectFile = (work / "books.dprj").string();
        prompts.clear();
        prompts.answerMessage(platform::IdYes);
        prompts.answerFiles({projectFile});
        std::string report;
        bool reportShown = false;
        CloseReportWhenShown(report, reportShown);
        drive::Click(*decoderPage, page_ids::kProcess);
        drive::Settle();
        EXPECT_NE(report.find("Page 2: error extracting from file:"), std::string::npos) << report;

        // One work file per image, holding the word of the page the image shows.
        const std::vector<std::string> images = Files((work / "out").string());
        ASSERT_EQ(images.size(), createMissing ? 7u : 6u);
        std::vector<std::string> words;
        for (const std::string& image : images)
            words.push_back(wordFor(image[1] - 'a', std::stoi(image.substr(3, 4))));
        testsupport::SaveWordProject((work / "project").string(), words);

        backToModePage();
        auto* batch = openPage<modes::BatchModePage>(ids::mode_page::kBatchModeButton);
        ASSERT_NE(batch, nullptr);
        using B = modes::BatchModePage;
        batch->setText(B::kProject, (work / "project").string());
        batch->setText(B::kOutput, (work / "out").string());
        if (!batch->isChecked(B::kSaveOcr)) drive::Click(*batch, B::kSaveOcr);
        if (!batch->isChecked(B::kIgnore)) drive::Click(*batch, B::kIgnore);
        drive::Click(*batch, B::kIgnore); // on and off again: no test pass
        prompts.clear();
        batch->onDrop({projectFile});
        ASSERT_EQ(batch->bookCount(), 2);
        drive::Click(*batch, B::kProcess);
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;

        for (int k = 0; k < 2; ++k)
            for (int p = 1; p <= pageCounts[k]; ++p) {
                const std::string text = testsupport::PageText(books[k], p);
                const bool lost = !createMissing && k == 0 && p == 2;
                std::size_t words = 0;
                for (std::size_t at = text.find("\"bk"); at != std::string::npos;
                     at = text.find("\"bk", at + 1))
                    ++words;
                EXPECT_EQ(words, lost ? 0u : 1u) << k << "/" << p << "\n" << text;
                if (!lost) {
                    EXPECT_NE(text.find(wordFor(k, p)), std::string::npos) << k << "/" << p << "\n" << text;
                }
            }
        backToModePage();
    }
}

TEST_F(DecoderPageTest, ABookWithoutAPageCountIsReportedOnceAndDecodedUntilTheDecoderFails) {
    const std::string broken = (dir.Path() / "broken.djvu").string();
    testsupport::WriteFile(broken, "not a DjVu book");
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    const std::string out = outputFolder();
    page->setText(page_ids::kOutputFolder, out);
    page->onDrop({broken});
    std::string report;
    bool reportShown = false;
    CloseReportWhenShown(report, reportShown);
    drive::Click(*page, page_ids::kProcess);
    drive::Settle();
    EXPECT_TRUE(reportShown);
    EXPECT_EQ(report, Shown("\r\nCan't get page count for file:\r\n   " + broken +
                            "\r\n-----------------------------------------"));
    EXPECT_TRUE(page->book(0)->missingPages.empty());
    EXPECT_TRUE(Files(out).empty());
    EXPECT_TRUE(prompts.messages().empty()); // nothing decoded: no project question
}

TEST_F(DecoderPageTest, LowDiskSpacePausesTheRunUntilContinued) {
    const std::string source = book("book.djvu", 3);
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    // One job: the run stops (or pauses) after the one page in hand.
    page->setInt(page_ids::kParallelJobs, 1);
    const std::string out = outputFolder();
    page->setText(page_ids::kOutputFolder, out);
    page->onDrop({source});
    // 5 MB free against the default limit of 10 MB, then plenty.
    int queries = 0;
    modes::SetFreeSpaceQuery([&queries](const std::string&) -> std::optional<std::uint64_t> {
        return ++queries == 1 ? 5ull << 20 : 100ull << 30;
    });
    std::string pausedText, pausedPage;
    std::size_t filesWhilePaused = 0;
    modestest::When(
        [] {
            return DecodingControl(window_ids::kPause) != nullptr &&
                   DecodingText(window_ids::kProcessed) == "1";
        },
        [&] {
            QTest::qWait(400); // still paused after a few rounds of the wait loop
            pausedText =
                qobject_cast<QAbstractButton*>(DecodingControl(window_ids::kPause))->text().toStdString();
            pausedPage = DecodingText(window_ids::kPageNumber);
            filesWhilePaused = Files(out).size();
            Screenshot(DecodingControl(window_ids::kPause)->window(), "decoding-window-paused");
            ClickDecoding(window_ids::kPause);
        },
        5);
    prompts.answerMessage(platform::IdNo);
    drive::Click(*page, page_ids::kProcess);
    drive::Settle();
    EXPECT_EQ(pausedText, "Continue decoding");
    EXPECT_EQ(pausedPage, "1/3");
    EXPECT_EQ(filesWhilePaused, 1u);
    EXPECT_EQ(Files(out).size(), 3u);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Save project file?");
}

// Closing the window while the run goes on stops it after the page being decoded,
// also while the run is paused; after a run with problems the window stays with the
// report until it is closed again.
TEST_F(DecoderPageTest, ClosingTheDecodingWindowStopsTheRunAndThenClosesIt) {
    struct Case {
        const char* name;
        bool lowDisk;     // pauses after the first page
        int damagedPage;  // 0: none
        bool reportShown; // the window stays after the first close
    };
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    // One job: the run stops (or pauses) after the one page in hand.
    page->setInt(page_ids::kParallelJobs, 1);
    bool leftPaused = false;
    for (const Case& c : std::vector<Case>{
             {"running", false, 0, false}, {"paused", true, 0, false}, {"with problems", false, 1, true}}) {
        SCOPED_TRACE(c.name);
        const std::string source = book(std::string(c.name) + ".djvu", 4);
        if (c.damagedPage > 0) DamagePage(source, c.damagedPage);
        const fs::path out = dir.Path() / c.name;
        fs::create_directories(out);
        drive::Click(*page, page_ids::kClearAll);
        page->setText(page_ids::kOutputFolder, out.string());
        page->onDrop({source});
        modes::SetFreeSpaceQuery([lowDisk = c.lowDisk](const std::string&) -> std::optional<std::uint64_t> {
            return lowDisk ? 5ull << 20 : 100ull << 30;
        });

        leftPaused = false;
        bool closedOnce = false, pageKept = false;
        std::string stopText;
        modestest::When(
            [&c] {
                return DecodingWindowWidget() != nullptr &&
                       (c.damagedPage > 0 ? DecodingText(window_ids::kProblems) == "1"
                        : c.lowDisk       ? DecodingButtonText(window_ids::kPause) == "Continue decoding"
                                          : DecodingText(window_ids::kProcessed) == "1");
            },
            [&] {
                // The page cannot be left while its run goes on.
                drive::Click(frame, gui::WizardFrame::kPrev);
                pageKept = frame.currentPage() == page;
                QWidget* window = DecodingWindowWidget();
                CloseDecodingWindow();
                closedOnce = true;
                // Should the close leave the run paused, release it, so that the test fails, not hangs.
                QTimer::singleShot(3000, window, [window, &leftPaused] {
                    if (!window->isVisible()) return;
                    leftPaused = true;
                    ClickDecoding(window_ids::kPause);
                });
                if (!c.reportShown) return;
                modestest::When(
                    [] {
                        QWidget* view = DecodingControl(window_ids::kViewErrors);
                        return view != nullptr && view->isEnabled();
                    },
                    [&stopText] {
                        stopText = DecodingButtonText(window_ids::kStop);
                        CloseDecodingWindow();
                    });
            });
        if (!c.reportShown) prompts.answerMessage(platform::IdNo);
        const std::size_t messagesBefore = prompts.messages().size();
        EXPECT_EQ(page->OnProcess(), 0);
        drive::Settle();

        EXPECT_TRUE(closedOnce);
        EXPECT_FALSE(leftPaused);
        EXPECT_TRUE(pageKept);
        EXPECT_EQ(DecodingWindowWidget(), nullptr);
        EXPECT_FALSE(page->running());
        EXPECT_EQ(stopText, c.reportShown ? "Close" : "");
        // Only the first page was tried.
        EXPECT_EQ(page->book(0)->processed + static_cast<int>(page->book(0)->missingPages.size()), 1);
        EXPECT_EQ(Files(out.string()).size(), c.damagedPage > 0 ? 0u : 1u);
        // A page was decoded: the project question (answered No).
        EXPECT_EQ(prompts.messages().size() - messagesBefore, c.damagedPage > 0 ? 0u : 1u);
    }
}

// A change of language renews the page and the open decoding window, keeping the
// texts the run's state sets: Continue while paused, Close once the report is shown.
TEST_F(DecoderPageTest, LanguageChangeRenewsThePageButNotTheOpenDecodingWindow) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    writeSettings("[common]\nlanguage=English\n");
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    const auto choose = [this](const std::string& name) {
        const int item = frame.listFindPrefix(gui::WizardFrame::kLanguageList, -1, name);
        ASSERT_GE(item, 0) << name;
        frame.listSetCurrent(gui::WizardFrame::kLanguageList, item);
        frame.sendCommand(gui::WizardFrame::kLanguageList, platform::SelChange);
    };

    choose("Русский");
    std::vector<int> shown;
    for (int id : page->controlIds()) {
        QWidget* c = page->control(id);
        if (c->isVisible() && (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)))
            shown.push_back(id);
    }
    ASSERT_FALSE(shown.empty());
    for (int id : shown) EXPECT_EQ(page->text(id), gui::Lang().FindText(id, "decoderSDLG")) << id;
    EXPECT_EQ(page->text(page_ids::kProcess), "Запуст&ить");
    EXPECT_EQ(page->control(page_ids::kOutputFolder)->accessibleName().toStdString(),
              "Папка для результатов:");

    // A run over a book whose second page fails, paused after the first page:
    // the window opened in Russian keeps its texts through a change to English,
    // as any open dialog does.
    const std::string source = book("book.djvu", 2);
    DamagePage(source, 2);
    page->setText(page_ids::kOutputFolder, outputFolder());
    page->onDrop({source});
    QTest::qWait(50); // the frame takes the page's new size after a few rounds of layout requests
    screenshot("decoder-page-ru");
    struct Seen {
        std::string title, label, pause, stop;
    };
    Seen before, after;
    const auto look = [] {
        return Seen{DecodingWindowWidget()->windowTitle().toStdString(),
                    DecodingText(window_ids::kProcessedLabel), DecodingButtonText(window_ids::kPause),
                    DecodingButtonText(window_ids::kStop)};
    };
    std::string pageTextAfter;
    modestest::When([] { return DecodingText(window_ids::kProcessed) == "1"; },
                    [&] {
                        ClickDecoding(window_ids::kPause);
                        before = look();
                        Screenshot(DecodingWindowWidget(), "decoding-window-paused-ru");
                        choose("English");
                        after = look();
                        pageTextAfter = page->text(page_ids::kProcess);
                        choose("Русский");
                        ClickDecoding(window_ids::kPause);
                        modestest::When(
                            [] {
                                QWidget* view = DecodingControl(window_ids::kViewErrors);
                                return view != nullptr && view->isEnabled();
                            },
                            [&] {
                                Screenshot(DecodingWindowWidget(), "decoding-window-report-ru");
                                CloseDecodingWindow();
                            });
                    });
    prompts.answerMessage(platform::IdNo);
    drive::Click(*page, page_ids::kProcess);
    drive::Settle();

    EXPECT_EQ(before.title, "Декодирование...");
    EXPECT_EQ(before.label, "Обработано страниц:");
    EXPECT_EQ(before.pause, "Продолжить декодирование");
    EXPECT_EQ(before.stop, "&Остановить декодирование");
    EXPECT_EQ(after.title, before.title);
    EXPECT_EQ(after.label, before.label);
    EXPECT_EQ(after.stop, before.stop);
    EXPECT_EQ(pageTextAfter, "P&rocess");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Сохранить файл проекта?");
}

TEST_F(DecoderPageTest, TheTwoHundredAndFirstFailedPageIsReportedButNotStored) {
    const std::string source = book("long.djvu", 202, 40, 40);
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    const std::string out = outputFolder();
    page->setText(page_ids::kOutputFolder, out);
    page->onDrop({source});
    // Every page fails: the images would go to a folder that does not exist.
    drive::Click(*page, page_ids::kNameNumbered);
    page->setText(page_ids::kPrefix, "none/p");
    std::string report;
    bool reportShown = false;
    CloseReportWhenShown(report, reportShown);
    drive::Click(*page, page_ids::kProcess);
    drive::Settle();
    ASSERT_TRUE(reportShown);
    EXPECT_EQ(page->book(0)->missingPages.size(), 200u);
    EXPECT_EQ(page->book(0)->missingPages.back(), 200);
    const std::string many = Shown("\r\n*** More than 200 pages missing in file:\r\n***     " + source);
    EXPECT_NE(report.find("Page 200: the image could not be written:"), std::string::npos);
    EXPECT_EQ(report.find("Page 201:"), std::string::npos);
    const std::size_t at = report.find(many);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(report.find(many, at + many.size()), std::string::npos); // pages 201 and 202
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(DecoderPageTest, ControlsBecomeTheBookRecord) {
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    struct Case {
        std::string dpi, level, range, width;
        int expectedDpi, expectedLevel;
        std::string storedRange;
        int resizeWidth;
    };
    for (const Case& c : std::vector<Case>{{"24", "0", "ALLpages", "", -1, -1, "", -1},
                                           {"25", "1", "3-5, 9", "0", 25, 1, "3-5, 9", 0},
                                           {"1200", "255", "all", "640", 1200, 255, "", 640},
                                           {"1201", "256", "", "", -1, -1, "", -1},
                                           {"", "", "7", "12", -1, -1, "7", 12}}) {
        page->setText(page_ids::kDpi, c.dpi);
        page->setText(page_ids::kLevel, c.level);
        page->setText(page_ids::kPageRange, c.range);
        page->setText(page_ids::kResizeWidth, c.width);
        decoder::BookRecord book;
        book.lastPage = book.processed = 5;
        book.missingPages = {2};
        page->ReadControls(book);
        EXPECT_EQ(book.options.dpi, c.expectedDpi) << c.dpi;
        EXPECT_EQ(book.options.bitonalLevel, c.expectedLevel) << c.level;
        EXPECT_EQ(book.options.pageRange, c.storedRange) << c.range;
        EXPECT_EQ(book.options.resizeWidth, c.resizeWidth) << c.width;
        // What the last run decoded stays with the book.
        EXPECT_EQ(book.lastPage + book.processed, 10);
        EXPECT_EQ(book.missingPages.size(), 1u);
    }
    // "To bitonal" clears "To gray" and enables the level; clearing it disables the level.
    drive::Click(*page, page_ids::kToGray);
    drive::Click(*page, page_ids::kToBitonal);
    EXPECT_FALSE(page->isChecked(page_ids::kToGray));
    EXPECT_TRUE(page->isEnabled(page_ids::kLevel));
    drive::Click(*page, page_ids::kToBitonal);
    EXPECT_FALSE(page->isEnabled(page_ids::kLevel));
}

// The options shown always belong to the selected book, also after the list has
// changed under them; a book keeps what the last run decoded while the person
// moves between books, so that the project saved afterwards holds every book.
TEST_F(DecoderPageTest, EachBookKeepsItsOptionsAndCountersWhateverHappensToTheList) {
    const std::string c = book("c.djvu", 1, 40, 40), a = book("a.djvu", 2, 40, 40),
                      b = book("b.djvu", 1, 40, 40);
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isEnabled(page_ids::kSaveProject));
    const std::string out = outputFolder();
    page->setText(page_ids::kOutputFolder, out);
    page->onDrop({c, a, b});
    const auto click = [page](const std::string& name) {
        for (int i = 0; i < page->bookCount(); ++i)
            if (page->listText(page_ids::kBooks, i) == name) {
                page->listSetCurrent(page_ids::kBooks, i);
                page->sendCommand(page_ids::kBooks, platform::SelChange);
                return;
            }
        ADD_FAILURE() << name;
    };
    const auto dpiOf = [page](const std::string& name) {
        for (int i = 0; i < page->bookCount(); ++i)
            if (page->listText(page_ids::kBooks, i) == name) return page->book(i)->options.dpi;
        return -2;
    };
    const std::map<std::string, std::string> dpi = {{"a.djvu", "100"}, {"b.djvu", "200"}, {"c.djvu", "300"}};
    for (const auto& [name, value] : dpi) {
        click(name);
        page->setText(page_ids::kDpi, value);
    }
    // Each change of the list, with c's options shown, then a click on every book.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> left;
    };
    const Step steps[] = {
        {"sort", [&] { drive::Click(*page, page_ids::kSort); }, {"a.djvu", "b.djvu", "c.djvu"}},
        {"up", [&] { drive::Click(*page, page_ids::kUp); }, {"a.djvu", "c.djvu", "b.djvu"}},
        {"down", [&] { drive::Click(*page, page_ids::kDown); }, {"a.djvu", "b.djvu", "c.djvu"}},
        {"delete",
         [&] {
             click("b.djvu");
             drive::Click(*page, page_ids::kDeleteBooks);
             click("c.djvu");
         },
         {"a.djvu", "c.djvu"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        click("c.djvu");
        step.change();
        std::vector<std::string> names;
        for (int i = 0; i < page->bookCount(); ++i) names.push_back(page->listText(page_ids::kBooks, i));
        EXPECT_EQ(names, step.left);
        for (const std::string& name : step.left) {
            click(name);
            EXPECT_EQ(page->text(page_ids::kDpi), dpi.at(name)) << name;
        }
        for (const std::string& name : step.left)
            EXPECT_EQ(std::to_string(dpiOf(name)), dpi.at(name)) << name;
    }

    // A run, then clicks between the books: the counters stay, the "Pages:"
    // total tells them, and the saved project holds both books.
    prompts.answerMessage(platform::IdNo);
    drive::Click(*page, page_ids::kProcess);
    drive::Settle();
    click("a.djvu");
    click("c.djvu");
    click("a.djvu");
    EXPECT_EQ(page->text(page_ids::kPages), "2");
    EXPECT_EQ(page->book(1)->processed, 1);
    EXPECT_TRUE(page->isEnabled(page_ids::kSaveProject));
    const std::string project = (dir.Path() / "books.dprj").string();
    prompts.answerFiles({project});
    drive::Click(*page, page_ids::kSaveProject);
    decoder::DecoderProjectFile reader;
    ASSERT_TRUE(reader.Open(project));
    decoder::BookRecord entry;
    int processed = 0;
    std::vector<std::pair<std::string, int>> records;
    while (reader.ReadRecord(entry, processed)) records.emplace_back(entry.path, entry.lastPage);
    reader.Close();
    EXPECT_EQ(records, (std::vector<std::pair<std::string, int>>{{a, 2}, {c, 1}}));

    // Without books there is nothing to save.
    click("a.djvu");
    drive::Click(*page, page_ids::kDeleteBooks);
    EXPECT_TRUE(page->isEnabled(page_ids::kSaveProject));
    click("c.djvu");
    drive::Click(*page, page_ids::kDeleteBooks);
    EXPECT_FALSE(page->isEnabled(page_ids::kSaveProject));
}

TEST_F(DecoderPageTest, DropsAddBooksOnceAndAFolderAloneBecomesTheOutputFolder) {
    const std::string source = book("book.djvu", 1);
    const std::string folder = outputFolder();
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
    page->setText(page_ids::kOutputFolder, "");
    page->onDrop({folder, source, source});
    EXPECT_EQ(page->bookCount(), 1);
    EXPECT_EQ(page->text(page_ids::kOutputFolder), "");
    page->onDrop({folder});
    EXPECT_EQ(page->text(page_ids::kOutputFolder), folder);
    // Add does not look for books already listed.
    prompts.answerFiles({source});
    drive::Click(*page, page_ids::kAdd);
    EXPECT_EQ(page->bookCount(), 2);
    EXPECT_EQ(page->book(1)->path, source);
}

} // namespace
