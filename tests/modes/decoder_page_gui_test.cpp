// The decoder page inside the wizard frame: real books decoded by the real
// djvudecode into a folder, failed pages, the report, the disk-space pause and
// the project file the run saves.
#include "blank_tiff.h"
#include "decoder_page.h"
#include "djvu_book.h"
#include "modal_steps.h"
#include "page_fixture.h"
#include "project_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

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

// Spoils the bilevel data of page `page` (from 1) of a bundled book, so that
// decoding that page fails while the book's directory stays readable.
void DamagePage(const std::string& book, int page) {
    std::fstream file(book, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    for (int i = 0; i < page; ++i) at = bytes.find("Sjbz", at + 1);
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = at + 8; i < at + 8 + 40 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xFF ^ i);
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DecoderPageTest : public PageTest {
  protected:
    // The run starts the decoder from the "decoder" folder beside the running
    // program: here the test's own folder, given a link to the built stand-in.
    DecoderPageTest() : savedFolder_(fs::current_path()) {
        const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "decoder";
        fs::create_directories(folder);
        std::error_code error;
        if (!fs::exists(folder / "djvudecode"))
            fs::create_symlink(fs::path(LINTAVA_PROGRAM_DIR) / "decoder/djvudecode", folder / "djvudecode",
                               error);
    }
    ~DecoderPageTest() override {
        fs::current_path(savedFolder_); // the run entered the output folder, which goes with the test

        modes::SetFreeSpaceQuery(nullptr);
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
    const fs::path savedFolder_;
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
    std::vector<decoder::BatchBook> books;
    decoder::BatchBook entry;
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
    EXPECT_EQ(books[1].missingPages, (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(books[1].lastPage, 3);
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(books[0].missingPages.empty());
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
    EXPECT_TRUE(page->book(0)->MissingPages.empty());
    EXPECT_TRUE(Files(out).empty());
    EXPECT_TRUE(prompts.messages().empty()); // nothing decoded: no project question
}

TEST_F(DecoderPageTest, LowDiskSpacePausesTheRunUntilContinued) {
    const std::string source = book("book.djvu", 3);
    DecoderPage* page = open();
    ASSERT_NE(page, nullptr);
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
        EXPECT_EQ(page->book(0)->nProcessed + static_cast<int>(page->book(0)->MissingPages.size()), 1);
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
    EXPECT_EQ(page->book(0)->MissingPages.size(), 200u);
    EXPECT_EQ(page->book(0)->MissingPages.back(), 200);
    const std::string many = Shown("\r\n*** More than 200 pages missing in file:\r\n***     " + source);
    EXPECT_NE(report.find("Page 200: error extracting"), std::string::npos);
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
        int nDpi, nLevel;
        std::string storedRange;
        int nResizeW;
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
        decoder::DecoderBook book;
        book.nLastPage = book.nProcessed = 5;
        page->ReadControls(book);
        EXPECT_EQ(book.nDpi, c.nDpi) << c.dpi;
        EXPECT_EQ(book.nBitonalLevel, c.nLevel) << c.level;
        EXPECT_EQ(book.szPageRange, c.storedRange) << c.range;
        EXPECT_EQ(book.nResizeW, c.nResizeW) << c.width;
        EXPECT_EQ(book.nLastPage + book.nProcessed, 0);
    }
    // "To bitonal" clears "To gray" and enables the level; clearing it disables the level.
    drive::Click(*page, page_ids::kToGray);
    drive::Click(*page, page_ids::kToBitonal);
    EXPECT_FALSE(page->isChecked(page_ids::kToGray));
    EXPECT_TRUE(page->isEnabled(page_ids::kLevel));
    drive::Click(*page, page_ids::kToBitonal);
    EXPECT_FALSE(page->isEnabled(page_ids::kLevel));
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
    EXPECT_EQ(page->book(1)->szBookPath, source);
}

} // namespace
