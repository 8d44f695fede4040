// The burn page inside the wizard frame: drops, remembered folders, choosers,
// the Process rule, and a real burn of an OCR file into a real book.
#include "gui/tools/djvused_progress_window.h"
#include "ids/controls.h"
#include "modes/burn_ocr_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/platform/screenshot.h"
#include "tests/support/test_books.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using modes::BurnOcrPage;
namespace drive = platform::testing;

// The mode-page button that opens the burn page.
constexpr int kBurnButton = ids::mode_page::kBurnModeButton;

// Clears page 1's text, sets one line of two words and saves; the real-burn test later looks for
// "international tables" in djvutxt's output.
const char kScript[] = "select 1\nremove-txt\nset-txt\n"
                       "(page 0 0 1000 1400 (line 100 100 900 200 (word 100 100 500 200 \"international\")"
                       " (word 520 100 900 200 \"tables\")))\n.\nsave\n";

TEST_F(PageTest, BurnPageDropsFillTheFieldsAndTheirFoldersAreRemembered) {
    BurnOcrPage* page = openPage<BurnOcrPage>(kBurnButton);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame.text(gui::WizardFrame::kTitleLine), "Burn OCR file in DjVu");
    EXPECT_TRUE(frame.acceptsDrops());
    // Process stays disabled until both the DjVu and OCR fields hold text.
    EXPECT_FALSE(page->isEnabled(BurnOcrPage::kProcess));

    // A single dropped path goes to a field by its extension; the upper-case .DJV still counts as
    // a book.
    drive::Drop(frame, {"/books/Volume One.DJV"});
    EXPECT_EQ(page->text(BurnOcrPage::kDjvuFile), "/books/Volume One.DJV");
    EXPECT_FALSE(page->isEnabled(BurnOcrPage::kProcess));
    drive::Drop(frame, {"/ocr/volume.txt"});
    EXPECT_EQ(page->text(BurnOcrPage::kOcrFile), "/ocr/volume.txt");
    // Dropping the OCR file after the book is what enables Process.
    EXPECT_TRUE(page->isEnabled(BurnOcrPage::kProcess));
    drive::Drop(frame, {"/other/a.djvu", "/other/b.txt"}); // two paths: nothing
    EXPECT_EQ(page->text(BurnOcrPage::kDjvuFile), "/books/Volume One.DJV");
    EXPECT_EQ(page->text(BurnOcrPage::kOcrFile), "/ocr/volume.txt");
    screenshot("burn-ocr-page");

    // Clearing either field disables Process.
    page->setText(BurnOcrPage::kOcrFile, "");
    EXPECT_FALSE(page->isEnabled(BurnOcrPage::kProcess));
    drive::Type(*page, BurnOcrPage::kOcrFile, "x");
    EXPECT_TRUE(page->isEnabled(BurnOcrPage::kProcess));

    // Leaving writes the folders; the fields start empty next time.
    backToModePage();
    EXPECT_FALSE(frame.acceptsDrops());
    // The remembered folders are stored with their trailing slash, as the browse requests below
    // show.
    EXPECT_NE(settings().find("djvupath=/books/"), std::string::npos) << settings();
    EXPECT_NE(settings().find("ocrpath=/ocr/"), std::string::npos);
    // The page opens again with empty fields even though folders were remembered.
    page = openPage<BurnOcrPage>(kBurnButton);
    EXPECT_EQ(page->text(BurnOcrPage::kDjvuFile), "");

    // Browse starts in the remembered folder; the choice moves it.
    prompts.answerFiles({"/elsewhere/new.djvu"});
    drive::Click(*page, BurnOcrPage::kDjvuBrowse);
    ASSERT_EQ(prompts.fileRequests().size(), 1u);
    EXPECT_EQ(prompts.fileRequests()[0].initialFolder, "/books/");
    EXPECT_EQ(prompts.fileRequests()[0].title, "Select DJVU file");
    EXPECT_EQ(page->text(BurnOcrPage::kDjvuFile), "/elsewhere/new.djvu");
    // A choice moves the remembered folder at once, without leaving the page.
    EXPECT_EQ(gui::AppSettings().burn.djvuPath, "/elsewhere/");
    // An empty answer acts as a cancelled chooser; the request is still recorded, so the count
    // rises to 2.
    prompts.answerFiles({});
    drive::Click(*page, BurnOcrPage::kOcrBrowse);
    ASSERT_EQ(prompts.fileRequests().size(), 2u);
    EXPECT_EQ(prompts.fileRequests()[1].initialFolder, "/ocr/");
    EXPECT_EQ(prompts.fileRequests()[1].filters.at(0).pattern, "*.txt");
}

TEST_F(PageTest, BurnPageBurnsTheOcrFileIntoTheBook) {
    const std::string book = dir / "my book.djvu", ocr = dir / "ocr file.txt";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 2));
    testsupport::WriteFile(ocr, kScript);
    BurnOcrPage* page = openPage<BurnOcrPage>(kBurnButton);
    ASSERT_NE(page, nullptr);
    // The OCR file is dropped first, so filling the fields depends on each path's type, not on the
    // order of drops.
    drive::Drop(frame, {ocr});
    drive::Drop(frame, {book});
    drive::Click(*page, BurnOcrPage::kProcess);
    // A successful burn shows no message box and leaves the frame accepting drops.
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_TRUE(frame.acceptsDrops());
    // The burn is checked from outside with djvutxt on the page the script selected.
    const testsupport::CommandResult text = testsupport::RunCommand({"djvutxt", "--page=1", book});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("international tables"), std::string::npos) << text.out;
}

TEST_F(PageTest, BurnPageReportsAMissingOcrFileAndLeavesTheBook) {
    const std::string book = dir / "book.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 1));
    const std::string before = testsupport::ReadFile(book);
    BurnOcrPage* page = openPage<BurnOcrPage>(kBurnButton);
    ASSERT_NE(page, nullptr);
    page->setText(BurnOcrPage::kOcrFile, dir / "no such file.txt");
    page->setText(BurnOcrPage::kDjvuFile, book);
    // The failure is told in a box; the progress window waits for its Exit.
    modestest::When(
        [this] { return !prompts.messages().empty() && tools::CurrentProgressWindow() != nullptr; },
        [] { drive::Click(*tools::CurrentProgressWindow(), tools::DjvusedProgressWindow::kCancel); }, 20);
    drive::Click(*page, BurnOcrPage::kProcess);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "Error");
    // A failed burn must leave the book byte-for-byte unchanged.
    EXPECT_EQ(testsupport::ReadFile(book), before);
}

} // namespace
