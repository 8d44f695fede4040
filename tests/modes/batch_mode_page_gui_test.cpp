// The batch mode page inside the wizard frame: its list and the current item's
// fields, drops, decoder projects with a replacement folder, the page arithmetic
// of a run and its questions, and real runs that burn real books with djvused.
#include "decoder/project_file.h"
#include "gui/tools/djvused_progress_window.h"
#include "modes/batch_mode_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/frf_builder.h"
#include "tests/support/pdf_file.h"
#include "tests/support/run_command.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

using modes::BatchModePage;
using P = BatchModePage;
namespace drive = platform::testing;
namespace fs = std::filesystem;

constexpr int kBatchButton = ids::mode_page::kBatchModeButton;

// A word no other page holds: "w", the position's digits as the letters a to
// j, and "q".
std::string WordAt(int position) {
    std::string word = "w";
    for (int n = position; n > 0; n /= 10) word.insert(word.begin() + 1, static_cast<char>('a' + n % 10));
    return word + "q";
}

class BatchPageTest : public PageTest {
  protected:
    BatchPageTest() : startFolder_(fs::current_path()) {}
    ~BatchPageTest() override {
        if (frame.exists()) frame.destroy();
        gui::RegisterWizardPage(1, nullptr);
        // Checking a folder never enters it: relative paths must keep leading
        // where the person meant.
        EXPECT_EQ(fs::current_path(), startFolder_);
    }

    BatchModePage* open() { return openPage<BatchModePage>(kBatchButton); }

    // A project whose work file at each position holds the given words, pages
    // the size of the test books.
    std::string makeWordProject(const std::string& name, const std::vector<std::string>& words) {
        const fs::path folder = dir.Path() / name;
        testsupport::SaveWordProject(folder.string(), words);
        return folder.string();
    }
    std::string makeNumberedProject(const std::string& name, int pages) {
        std::vector<std::string> words;
        for (int i = 1; i <= pages; ++i) words.push_back(WordAt(i));
        return makeWordProject(name, words);
    }

    std::string makeBook(const std::string& name, int pages) {
        const std::string path = dir / name;
        EXPECT_TRUE(testsupport::MakeDjvuBook(path, pages, 1000, 1400));
        return path;
    }

    // The page set for a run: project, output folder (saving), no test pass.
    BatchModePage* openFor(const std::string& project, const std::string& output) {
        BatchModePage* page = open();
        if (page == nullptr) return nullptr;
        page->setText(P::kProject, project);
        page->setText(P::kOutput, output);
        // These tests follow one burn at a time.
        page->setInt(P::kParallelJobs, 1);
        if (!page->isChecked(P::kSaveOcr)) drive::Click(*page, P::kSaveOcr);
        if (page->isChecked(P::kHtml)) drive::Click(*page, P::kHtml);
        if (!page->isChecked(P::kIgnore)) drive::Click(*page, P::kIgnore);
        drive::Click(*page, P::kIgnore); // on and off again: the test pass stays off
        return page;
    }

    // Selects item `index` alone, as a click in the list does.
    void select(BatchModePage& page, int index) {
        for (int i : page.listSelected(P::kBooks)) page.listSetSelected(P::kBooks, i, false);
        page.listSetSelected(P::kBooks, index, true);
        page.sendCommand(P::kBooks, platform::SelChange);
    }

    std::string djvutext(const std::string& book) { return testsupport::RunCommand({"djvutxt", book}).out; }

    std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    fs::path startFolder_;
};

TEST_F(BatchPageTest, OpensWithItsRulesAndKeepsTheFieldsOfEachBook) {
    const std::string a = makeBook("a.djvu", 3), b = makeBook("b.djvu", 5), c = makeBook("c.djv", 2);
    BatchModePage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame.text(gui::WizardFrame::kTitleLine), "Batch processing mode");
    EXPECT_TRUE(frame.acceptsDrops());
    EXPECT_TRUE(page->isChecked(P::kBurn));
    EXPECT_EQ(page->text(P::kStartPage), "1");
    EXPECT_FALSE(page->isShown(P::kTestFirst));
    EXPECT_FALSE(page->isShown(P::kDirectUtf8));
    for (int id : {P::kDelete, P::kUp, P::kDown, P::kClearAll, P::kSort, P::kProcess, P::kTestProject})
        EXPECT_FALSE(page->isEnabled(id)) << id;

    // Add counts the pages of each chosen book; the last one is selected.
    prompts.answerFiles({a, b, c});
    drive::Click(*page, P::kAdd);
    ASSERT_EQ(prompts.fileRequests().size(), 1u);
    EXPECT_EQ(prompts.fileRequests()[0].title, "Select DJVU file");
    ASSERT_EQ(page->bookCount(), 3);
    EXPECT_EQ(page->listText(P::kBooks, 2), "c.djv");
    EXPECT_EQ(page->text(P::kLastPage), "2");
    EXPECT_EQ(page->book(0)->lastPage, 3);
    EXPECT_EQ(page->book(1)->lastPage, 5);
    for (int id : {P::kDelete, P::kUp, P::kDown, P::kClearAll, P::kSort})
        EXPECT_TRUE(page->isEnabled(id)) << id;
    drive::Type(*page, P::kProject, "p");
    EXPECT_TRUE(page->isEnabled(P::kTestProject));
    EXPECT_FALSE(page->isEnabled(P::kProcess)); // saving needs the output folder
    drive::Click(*page, P::kSaveOcr);
    EXPECT_TRUE(page->isEnabled(P::kProcess));
    EXPECT_FALSE(page->isEnabled(P::kOutput));
    EXPECT_FALSE(page->isEnabled(P::kHtml));
    drive::Click(*page, P::kSaveOcr);
    drive::Type(*page, P::kOutput, "o");
    EXPECT_TRUE(page->isEnabled(P::kProcess));

    // The fields shown belong to the current item and go with it.
    select(*page, 1);
    EXPECT_EQ(page->text(P::kLastPage), "5");
    EXPECT_EQ(page->text(P::kScaleNumerator), "");
    page->setText(P::kMissingPages, "2,4");
    page->setText(P::kScaleNumerator, "3");
    page->setText(P::kScaleDenominator, "4");
    drive::Click(*page, P::kUp); // b moves to the top and stays current
    EXPECT_EQ(page->listText(P::kBooks, 0), "b.djvu");
    EXPECT_EQ(page->text(P::kMissingPages), "2,4");
    page->setText(P::kLastPage, "6");
    drive::Click(*page, P::kUp); // at the top: nothing moves
    select(*page, 2);
    EXPECT_EQ(page->text(P::kMissingPages), "");
    const decoder::BookRecord* moved = page->book(0);
    EXPECT_EQ(moved->path, b);
    EXPECT_EQ(moved->missingPages, (std::vector<std::uint16_t>{2, 4}));
    EXPECT_EQ(moved->lastPage, 6);
    EXPECT_EQ(moved->scaleNumerator, 3);
    EXPECT_EQ(moved->scaleDenominator, 4);
    drive::Click(*page, P::kDown); // at the bottom
    EXPECT_EQ(page->listText(P::kBooks, 2), "c.djv");

    // Two selected: no current item, the fields are empty and kept from edits.
    page->listSetSelected(P::kBooks, 1, true);
    page->sendCommand(P::kBooks, platform::SelChange);
    EXPECT_EQ(page->text(P::kLastPage), "");
    page->setText(P::kLastPage, "99");
    drive::Click(*page, P::kSort);
    EXPECT_EQ(page->listText(P::kBooks, 0), "a.djvu");
    EXPECT_EQ(page->listText(P::kBooks, 1), "b.djvu");
    EXPECT_EQ(page->book(1)->lastPage, 6);
    EXPECT_EQ(page->book(2)->lastPage, 2);

    select(*page, 0);
    drive::Click(*page, P::kDelete);
    ASSERT_EQ(page->bookCount(), 2);
    EXPECT_EQ(page->listText(P::kBooks, 0), "b.djvu");
    drive::Click(*page, P::kClearAll);
    EXPECT_EQ(page->bookCount(), 0);
    EXPECT_FALSE(page->isEnabled(P::kProcess));

    // "Ignore error checking" clears the hidden test box for good.
    if (!page->isChecked(P::kIgnore)) drive::Click(*page, P::kIgnore);
    EXPECT_FALSE(page->isChecked(P::kTestFirst));
    drive::Click(*page, P::kIgnore);
    EXPECT_FALSE(page->isChecked(P::kTestFirst));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(BatchPageTest, DropsAddEachBookOnceAndCountItsPages) {
    const std::string book = makeBook("twice.djvu", 4), project = makeNumberedProject("project", 1);
    const std::string pdf = dir / "paper.PDF";
    testsupport::WriteFile(pdf, testsupport::MakePdf(3));
    BatchModePage* page = open();
    ASSERT_NE(page, nullptr);
    drive::Drop(frame, {book, book, dir / "notes.txt"});
    drive::Drop(frame, {book});
    drive::Drop(frame, {dir / "notes.txt"});
    ASSERT_EQ(page->bookCount(), 1);
    EXPECT_EQ(page->book(0)->lastPage, 4);
    // A PDF is counted by pdpg beside the program.
    drive::Drop(frame, {pdf});
    ASSERT_EQ(page->bookCount(), 2);
    EXPECT_EQ(page->listText(P::kBooks, 1), "paper.PDF");
#ifdef PDPG_BESIDE_TESTS
    EXPECT_EQ(page->book(1)->lastPage, 3);
#endif
    EXPECT_TRUE(prompts.messages().empty());
    drive::Drop(frame, {project});
    EXPECT_EQ(page->text(P::kProject), project);
    EXPECT_EQ(page->bookCount(), 2);
    // A book djvused cannot read is listed without a count, after a message.
    const std::string broken = dir / "broken.djvu";
    testsupport::WriteFile(broken, "not a book");
    drive::Drop(frame, {broken});
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "djvused failed to get the page count of file:\nbroken.djvu\n");
    EXPECT_EQ(prompts.messages()[0].caption, "djvused error:");
    ASSERT_EQ(page->bookCount(), 3);
    EXPECT_EQ(page->book(2)->lastPage, 0);
}

// The two-book example: missing pages 3 and 7 of the first book; the first
// book takes positions 1-8 (its pages 1, 2, 4, 5, 6, 8, 9, 10), the second 9-18.
TEST_F(BatchPageTest, TwoBooksTakeTheirRunsOfTheProjectPassingOverMissingPages) {
    const std::string project = makeNumberedProject("project", 18);
    const std::string first = makeBook("first.djvu", 10), second = makeBook("second.djvu", 10);
    const std::string output = dir / "out";
    fs::create_directories(output);
    BatchModePage* page = openFor(project, output);
    ASSERT_NE(page, nullptr);
    drive::Drop(frame, {first, second});
    select(*page, 0);
    page->setText(P::kMissingPages, "3,7");
    drive::Click(*page, P::kProcess);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text; // 1 + 18 - 1 = 18

    const int firstPages[] = {1, 2, 4, 5, 6, 8, 9, 10};
    for (int position = 1; position <= 8; ++position)
        EXPECT_NE(testsupport::PageText(first, firstPages[position - 1]).find(WordAt(position)),
                  std::string::npos)
            << position;
    for (int missing : {3, 7})
        EXPECT_EQ(testsupport::PageText(first, missing).find("word"), std::string::npos);
    for (int position = 9; position <= 18; ++position)
        EXPECT_NE(testsupport::PageText(second, position - 8).find(WordAt(position)), std::string::npos)
            << position;
    EXPECT_TRUE(fs::exists(fs::path(output) / "first.djvu.txt"));
    EXPECT_TRUE(fs::exists(fs::path(output) / "second.djvu.txt"));
    EXPECT_TRUE(frame.acceptsDrops());
    // Two scripts and two burned books.
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary),
              "Done — books: 2, pages: 18, files written: 4, failures: 0.");
}

// The page arithmetic of a run: L = start page + list total - 1 against the
// project's P pages; a question answered No converts nothing.
TEST_F(BatchPageTest, TheRunAsksWhenTheListAndTheProjectDiffer) {
    struct Case {
        const char* what;
        int start, projectPages;
        const char* question; // null: none asked, the run goes through
    };
    const Case cases[] = {
        {"start 5, 20 pages, 16 listed", 5, 20, nullptr},
        {"pages left over", 1, 20,
         "FineReader project contains 20 pages.\n Selected file list contains 16 pages.\n\n Not all pages "
         "from "
         "FR "
         "project are used. Continue?"},
        {"pages short", 6, 20,
         "FineReader project contains 20 pages.\n Selected file list contains 16 pages.\n Some pages from "
         "DJVU "
         "files "
         "retain no OCR info.\n\n Continue?"},
    };
    const std::string a = makeBook("a.djvu", 8), b = makeBook("b.djvu", 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string project = makeNumberedProject(std::string("project ") + c.what, c.projectPages);
        const std::string output = dir / (std::string("out ") + c.what);
        fs::create_directories(output);
        BatchModePage* page = openFor(project, output);
        ASSERT_NE(page, nullptr);
        drive::Click(*page, P::kBurn);
        drive::Drop(frame, {a, b});
        select(*page, 1);
        page->setText(P::kMissingPages, "9,12"); // 12 lies beyond the book: not subtracted
        page->setText(P::kStartPage, std::to_string(c.start));
        prompts.clear();
        prompts.answerMessage(platform::IdNo);
        drive::Click(*page, P::kProcess);
        if (c.question == nullptr) {
            EXPECT_TRUE(prompts.messages().empty());
            EXPECT_EQ(filesIn(output), (std::vector<std::string>{"a.djvu.txt", "b.djvu.txt"}));
            const std::string second = testsupport::ReadFile(fs::path(output) / "b.djvu.txt");
            EXPECT_NE(second.find(WordAt(c.start + 8)), std::string::npos);
            EXPECT_NE(second.find(WordAt(c.start + 15)), std::string::npos);
            EXPECT_EQ(second.find(WordAt(c.start + 7)), std::string::npos);
        } else {
            ASSERT_EQ(prompts.messages().size(), 1u);
            EXPECT_EQ(prompts.messages()[0].text, c.question);
            EXPECT_EQ(prompts.messages()[0].caption, "Batch mode");
            EXPECT_TRUE(filesIn(output).empty());
        }
        backToModePage();
    }
}

TEST_F(BatchPageTest, WithoutSavingNothingStaysInTheTemporaryFolder) {
    const std::string temporary = dir / "tmp";
    fs::create_directories(temporary);
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    const std::string project = makeNumberedProject("project", 3), book = makeBook("book.djvu", 3);
    BatchModePage* page = openFor(project, "");
    ASSERT_NE(page, nullptr);
    drive::Click(*page, P::kSaveOcr);
    drive::Drop(frame, {book});
    drive::Click(*page, P::kProcess);
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_TRUE(filesIn(temporary).empty());
    EXPECT_NE(djvutext(book).find(WordAt(3)), std::string::npos);
}

// Three books from one decoder project, one of them moved to another folder;
// every book gets the words of its own part of the project and no other's. A
// PDF in the list is converted but never burned.
TEST_F(BatchPageTest, EachBookGetsItsOwnTextAndAPdfIsNeverBurned) {
    const std::vector<std::vector<std::string>> words = {
        {"apple", "banana"}, {"river", "meadow", "forest"}, {"copper", "silver"}};
    std::vector<std::string> projectWords;
    for (const auto& book : words) projectWords.insert(projectWords.end(), book.begin(), book.end());
    projectWords.push_back("paperword");
    const std::string project = makeWordProject("project", projectWords);
    fs::create_directories(dir.Path() / "moved");
    const std::string one = makeBook("one.djvu", 2), two = makeBook("moved/two.djvu", 3),
                      three = makeBook("three.djv", 2);
    const std::string pdf = dir / "paper.pdf";
    testsupport::WriteFile(pdf, testsupport::MakePdf(1));
    const std::string pdfBefore = testsupport::ReadFile(pdf);

    const std::string projectFile = dir / "books.dprj";
    decoder::DecoderProjectFile writer;
    ASSERT_TRUE(writer.Create(projectFile));
    writer.WriteRecord(one, 2, {}, std::nullopt, 2);
    writer.WriteRecord(dir / "gone/two.djvu", 3, {}, std::nullopt, 3);
    writer.WriteRecord(three, 2, {}, std::nullopt, 2);
    writer.WriteRecord(dir / "gone/paper.pdf", 1, {}, std::nullopt, 1);
    ASSERT_TRUE(writer.Close());

    const std::string output = dir / "out";
    fs::create_directories(output);
    BatchModePage* page = openFor(project, output);
    ASSERT_NE(page, nullptr);
    // The first missing book asks for a folder; the second is looked for there
    // first, and then needs another.
    prompts.answerMessage(platform::IdYes);
    prompts.answerFolder(dir / "moved");
    prompts.answerMessage(platform::IdYes);
    prompts.answerFolder(dir.Path().string());
    drive::Drop(frame, {projectFile});
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text,
              "Can't find file:\n" + (dir / "gone/two.djvu") + "\n\nWould you specify its new folder?");
    EXPECT_EQ(prompts.messages()[1].text,
              "Can't find file:\n" + (dir / "moved/paper.pdf") + "\n\nWould you specify its new folder?");
    ASSERT_EQ(prompts.folderRequests().size(), 2u);
    EXPECT_EQ(prompts.folderRequests()[0], dir.Path().string() + "/");
    EXPECT_EQ(prompts.folderRequests()[1], dir / "moved/");
    ASSERT_EQ(page->bookCount(), 4);
    EXPECT_EQ(page->book(1)->path, two);
    EXPECT_EQ(page->book(3)->path, pdf);
    EXPECT_EQ(page->book(1)->lastPage, 3);
    select(*page, 1);
    screenshot("batch-mode-page");
    prompts.clear();

    drive::Click(*page, P::kProcess);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
    const std::string books[] = {one, two, three};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(books[i]);
        const std::string text = djvutext(books[i]);
        for (std::size_t j = 0; j < words.size(); ++j)
            for (const std::string& word : words[j])
                EXPECT_EQ(text.find(word) != std::string::npos, i == j) << word << "\n" << text;
    }
    EXPECT_EQ(testsupport::ReadFile(pdf), pdfBefore);
    EXPECT_NE(testsupport::ReadFile(fs::path(output) / "paper.pdf.txt").find("paperword"), std::string::npos);
}

TEST_F(BatchPageTest, ABookThatFailsToBurnStaysAsItWasAndTheNextIsBurned) {
    const std::string project = makeNumberedProject("project", 5);
    // The first book has 2 pages but is listed with 3: its script selects a
    // page the book lacks, and djvused refuses the whole script.
    const std::string shortBook = makeBook("short.djvu", 2), next = makeBook("next.djvu", 2);
    const std::string before = testsupport::ReadFile(shortBook);
    const std::string output = dir / "out";
    fs::create_directories(output);
    BatchModePage* page = openFor(project, output);
    ASSERT_NE(page, nullptr);
    drive::Drop(frame, {shortBook, next});
    select(*page, 0);
    page->setText(P::kLastPage, "3");
    modestest::When(
        [this] { return !prompts.messages().empty() && tools::CurrentProgressWindow() != nullptr; },
        [] { drive::Click(*tools::CurrentProgressWindow(), tools::DjvusedProgressWindow::kCancel); }, 20);
    drive::Click(*page, P::kProcess);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "Error");
    EXPECT_EQ(testsupport::ReadFile(shortBook), before);
    EXPECT_NE(djvutext(next).find(WordAt(4)), std::string::npos);
    EXPECT_NE(djvutext(next).find(WordAt(5)), std::string::npos);
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary),
              "Done — books: 2, pages: 5, files written: 3, failures: 1.");
}

TEST_F(BatchPageTest, ChecksStopTheRunWithTheirMessage) {
    const std::string project = makeNumberedProject("project", 2), book = makeBook("book.djvu", 2);
    struct Case {
        const char* what;
        std::function<void(BatchModePage&)> set;
        std::string text;
        int focus;
    };
    const Case cases[] = {
        {"a missing output folder", [&](BatchModePage& p) { p.setText(P::kOutput, dir / "none"); },
         "Output OCR directory not exist", P::kOutput},
        {"start page 0", [](BatchModePage& p) { p.setText(P::kStartPage, "0"); },
         "Invalid value: must be int interval 1...9999", P::kStartPage},
        {"a book without a page count", [](BatchModePage& p) { p.setText(P::kLastPage, "0"); },
         "The page count for file:\n" + book + "\nis invalid!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchModePage* page = openFor(project, dir.Path().string());
        ASSERT_NE(page, nullptr);
        drive::Drop(frame, {book});
        select(*page, 0);
        c.set(*page);
        prompts.clear();
        page->sendCommand(P::kProcess);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, c.text);
        EXPECT_EQ(prompts.messages()[0].caption, "Error");
        if (c.focus != 0) {
            EXPECT_EQ(page->widget()->window()->focusWidget(), page->control(c.focus));
        }
        EXPECT_FALSE(fs::exists(dir / "book.djvu.txt"));
        backToModePage();
    }
    // Two books of 2147483647 pages from a project file run past the largest
    // project position: the second is named and nothing is converted.
    const std::string other = makeBook("other.djvu", 2), projectFile = dir / "huge.dprj";
    decoder::DecoderProjectFile writer;
    ASSERT_TRUE(writer.Create(projectFile));
    writer.WriteRecord(book, INT_MAX, {}, std::nullopt, 2);
    writer.WriteRecord(other, INT_MAX, {}, std::nullopt, 2);
    ASSERT_TRUE(writer.Close());
    BatchModePage* huge = openFor(project, dir.Path().string());
    ASSERT_NE(huge, nullptr);
    drive::Drop(frame, {projectFile});
    ASSERT_EQ(huge->bookCount(), 2);
    prompts.clear();
    huge->sendCommand(P::kProcess);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "The page count for file:\n" + other + "\nis invalid!");
    EXPECT_FALSE(fs::exists(dir / "book.djvu.txt"));
    backToModePage();

    // Test project without a folder names the field.
    BatchModePage* page = open();
    page->setText(P::kProject, "");
    prompts.clear();
    page->sendCommand(P::kTestProject);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Path/File name not selected");
}

} // namespace

// A folder of Tesseract's hOCR pages, or of its ALTO pages, is a project as a
// folder of work files is: each page's text is burned on its own page.
TEST_F(BatchPageTest, BurnsAProjectOfHocrOrAltoPages) {
    const std::string tesseract = std::string(LINTAVA_SOURCE_DIR) + "/tests/console/tesseract";
    for (const std::string ending : {"hocr", "xml"}) {
        SCOPED_TRACE(ending);
        const fs::path project = dir.Path() / ending, output = dir.Path() / (ending + "-out");
        fs::create_directories(project);
        fs::create_directories(output);
        for (const char* name : {"page-1.", "page-2."})
            fs::copy_file(tesseract + "/" + name + ending, project / (name + ending));
        const std::string book = dir / (ending + ".djvu");
        ASSERT_TRUE(testsupport::MakeDjvuBook(book, 2, 1240, 1754));
        BatchModePage* page = openFor(project.string(), output.string());
        ASSERT_NE(page, nullptr);
        if (page->bookCount() > 0) drive::Click(*page, P::kClearAll);
        drive::Drop(frame, {book});
        drive::Click(*page, P::kProcess);
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
        const std::string first = testsupport::RunCommand({"djvutxt", "--page=1", book}).out,
                          second = testsupport::RunCommand({"djvutxt", "--page=2", book}).out;
        EXPECT_NE(first.find("Digitising"), std::string::npos) << first;
        EXPECT_EQ(first.find("Оцифровка"), std::string::npos);
        EXPECT_NE(second.find("Оцифровка"), std::string::npos) << second;
        EXPECT_EQ(second.find("Digitising"), std::string::npos);
        EXPECT_TRUE(fs::exists(output / (ending + ".djvu.txt")));
        backToModePage();
    }
}
