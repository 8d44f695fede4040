// The extract and remove pages in the wizard frame, driven by control id with
// scripted message boxes and choosers, on real books with the real djvused.
#include "gui/wizard_frame.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "modes/book_text_extraction.h"
#include "modes/extract_page.h"
#include "modes/remove_page.h"
#include "modes/text_layer_pages.h"
#include "tests/gui/shell_fixture.h"
#include "tests/modes/text_layer_books.h"
#include "tests/support/child_processes.h"
#include "tests/support/file_faults.h"
#include "tests/support/platform/dialog_driver.h"
#include "tests/support/test_books.h"
#include "tools/work_files.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace modes {
namespace {

namespace drive = platform::testing;
namespace fs = std::filesystem;
using namespace book_list;
using testsupport::ReadFile;
using testsupport::TempDir;

// Saves the window when LINTAVA_SCREENSHOT_DIR is set, so that it can be looked at.
void Screenshot(QWidget* window, const std::string& name) {
    // Does nothing unless the variable is set; drive::Settle runs first so the window is grabbed
    // after pending events have been handled.
    const char* folder = std::getenv("LINTAVA_SCREENSHOT_DIR");
    if (!folder) return;
    drive::Settle();
    window->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// The text file as per-page runs write it, as a reference.
std::string PerPageFile(const std::string& book, int first = 1, int last = INT_MAX) {
    TempDir dir;
    // The reference is written by WriteBookTextFile itself in the per-page way; the defaults 1 and
    // INT_MAX take the whole book, and the extract tests compare their output with it byte for
    // byte.
    std::FILE* file = std::fopen((dir / "reference.txt").c_str(), "wb");
    EXPECT_EQ(WriteBookTextFile(RunDjvusedHere, book, first, last, file, ExtractWay::PerPage),
              kBookTextWritten);
    std::fclose(file);
    return ReadFile(dir / "reference.txt");
}

std::string PlainText(const std::string& book) {
    // The standard output of djvutxt on the book; the remove test reads an empty result as a book
    // without any text left.
    return testsupport::RunCommand({"djvutxt", book}).out;
}

// Whether page p of a book made by MakeLinedBook still has its text.
bool HasPageText(const std::string& book, int page) {
    // The page text is searched for the quoted string "page N", so the check is only meaningful on
    // books whose pages carry that text.
    return testsupport::PageText(book, page).find("\"page " + std::to_string(page) + "\"") !=
           std::string::npos;
}

// Makes creating a file of that name fail, also for root: a folder that is not
// empty stands in its place.
void BlockFile(const std::string& path) {
    // Parent folders are made as needed; the file inside keeps the folder from being empty, so it
    // cannot be taken away by a plain rmdir and opening the path as a file fails.
    fs::create_directories(path);
    testsupport::WriteFile(path + "/keep", "x");
}

// djvused cannot be found while one of these lives.
class NoDjvused {
  public:
    // empty_ is declared after saved_, so it exists before the constructor body puts its folder on
    // PATH, and the destructor body restores PATH before the folder goes.
    NoDjvused() : saved_(std::getenv("PATH")) { setenv("PATH", empty_.Path().c_str(), 1); }
    ~NoDjvused() { setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
    TempDir empty_;
};

class TextLayerPages : public ShellTest {
  protected:
    // The text layer pages are registered per test; the destructor destroys any frame still open,
    // clears wizard page slots 5 and 6 by registering null, and checks the working folder never
    // moved.
    TextLayerPages() { RegisterTextLayerPages(); }
    ~TextLayerPages() override {
        if (frame.exists()) frame.destroy();
        drive::Settle();
        gui::RegisterWizardPage(5, nullptr);
        gui::RegisterWizardPage(6, nullptr);
        EXPECT_EQ(fs::current_path(), startFolder); // no run enters a folder
    }
    template <class Page> Page& open(int modeButton) {
        // The language setting is read before the frame is made, so the pages show the texts of
        // the chosen language, as the language pack test relies on.
        gui::ReadLanguageSetting();
        EXPECT_TRUE(frame.createModeless(nullptr));
        drive::Settle();
        // The mode button is clicked on the frame's first page, and the page that then becomes
        // current must be of the requested type.
        drive::Click(*frame.currentPage(), modeButton);
        drive::Settle();
        auto* page = dynamic_cast<Page*>(frame.currentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    ExtractPage& openExtract() { return open<ExtractPage>(ids::mode_page::kExtractModeButton); }
    RemovePage& openRemove() { return open<RemovePage>(ids::mode_page::kRemoveModeButton); }

    static std::vector<std::string> Names(const BookListPage& page) {
        std::vector<std::string> names;
        // Names are taken in list order, so comparisons also check the order books were added in.
        for (int i = 0; i < page.bookCount(); ++i) names.push_back(page.bookName(i));
        return names;
    }

    // Captured when the fixture is built, before any test body can change the working folder.
    const fs::path startFolder = fs::current_path();
    gui::WizardFrame frame;
    TempDir work;
};

TEST_F(TextLayerPages, BookListAddsWalksDeletesAndTakesDrops) {
    // Only a.djvu and B.DJV should be taken from the folder walk: the book under the hidden
    // folder, the .txt file and the .djvu.bak file are left out, and the upper-case .DJV extension
    // is accepted.
    fs::create_directories(work.Path() / "books/sub/.hidden");
    const std::string a = work / "books/a.djvu", b = work / "books/sub/B.DJV";
    for (const std::string& path :
         {a, b, work / "books/sub/.hidden/c.djvu", work / "books/notes.txt", work / "books/x.djvu.bak"})
        testsupport::WriteFile(path, "");
    ExtractPage& page = openExtract();
    EXPECT_FALSE(page.isEnabled(kProcess));
    EXPECT_FALSE(page.isEnabled(kDelete));

    prompts.answerFolder(work / "books");
    drive::Click(page, kAddFolder);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"a.djvu", "B.DJV"}));
    EXPECT_EQ(page.bookPath(1), b);
    // The file chooser is scripted to answer a, so Add puts a.djvu in the list a second time.
    prompts.answerFiles({a});
    drive::Click(page, kAdd);
    EXPECT_EQ(prompts.fileRequests().back().title, "Select DJVU file");
    EXPECT_EQ(page.bookCount(), 3); // Add does not look for repeats
    // The drop takes a book already listed, a text file and a book path that was never created;
    // the text file is skipped while the repeat and the not-yet-existing file are added.
    drive::Drop(frame, {a, work / "books/notes.txt", work / "books/new.djv"});
    EXPECT_EQ(Names(page), (std::vector<std::string>{"a.djvu", "B.DJV", "a.djvu", "new.djv"}));
    // Process waits for an output folder.
    EXPECT_FALSE(page.isEnabled(kProcess));
    drive::Type(page, ids::extract_page::kOutputFolder, work / "out");
    EXPECT_TRUE(page.isEnabled(kProcess));

    // Rows 0 and 2 both hold a.djvu; deleting the selection removes both and keeps the other two
    // in order.
    page.listSetSelected(kList, 0, true);
    page.listSetSelected(kList, 2, true);
    drive::Click(page, kDelete);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"B.DJV", "new.djv"}));
    // Clearing the list disables Process again even though the output folder is still filled in,
    // and disables Clear All itself.
    drive::Click(page, kClearAll);
    EXPECT_EQ(page.bookCount(), 0);
    EXPECT_FALSE(page.isEnabled(kProcess));
    EXPECT_FALSE(page.isEnabled(kClearAll));
}

TEST_F(TextLayerPages, ExtractWritesEachBooksTextFileAndItsHtml) {
    const std::string mixed = work / "mixed.djvu", lined = work / "lined.djvu";
    ASSERT_TRUE(testbooks::MakeMixedBook(mixed));
    ASSERT_TRUE(testbooks::MakeLinedBook(lined, 3));
    fs::create_directories(work.Path() / "out");
    ExtractPage& page = openExtract();
    page.addBook(mixed);
    page.addBook(lined);
    drive::Type(page, ids::extract_page::kOutputFolder, work / "out");
    // Clicking turns HTML conversion on, so each of the two books gives a text file and an HTML
    // file: four files in the summary.
    drive::Click(page, ids::extract_page::kConvertHtml);

    // While the run goes on the page keeps handling events and shows its progress.
    struct Seen {
        // Each field starts at the opposite of what the running page should show, so a timer that
        // never fires fails every check below.
        bool processEnabled = true, progressShown = false, optionsShown = true;
        std::string status;
        bool listButtonsEnabled = true;
    } seen;
    QTimer watch;
    // The zero-interval timer fires from the event loop while OnProcessExtract is still running;
    // it waits for the status line to fill, takes one snapshot and stops, so the snapshot shows
    // the first book, mixed.djvu.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (page.text(kStatusLine).empty()) return;
        seen = {page.isEnabled(kProcess), page.isShown(ids::extract_page::kProgressControls),
                page.isShown(ids::extract_page::kOptionControls), page.text(kStatusLine),
                page.isEnabled(kAdd) || page.isEnabled(kClearAll)};
        watch.stop();
        Screenshot(frame.widget(), "extract-page-running");
    });
    watch.start(0);
    // The run returns 1 here, where no book failed; the failure tests below expect 0.
    EXPECT_EQ(page.OnProcessExtract(), 1);
    EXPECT_FALSE(seen.processEnabled);
    EXPECT_TRUE(seen.progressShown);
    EXPECT_FALSE(seen.optionsShown);
    EXPECT_EQ(seen.status, "mixed.djvu");
    EXPECT_FALSE(seen.listButtonsEnabled); // the run walks the list
    // After the run the page goes back to the option controls and Process is enabled again.
    EXPECT_TRUE(page.isShown(ids::extract_page::kOptionControls));
    EXPECT_FALSE(page.isShown(ids::extract_page::kProgressControls));
    EXPECT_TRUE(page.isEnabled(kProcess));
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary), "Done — books: 2, files written: 4, failures: 0.");

    EXPECT_EQ(ReadFile(work / "out/mixed.djvu.txt"), PerPageFile(mixed));
    EXPECT_EQ(ReadFile(work / "out/lined.djvu.txt"), PerPageFile(lined));
    // The file mixes line ends: the select line ends in CRLF while set-txt is followed by a bare
    // LF, and this check pins that shape for page 3.
    EXPECT_NE(ReadFile(work / "out/lined.djvu.txt").find("\r\nselect 3\r\nset-txt\n"), std::string::npos);

    const std::string html = ReadFile(work / "out/mixed.djvu.html");
    // Quotes, ampersands and angle brackets come out as entities, and each page with text starts
    // with its separator line.
    const char* expected[] = {
        "<br>--------------- page:  1 -----------<br>&nbsp;&nbsp;Привет &quot;quoted&quot; a&amp;b&lt;c&gt; ",
        "page:  2 -----------<br>&nbsp;&nbsp;lines only \n<br>&nbsp;&nbsp;second ",
        "page:  3 -----------<br>&nbsp;&nbsp;in column \n<br>&nbsp;&nbsp;para line right ",
        // inter- then international joins; inter- then national keeps its hyphen and the row
        // break; a separate "-" word joins its line with the next one.
        "page:  5 -----------<br>&nbsp;&nbsp;the international law inter- \n<br>&nbsp;&nbsp;national treaty "
        "\n<br>&nbsp;&nbsp;abc def ",
    };
    for (const char* part : expected) EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
    // Page 4 carries no text, so the HTML has no separator for it at all.
    EXPECT_EQ(html.find("page:  4"), std::string::npos); // no text, no separator
    // Page 6 has a negative coordinate, which djvused keeps: so does the HTML.
    EXPECT_TRUE(html.ends_with("page:  6 -----------<br>&nbsp;&nbsp;negative </BODY></HTML>\n")) << html;
    EXPECT_TRUE(ReadFile(work / "out/lined.djvu.html").ends_with("page 3 </BODY></HTML>\n"));

    // Going back to the previous page writes the options to the settings, where the HTML choice
    // shows as cvthtml=1.
    drive::Click(frame, gui::WizardFrame::kPrev);
    drive::Settle();
    EXPECT_NE(settings().find("cvthtml=1"), std::string::npos);
}

TEST_F(TextLayerPages, ExtractReadsThePageRangeUpToTheLastPage) {
    const std::string book = work / "four.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(book, 4));
    ExtractPage& page = openExtract();
    page.addBook(book);
    drive::Type(page, ids::extract_page::kOutputFolder, work.Path().string());
    EXPECT_FALSE(page.isEnabled(ids::extract_page::kFromPage));
    // The range box enables the page fields; the range 3 to 5 on a four-page book is held to pages
    // 3 and 4.
    drive::Click(page, ids::extract_page::kPageRange);
    EXPECT_TRUE(page.isEnabled(ids::extract_page::kFromPage));
    drive::Type(page, ids::extract_page::kFromPage, "3");
    drive::Type(page, ids::extract_page::kToPage, "5");
    EXPECT_EQ(page.OnProcessExtract(), 1);
    const std::string text = ReadFile(work / "four.djvu.txt");
    // The result must equal the per-page reference for 3..4, so it has a select 4 block and none
    // for page 2.
    EXPECT_EQ(text, PerPageFile(book, 3, 4));
    EXPECT_NE(text.find("select 4\r\n"), std::string::npos);
    EXPECT_EQ(text.find("select 2\r\n"), std::string::npos);
    // Off again: the fields are emptied.
    drive::Click(page, ids::extract_page::kPageRange);
    EXPECT_EQ(page.text(ids::extract_page::kFromPage), "");
    EXPECT_FALSE(page.isEnabled(ids::extract_page::kToPage));
}

TEST_F(TextLayerPages, ExtractCompressesTheHtmlOnlyWhenItWroteOne) {
    const std::string book = work / "book.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(book, 2));
    // The settings name a zip program and its extension; with them the compress box is enabled on
    // opening.
    writeSettings("[common]\nwzip_path=" + std::string(LINTAVA_PROGRAM_DIR) + "/lintava-zip\nwzip_ext=zip\n");
    ExtractPage& page = openExtract();
    EXPECT_TRUE(page.isEnabled(ids::extract_page::kCompressHtml));
    page.addBook(book);
    page.setText(ids::extract_page::kOutputFolder, work / "out");
    fs::create_directories(work.Path() / "out");
    page.check(ids::extract_page::kCompressHtml, true);

    // Compression is asked for but HTML is off, so the first run writes only the text file and
    // makes no archive.
    EXPECT_EQ(page.OnProcessExtract(), 1);
    EXPECT_TRUE(fs::exists(work / "out/book.djvu.txt"));
    EXPECT_FALSE(fs::exists(work / "out/book.djvu.html"));
    EXPECT_FALSE(fs::exists(work / "out/book.djvu.zip"));

    page.check(ids::extract_page::kConvertHtml, true);
    // With HTML on, the HTML stays beside the archive and unzip -l lists it inside.
    EXPECT_EQ(page.OnProcessExtract(), 1);
    EXPECT_TRUE(fs::exists(work / "out/book.djvu.html"));
    const auto listed = testsupport::RunCommand({"unzip", "-l", work / "out/book.djvu.zip"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("book.djvu.html"), std::string::npos);
    EXPECT_TRUE(prompts.messages().empty());
}

// Each failure of an extraction is named with its reason in the run's error box;
// no half-written text or HTML file is left, an older file of that name stays.
TEST_F(TextLayerPages, ExtractSaysWhatItCouldNotDoAndLeavesNoHalfFile) {
    TempDir books;
    const std::string damaged = books / "damaged.djvu", noBook = books / "no book.djvu",
                      big = books / "big.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(damaged, 3));
    testsupport::WriteFile(books / "bad.txt",
                           "select 2\nset-txt\n(page 0 0 200 200 (line 10 10 10 40 \"bad\"))\n.\nsave\n");
    ASSERT_EQ(testsupport::BurnScript(damaged, books / "bad.txt").exitCode, 0);
    testsupport::WriteFile(noBook, "AT&TFORM, but not really\n");
    // A book name of 255 bytes leaves no room for ".txt" in the output folder.
    const std::string longBook = books / (std::string(250, 'n') + ".djvu");
    ASSERT_TRUE(testbooks::MakeLinedBook(longBook, 1));
    // Ampersands grow fivefold in HTML: a disk can be full between the two files.
    ASSERT_TRUE(testsupport::MakeDjvuBook(big, 3, 200, 200, 100));
    std::string ampersands;
    // Three pages of 1000 ampersands each; every one becomes the five bytes of &amp; in HTML, so
    // the HTML is larger than the text file.
    for (int p = 1; p <= 3; ++p)
        ampersands += "select " + std::to_string(p) + "\nset-txt\n(page 0 0 200 200 (line 10 10 190 40 \"" +
                      std::string(1000, '&') + "\"))\n.\n";
    testsupport::WriteFile(books / "big.txt", ampersands + "save\n");
    ASSERT_EQ(testsupport::BurnScript(big, books / "big.txt").exitCode, 0);
    const fs::path out = work.Path() / "out";
    fs::create_directories(out);
    ExtractPage& page = openExtract();
    page.setText(ids::extract_page::kOutputFolder, out.string());
    page.check(ids::extract_page::kConvertHtml, true);
    page.addBook(big);
    // A first good run only measures the two file sizes; the HTML is then removed and the text
    // file replaced by an older one that a later case must keep.
    ASSERT_EQ(page.OnProcessExtract(), 1);
    const auto textSize = fs::file_size(out / "big.djvu.txt"),
               htmlSize = fs::file_size(out / "big.djvu.html");
    ASSERT_LT(textSize, htmlSize);
    fs::remove(out / "big.djvu.html");
    testsupport::WriteFile((out / "big.djvu.txt").string(), "an older text file\n");

    struct Case {
        const char* what;
        std::string book;
        rlim_t diskLimit; // 0: none
        std::string message;
        bool textWritten, htmlWritten;
    };
    // With textSize < htmlSize, the limit textSize/2 stops the text file, while
    // (textSize+htmlSize)/2 lets the text file through and stops the HTML; the damaged book still
    // gets both files, just without its unreadable page.
    const Case cases[] = {
        {"a page whose text cannot be read", damaged, 0,
         "Pages 2 of file:\n" + damaged + "\ncould not be read and are missing from its OCR text file:\n\n",
         true, true},
        {"a file that is no book", noBook, 0, "Can't read the text layer of file:\n" + noBook + "\n\n", false,
         false},
        {"a book name too long for its text file", longBook, 0,
         "Can't write file:\n" + (out / (std::string(250, 'n') + ".djvu.txt")).string() +
             "\n\nFile name too long",
         false, false},
        {"a full disk for the text file", big, textSize / 2,
         "Can't write file:\n" + (out / "big.djvu.txt").string() + "\n\nFile too large", false, false},
        {"a full disk for the HTML", big, (textSize + htmlSize) / 2,
         "Can't write file:\n" + (out / "big.djvu.html").string() + "\n\nFile too large", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = fs::path(c.book).filename().string();
        const std::string textFile = (out / (name + ".txt")).string();
        std::error_code error;
        // The text file as it stands before this case, so a failed write can be checked to leave
        // it untouched.
        const std::string oldText = fs::exists(textFile, error) ? ReadFile(textFile) : "";
        prompts.clear();
        page.listClear(kList);
        page.addBook(c.book);
        int result = 0;
        {
            // The size limit lives only for the run's scope, so the checks after it read and write
            // files without it.
            std::unique_ptr<testsupport::FileSizeLimit> limit;
            if (c.diskLimit != 0) limit = std::make_unique<testsupport::FileSizeLimit>(c.diskLimit);
            result = page.OnProcessExtract();
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_TRUE(prompts.messages()[0].text.starts_with(c.message)) << prompts.messages()[0].text;
        EXPECT_EQ(prompts.messages()[0].caption, "Error");
        // No work file may be left in the output folder whichever step failed.
        EXPECT_TRUE(testsupport::WorkFilesIn(out.string()).empty());
        EXPECT_EQ(fs::exists(out / (name + ".html"), error), c.htmlWritten);
        if (c.textWritten) {
            EXPECT_EQ(ReadFile(textFile), PerPageFile(c.book));
        } else {
            EXPECT_EQ(fs::exists(textFile, error) ? ReadFile(textFile) : "", oldText);
        }
    }
    // The readable pages of the damaged book are all there.
    const std::string text = ReadFile((out / "damaged.djvu.txt").string());
    EXPECT_NE(text.find("\"page 1\""), std::string::npos);
    EXPECT_EQ(text.find("select 2\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"page 3\""), std::string::npos);
}

// Several books at once give what one job at a time gives: the same files byte
// for byte, the same messages in the same order and the same summary, and no
// djvused is left running after the run.
TEST_F(TextLayerPages, SeveralJobsWriteWhatOneJobWrites) {
    enum class Run { Extract, RemoveAll, RemoveRange };
    struct Outcome {
        std::map<std::string, std::string> files; // name -> bytes
        std::vector<std::string> messages;
        std::string summary;
    };
    // The books: text of every shape, a book with a page djvused cannot read, a
    // file that is no book, and books of several lengths.
    auto makeBooks = [](const fs::path& folder) {
        fs::create_directories(folder);
        bool made = testbooks::MakeMixedBook(folder / "a-mixed.djvu") &&
                    testbooks::MakeLinedBook(folder / "b-lined.djvu", 5) &&
                    testbooks::MakeLinedBook(folder / "c-damaged.djvu", 3) &&
                    testbooks::MakeLinedBook(folder / "e-lined.djvu", 9) &&
                    testbooks::MakeMixedBook(folder / "f-mixed.djvu");
        testsupport::WriteFile(folder / "bad.txt",
                               "select 2\nset-txt\n(page 0 0 200 200 (line 10 10 10 40 \"bad\"))\n.\nsave\n");
        made = made && testsupport::BurnScript(folder / "c-damaged.djvu", folder / "bad.txt").exitCode == 0;
        fs::remove(folder / "bad.txt");
        testsupport::WriteFile(folder / "d-no book.djvu", "AT&TFORM, but not really\n");
        return made;
    };
    // A std::map keeps its keys sorted, so books are added in name order and the letter prefixes
    // fix that order for both runs.
    auto filesIn = [](const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadFile(entry.path().string());
        return files;
    };
    for (Run run : {Run::Extract, Run::RemoveAll, Run::RemoveRange}) {
        SCOPED_TRACE(run == Run::Extract ? "extract" : run == Run::RemoveAll ? "remove all" : "remove range");
        Outcome outcomes[2];
        // Each mode is run twice in its own folder, with one job and with three, and the two
        // outcomes must match.
        const int jobs[2] = {1, 3};
        for (int k = 0; k < 2; ++k) {
            const fs::path folder = work.Path() / ("run" + std::to_string(k));
            const fs::path books = folder / "books", out = folder / "out";
            ASSERT_TRUE(makeBooks(books));
            fs::create_directories(out);
            prompts.clear();
            if (run == Run::Extract) {
                ExtractPage& page = openExtract();
                for (const auto& [name, bytes] : filesIn(books)) page.addBook((books / name).string());
                page.setText(ids::extract_page::kOutputFolder, out.string());
                page.check(ids::extract_page::kConvertHtml, true);
                page.check(ids::extract_page::kWriteHocr, true);
                page.check(ids::extract_page::kWriteAlto, true);
                page.setInt(ids::extract_page::kParallelJobs, jobs[k]);
                // The run returns 0 because some books fail: the file that is no book, and in the
                // extract run also the damaged page.
                EXPECT_EQ(page.OnProcessExtract(), 0);
                outcomes[k].files = filesIn(out);
            } else {
                RemovePage& page = openRemove();
                for (const auto& [name, bytes] : filesIn(books)) page.addBook((books / name).string());
                if (run == Run::RemoveRange) {
                    // Range removal covers pages 2 to 4 of every book, so the shorter and longer
                    // books are handled in different ways.
                    page.check(ids::remove_page::kFullRemoval, false);
                    page.setText(ids::remove_page::kFromPage, "2");
                    page.setText(ids::remove_page::kToPage, "4");
                }
                page.setInt(ids::remove_page::kParallelJobs, jobs[k]);
                EXPECT_EQ(page.OnProcessRemove(), 0);
                outcomes[k].files = filesIn(books);
            }
            // No child process may still be running once the run has returned.
            EXPECT_TRUE(testsupport::ChildProcesses().empty());
            for (const auto& message : prompts.messages()) {
                std::string text = message.text;
                // The run folder differs between the two runs, so every occurrence of it is
                // replaced by "<run>" before messages are compared.
                for (std::size_t at; (at = text.find(folder.string())) != std::string::npos;)
                    text.replace(at, folder.string().size(), "<run>");
                // djvused names the work copy it was given, whose name is drawn afresh.
                outcomes[k].messages.push_back(
                    std::regex_replace(text, std::regex("\\.lvt[0-9]+-\\w{6}"), ".lvt"));
            }
            outcomes[k].summary = frame.text(gui::WizardFrame::kRunSummary);
            // The frame is destroyed so that the next run opens a fresh one.
            frame.destroy();
            drive::Settle();
        }
        EXPECT_GE(outcomes[0].files.size(), 5u);
        EXPECT_EQ(outcomes[0].files, outcomes[1].files);
        EXPECT_EQ(outcomes[0].messages, outcomes[1].messages);
        // Failures are gathered into a single error box, which must name the file that is no book.
        ASSERT_EQ(outcomes[0].messages.size(), 1u); // one error box naming the failed books
        EXPECT_NE(outcomes[0].messages[0].find("d-no book.djvu"), std::string::npos);
        EXPECT_EQ(outcomes[0].summary, outcomes[1].summary);
        EXPECT_NE(outcomes[0].summary.find("failures: "), std::string::npos);
    }
}

TEST(RangeRemovalScript, HoldsOnePageBlockPerPage) {
    // Each page gets a separator comment, its select line and remove-txt; the script ends with
    // blank lines and one save, so 3..4 gives two page blocks before it.
    EXPECT_EQ(RangeRemovalScript(5, 5),
              "\n# -------------------------------------\nselect 5\nremove-txt\n\n\nsave\n");
    EXPECT_EQ(RangeRemovalScript(3, 4),
              "\n# -------------------------------------\nselect 3\nremove-txt\n"
              "\n# -------------------------------------\nselect 4\nremove-txt\n\n\nsave\n");
}

TEST_F(TextLayerPages, ExtractRefusesAMissingOutputFolderAndGoesOnPastAFileItCannotCreate) {
    const std::string first = work / "first.djvu", second = work / "second.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(first, 2));
    ASSERT_TRUE(testbooks::MakeLinedBook(second, 2));
    ExtractPage& page = openExtract();
    page.addBook(first);
    page.addBook(second);

    drive::Type(page, ids::extract_page::kOutputFolder, work / "none");
    // A folder that does not exist stops the run before any book is read, with a single error box.
    EXPECT_EQ(page.OnProcessExtract(), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Output directory not exist!");
    EXPECT_EQ(prompts.messages()[0].caption, "Error");

    fs::create_directories(work.Path() / "out");
    // The first book's text file path is taken by a non-empty folder; prompts are not cleared, so
    // its message is the second one.
    BlockFile(work / "out/first.djvu.txt");
    page.setText(ids::extract_page::kOutputFolder, work / "out");
    EXPECT_EQ(page.OnProcessExtract(), 0);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(
        prompts.messages()[1].text.starts_with("Can't write file:\n" + work / "out/first.djvu.txt" + "\n\n"))
        << prompts.messages()[1].text;
    // The failure on the first book does not stop the run: the second book's file still matches
    // the reference.
    EXPECT_EQ(ReadFile(work / "out/second.djvu.txt"), PerPageFile(second));
}

TEST_F(TextLayerPages, ExtractStopsWhenDjvusedIsMissing) {
    const std::string first = work / "first.djvu", second = work / "second.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(first, 2));
    ASSERT_TRUE(testbooks::MakeLinedBook(second, 2));
    ExtractPage& page = openExtract();
    page.addBook(first);
    page.addBook(second);
    page.setText(ids::extract_page::kOutputFolder, work.Path().string());
    {
        // djvused is unreachable only for this run; the run stops with the install message and
        // writes neither book's file.
        NoDjvused missing;
        EXPECT_EQ(page.OnProcessExtract(), 0);
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "djvused missing: install the Debian package djvulibre-bin");
    EXPECT_FALSE(fs::exists(work / "first.djvu.txt")); // never half a file
    EXPECT_FALSE(fs::exists(work / "second.djvu.txt"));
    EXPECT_TRUE(page.isEnabled(kProcess));
}

TEST_F(TextLayerPages, RemoveTakesTheWholeLayerOrAPageRange) {
    const std::string whole = work / "whole.djvu", ranged = work / "ranged.djvu";
    ASSERT_TRUE(testbooks::MakeMixedBook(whole));
    ASSERT_TRUE(testbooks::MakeLinedBook(ranged, 9));
    RemovePage& page = openRemove();
    // Whole-layer removal is checked by default, and the page fields stay disabled while it is.
    EXPECT_TRUE(page.isChecked(ids::remove_page::kFullRemoval));
    EXPECT_FALSE(page.isEnabled(ids::remove_page::kFromPage));
    page.addBook(whole);
    ASSERT_NE(PlainText(whole), "");
    // After removal djvutxt prints nothing for the book.
    EXPECT_EQ(page.OnProcessRemove(), 1);
    EXPECT_EQ(PlainText(whole), "");

    page.listClear(kList);
    page.addBook(ranged);
    // Clicking the box turns whole removal off and enables the page fields.
    drive::Click(page, ids::remove_page::kFullRemoval);
    EXPECT_TRUE(page.isEnabled(ids::remove_page::kFromPage));
    // From 7 and To 3 are given the wrong way round; pages 3 to 7 still lose their text and 1, 2,
    // 8 and 9 keep it.
    drive::Type(page, ids::remove_page::kFromPage, "7");
    drive::Type(page, ids::remove_page::kToPage, "3");
    EXPECT_EQ(page.OnProcessRemove(), 1);
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(HasPageText(ranged, p), p < 3 || p > 7) << p;
    EXPECT_TRUE(prompts.messages().empty());
    // Neither a script nor a working copy stays behind.
    for (const auto& entry : fs::directory_iterator(work.Path()))
        EXPECT_TRUE(entry.path().extension() == ".djvu") << entry.path();
    EXPECT_TRUE(testsupport::WorkFilesIn(tools::TemporaryFolder()).empty());
}

TEST_F(TextLayerPages, RemoveRefusesPageFieldsWithoutAPageNumber) {
    const std::string book = work / "book.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(book, 2));
    const std::string before = ReadFile(book);
    RemovePage& page = openRemove();
    page.addBook(book);
    drive::Click(page, ids::remove_page::kFullRemoval);
    struct Case {
        const char *from, *to, *message;
    };
    // Empty, zero, non-numeric and negative From values are refused with the First Page message;
    // with a good From, an empty or non-numeric To gets the End Page message.
    const Case cases[] = {
        {"", "2", "Invalid First Page field!"},   {"0", "2", "Invalid First Page field!"},
        {"ab", "2", "Invalid First Page field!"}, {"-1", "2", "Invalid First Page field!"},
        {"1", "", "Invalid End Page field!"},     {"1", "x", "Invalid End Page field!"},
    };
    for (const Case& c : cases) {
        prompts.clear();
        page.setText(ids::remove_page::kFromPage, c.from);
        page.setText(ids::remove_page::kToPage, c.to);
        EXPECT_EQ(page.OnProcessRemove(), 0) << c.from << " " << c.to;
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, c.message);
        EXPECT_EQ(prompts.messages()[0].caption, "Error");
    }
    // None of the refused runs touched the book's bytes.
    EXPECT_EQ(ReadFile(book), before);
}

// A book the run could not change is named with djvused's or the system's reason;
// it stays as it was, nothing is left beside it, and the books after it are done.
TEST_F(TextLayerPages, RemoveSaysWhyABookWasNotChangedAndGoesOn) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& folder, const std::string& book)> fault; // false: cannot here
        std::string reason;                                                            // "": any
    };
    // Both holders live outside the lambdas, so a fault set up by a case lasts through the run and
    // is lifted right after it, before files are read and the temporary folder is removed.
    std::unique_ptr<testsupport::FileSizeLimit> limit;
    std::unique_ptr<testsupport::ReadOnly> readOnly;
    // The expected reason depends on whether the process runs as root.
    const std::string denied = ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";
    const Case cases[] = {
        {"a page range beyond the book", [](const std::string&, const std::string&) { return true; },
         "page \"3\" not found"},
        {"a damaged book",
         [](const std::string&, const std::string& book) {
             testsupport::WriteFile(book, "AT&TFORM, but not really\n");
             return true;
         },
         ""},
        {"a read-only book",
         [&](const std::string&, const std::string& book) {
             readOnly = std::make_unique<testsupport::ReadOnly>(book);
             return readOnly->made;
         },
         denied},
        {"a folder that may not be written",
         [&](const std::string& folder, const std::string&) {
             readOnly = std::make_unique<testsupport::ReadOnly>(folder);
             return readOnly->made;
         },
         denied},
        {"a full disk",
         [&](const std::string&, const std::string& book) {
             limit = std::make_unique<testsupport::FileSizeLimit>(fs::file_size(book) / 2);
             return true;
         },
         "File too large"},
    };
    RemovePage& page = openRemove();
    drive::Click(page, ids::remove_page::kFullRemoval);
    page.setText(ids::remove_page::kFromPage, "2");
    page.setText(ids::remove_page::kToPage, "3");
    // Each case gets a faulty book in its own subfolder and a later three-page book beside it, so
    // a fault on the folder does not reach the later book.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.Path() / "faulty");
        const std::string book = dir / "faulty/book.djvu", later = dir / "later.djvu";
        ASSERT_TRUE(testbooks::MakeLinedBook(book, 2));
        ASSERT_TRUE(testbooks::MakeLinedBook(later, 3));
        // A fault that cannot be set up on this file system skips the case and says so.
        if (!c.fault((dir.Path() / "faulty").string(), book)) {
            std::cout << "skipped (the file system cannot): " << c.what << "\n";
            continue;
        }
        const std::string before = ReadFile(book);
        prompts.clear();
        page.listClear(kList);
        page.addBook(book);
        page.addBook(later);
        const int result = page.OnProcessRemove();
        limit.reset();
        readOnly.reset();
        EXPECT_EQ(result, 0);
        ASSERT_EQ(prompts.messages().size(), 1u);
        const std::string& text = prompts.messages()[0].text;
        // The message names the book first and ends with the reason given, unless the case accepts
        // any reason.
        EXPECT_TRUE(text.starts_with("OCR layer not removed from file:\n" + book + "\n\n")) << text;
        if (!c.reason.empty()) {
            EXPECT_TRUE(text.ends_with("\n\n" + c.reason)) << text;
        }
        EXPECT_EQ(prompts.messages()[0].caption, "Error");
        EXPECT_EQ(ReadFile(book), before);
        EXPECT_TRUE(testsupport::WorkFilesIn(dir / "faulty").empty());
        // Under the size limit the later book cannot be copied either, so its pages are only
        // checked in the other cases, where the range 2..3 removes pages 2 and 3 and keeps page 1.
        if (std::string(c.what) != "a full disk") { // the later book could not be copied either
            EXPECT_TRUE(HasPageText(later, 1));
            EXPECT_FALSE(HasPageText(later, 2));
            EXPECT_FALSE(HasPageText(later, 3));
        }
    }

    // A missing djvused ends the run at the first book.
    TempDir dir;
    const std::string book = dir / "book.djvu", later = dir / "later.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(book, 3));
    ASSERT_TRUE(testbooks::MakeLinedBook(later, 3));
    const std::string before = ReadFile(book), laterBefore = ReadFile(later);
    prompts.clear();
    page.listClear(kList);
    page.addBook(book);
    page.addBook(later);
    {
        NoDjvused missing;
        EXPECT_EQ(page.OnProcessRemove(), 0);
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "djvused missing: install the Debian package djvulibre-bin");
    EXPECT_EQ(ReadFile(book), before);
    EXPECT_EQ(ReadFile(later), laterBefore);
    EXPECT_TRUE(testsupport::WorkFilesIn(dir.Path()).empty());
}

// Removing keeps the book's mode and owner, and asks before it splits a book
// with hard links from its other names.
TEST_F(TextLayerPages, RemoveKeepsModeAndOwnerAndAsksBeforeSplittingHardLinks) {
    const std::string book = work / "book.djvu", other = work / "other.djvu";
    ASSERT_TRUE(testbooks::MakeLinedBook(book, 2));
    // As root the book is given to user and group 65534, so keeping the owner is checked against
    // an owner other than the process itself.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(book.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(book.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(book.c_str(), &before), 0);
    RemovePage& page = openRemove();
    page.addBook(book);
    EXPECT_EQ(page.OnProcessRemove(), 1);
    struct stat after;
    ASSERT_EQ(::stat(book.c_str(), &after), 0);
    EXPECT_FALSE(HasPageText(book, 1));
    // Only the permission bits are compared, and they must still be 0640 after the removal.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);

    ASSERT_TRUE(testbooks::MakeLinedBook(book, 2));
    // A second name for the same book raises its link count to two, which the question reports as
    // 1 more name.
    fs::create_hard_link(book, other);
    const std::string linked = ReadFile(book);
    // Answering No leaves the book as it was and the run returns 0.
    prompts.answerMessage(platform::IdNo);
    EXPECT_EQ(page.OnProcessRemove(), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.ends_with(
        "has 1 more names (hard links) that would keep the old file. Continue?"));
    EXPECT_EQ(ReadFile(book), linked);
    prompts.answerMessage(platform::IdYes);
    // After Yes the book loses its text while the other name keeps the old book's text, so the two
    // names no longer share one file.
    EXPECT_EQ(page.OnProcessRemove(), 1);
    EXPECT_FALSE(HasPageText(book, 1));
    EXPECT_TRUE(HasPageText(other, 1)); // the other name keeps the old book, as the person was told
}

TEST_F(TextLayerPages, Screenshots) {
    const std::string book = work / "book.djvu";
    // The empty file and the never-created second book are enough for the list; only the look of
    // the pages is saved.
    testsupport::WriteFile(book, "");
    ExtractPage& extract = openExtract();
    extract.addBook(book);
    extract.addBook(work / "another book.djvu");
    extract.setText(ids::extract_page::kOutputFolder, "/home/reader/ocr");
    extract.updateControls();
    Screenshot(frame.widget(), "extract-page");
    drive::Click(frame, gui::WizardFrame::kPrev);
    drive::Settle();
    // Prev leads back to the mode page, from which the remove mode is chosen.
    drive::Click(*frame.currentPage(), ids::mode_page::kRemoveModeButton);
    drive::Settle();
    auto* remove = dynamic_cast<RemovePage*>(frame.currentPage());
    ASSERT_NE(remove, nullptr);
    remove->addBook(book);
    remove->updateControls();
    Screenshot(frame.widget(), "remove-page");
}

TEST_F(TextLayerPages, PagesTakeTheirTextsFromTheLanguagePack) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    // The language is chosen by its name in the settings; the title is compared with LangText, the
    // labels with the texts the pack gives.
    writeSettings("[common]\nlanguage=Русский\n");
    ExtractPage& extract = openExtract();
    EXPECT_EQ(frame.text(gui::WizardFrame::kTitleLine), gui::LangText(ids::text::kExtractPageTitle));
    EXPECT_EQ(extract.text(ids::extract_page::kPageRange), "Диапазон с&траниц:");
    // The output folder field also takes its accessible name from the pack.
    EXPECT_EQ(extract.control(ids::extract_page::kOutputFolder)->accessibleName().toStdString(),
              "Папка для результатов:");
    extract.addBook(work / "книга.djvu");
    extract.updateControls();
    Screenshot(frame.widget(), "extract-page-ru");
    drive::Click(frame, gui::WizardFrame::kPrev);
    drive::Settle();
    drive::Click(*frame.currentPage(), ids::mode_page::kRemoveModeButton);
    drive::Settle();
    auto* remove = dynamic_cast<RemovePage*>(frame.currentPage());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(ids::remove_page::kFullRemoval), "Удалить весь текстовый сло&й");
    Screenshot(frame.widget(), "remove-page-ru");
}

namespace markup {

// The words of a djvused script or printed text layer, in order, each as
// "<page>: <text> <xmin> <ymin> <xmax> <ymax>" (bottom-up, as DjVu keeps them;
// pages as the "select" lines before them name them).
std::vector<std::string> Words(const std::string& script) {
    // The first alternative records the page of a select line; the second matches a word zone with
    // four signed numbers and a quoted text in which backslash escapes are allowed.
    static const std::regex word(
        R"re(select (\d+)|\(word (-?\d+) (-?\d+) (-?\d+) (-?\d+)\s+"((?:[^"\\]|\\.)*)")re");
    // A word made of character zones reads as one string: "(char ... "a") (char ... "b")" -> "ab".
    static const std::regex between(R"re("\)\s*\(char -?\d+ -?\d+ -?\d+ -?\d+ ")re"),
        first(R"re(\(char -?\d+ -?\d+ -?\d+ -?\d+ ")re");
    // Joining runs in this order: between first drops the `") (char x y z w "` between two
    // characters, then first turns the first opener into a quote, so two chars "a" and "b" become
    // one word text "ab"; in the other order the openers would be gone before the gaps could
    // match.
    const std::string joined = std::regex_replace(std::regex_replace(script, between, ""), first, "\"");
    std::vector<std::string> out;
    // Text that comes before any select line counts as page 1.
    std::string page = "1";
    for (auto it = std::sregex_iterator(joined.begin(), joined.end(), word); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            page = m[1];
            continue;
        }
        // Either corner order: djvused takes both.
        const int x1 = std::stoi(m[2]), y1 = std::stoi(m[3]), x2 = std::stoi(m[4]), y2 = std::stoi(m[5]);
        out.push_back(page + ": " + testsupport::UnescapeDjvusedText(m[6]) + " " +
                      std::to_string(std::min(x1, x2)) + " " + std::to_string(std::min(y1, y2)) + " " +
                      std::to_string(std::max(x1, x2)) + " " + std::to_string(std::max(y1, y2)));
    }
    return out;
}

// A layer with the zones djvused keeps: columns, regions, paragraphs, lines
// without word zones, characters, text that needs escaping, a Cyrillic word.
const char* const kLayerScript =
    "select 1\nset-txt\n"
    "(page 0 0 1000 1400\n"
    " (column 50 700 950 1350\n"
    "  (region 50 1000 950 1350\n"
    "   (para 50 1000 950 1350\n"
    "    (line 100 1300 600 1340 (word 100 1300 250 1340 \"Tom\") (word 270 1300 300 1340 \"&\")\n"
    "     (word 320 1300 600 1340 \"<Jerry>\"))\n"
    "    (line 100 1200 700 1250 (word 100 1200 300 1250 \"\\320\\237\\321\\200\\320\\270\")\n"
    "     (word 320 1205 700 1245 (char 320 1205 500 1245 \"a\") (char 500 1205 700 1245 \"b\")))))\n"
    "  (region 50 700 950 900 (para 50 700 950 900 (line 60 800 900 850 (word 60 800 900 850 "
    "\"\\\"q\\\"\"))))))\n"
    ".\nselect 2\nset-txt\n"
    "(page 0 0 1000 1400 (line 10 20 990 60 (word 10 20 400 60 \"second\") (word 420 25 990 55 \"page\")))\n"
    ".\nsave\n";

} // namespace markup

// The hOCR and ALTO written beside the text file carry the book's words on
// their boxes: quillet reads them back into a script that puts every word
// where the book has it, and the ALTO is valid.
TEST_F(TextLayerPages, ExtractWritesHocrAndAltoThatGiveBackTheBooksWords) {
    const std::string book = work / "book.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 2));
    testsupport::WriteFile(work / "layer.txt", markup::kLayerScript);
    ASSERT_EQ(testsupport::BurnScript(book, work / "layer.txt").exitCode, 0);
    // Each page's printed layer is preceded by its select line so Words gives its words the right
    // page number.
    const std::vector<std::string> layer = markup::Words("select 1\n" + testsupport::PageText(book, 1) +
                                                         "select 2\n" + testsupport::PageText(book, 2));
    ASSERT_EQ(layer.size(), 8u);
    const fs::path out = work.Path() / "out";
    fs::create_directories(out);

    ExtractPage& page = openExtract();
    page.addBook(book);
    page.setText(ids::extract_page::kOutputFolder, out.string());
    drive::Click(page, ids::extract_page::kWriteHocr);
    drive::Click(page, ids::extract_page::kWriteAlto);
    // Only the hOCR and ALTO boxes are clicked on, so the run writes three files, text, hOCR and
    // ALTO, and no HTML.
    EXPECT_EQ(page.OnProcessExtract(), 1);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary), "Done — books: 1, files written: 3, failures: 0.");
    EXPECT_FALSE(fs::exists(out / "book.djvu.html"));
    EXPECT_TRUE(testsupport::WorkFilesIn(out.string()).empty());
    for (const char* file : {"book.djvu.hocr", "book.djvu.xml"}) {
        SCOPED_TRACE(file);
        // The tool at QUILLET_PATH turns each file back into a script; its words and boxes must
        // equal the book's, page by page and in order.
        const auto back = testsupport::RunCommand({QUILLET_PATH, "-p", "1", (out / file).string()});
        ASSERT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(markup::Words(back.out), layer);
    }
    // The ALTO is also checked against a subset of the ALTO 4 schema kept with the sources.
    const auto valid = testsupport::RunCommand(
        {"xmllint", "--noout", "--schema",
         std::string(LINTAVA_SOURCE_DIR) + "/tests/console/schemas/alto-v4-subset.xsd",
         (out / "book.djvu.xml").string()});
    EXPECT_EQ(valid.exitCode, 0) << valid.err;

    // The choices are kept; a file that cannot be made is named, the other is written.
    frame.destroy();
    drive::Settle();
    // A fresh frame shows both choices still checked; the output folder is not set again, so it
    // comes from the kept choices as well.
    ExtractPage& again = openExtract();
    EXPECT_TRUE(again.isChecked(ids::extract_page::kWriteHocr));
    EXPECT_TRUE(again.isChecked(ids::extract_page::kWriteAlto));
    fs::remove(out / "book.djvu.hocr");
    // The hOCR path is blocked by a folder and the old ALTO removed, so one file must fail with a
    // message while the other is written again.
    BlockFile((out / "book.djvu.hocr").string());
    fs::remove(out / "book.djvu.xml");
    again.addBook(book);
    EXPECT_EQ(again.OnProcessExtract(), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(
        prompts.messages()[0].text.starts_with("Can't write file:\n" + (out / "book.djvu.hocr").string()))
        << prompts.messages()[0].text;
    EXPECT_TRUE(fs::exists(out / "book.djvu.xml"));
    EXPECT_TRUE(testsupport::WorkFilesIn(out.string()).empty());
}

} // namespace
} // namespace modes
