// The manual mode page inside the wizard frame: its enabling rules, drops,
// checks in order with the focus on the field named, the page interval and how
// it moves on, and a real conversion burned into a real book.
#include "gui/tools/configure_zip.h"
#include "ids/controls.h"
#include "modes/batch_mode_page.h"
#include "modes/manual_mode_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/test_books.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using modes::ManualModePage;
namespace drive = platform::testing;
using P = ManualModePage;

// Id of the mode page button that opens the manual page; the archiver test also uses it to open
// that page through the generic wizard page type.
constexpr int kManualButton = ids::mode_page::kManualModeButton;

// The page keeps its field values in shared state that outlives the page: the interval still reads
// 25 after a later reopening. The fixture resets that state on construction and on destruction, so
// each test starts from the defaults and leaves nothing behind for the next one.
class ManualPageTest : public PageTest {
  protected:
    ManualPageTest() { modes::ManualPageFields() = modes::ManualFields{}; }
    ~ManualPageTest() override { modes::ManualPageFields() = modes::ManualFields{}; }

    // Returns null when the page does not open, so callers assert on the result before using it.
    ManualModePage* open() { return openPage<ManualModePage>(kManualButton); }

    // The page set up for a run without burning, without HTML.
    ManualModePage* openFor(const std::string& project, const std::string& output) {
        ManualModePage* page = open();
        if (page == nullptr) return nullptr;
        page->setText(P::kProject, project);
        page->setText(P::kOutput, output);
        // Clicking toggles a box, so each box is clicked only when it is on; whatever the stored
        // state was, both boxes end up off.
        if (page->isChecked(P::kBurn)) drive::Click(*page, P::kBurn);
        if (page->isChecked(P::kHtml)) drive::Click(*page, P::kHtml);
        return page;
    }

    // The interval fields as a user sets them ("" leaves a field alone).
    void setInterval(ManualModePage& page, const std::string& from, int kind, const std::string& to,
                     const std::string& count, const std::string& start = "1") {
        // With "All Pages" on, the interval fields and radios are disabled, so it is cleared
        // first. A kind of 0 clicks no radio, which the page treats as "Pages".
        if (page.isChecked(P::kAllPages)) drive::Click(page, P::kAllPages);
        if (kind != 0) drive::Click(page, kind);
        if (!from.empty()) page.setText(P::kFromPage, from);
        if (!to.empty()) page.setText(P::kToPage, to);
        if (!count.empty()) page.setText(P::kPageCount, count);
        // The start page is always written, even the default "1", so a start page from an earlier
        // case cannot carry over.
        page.setText(P::kDjvuStartPage, start);
    }

    // What quillet writes for the work files at positions first..last of the project.
    std::string consoleScript(const std::string& project, int first, int last, int startPage) {
        // Lists the work files by the page%04d.frf names of the project's pages, numbered from 1:
        // first 5 and last 7 give page0005.frf, page0006.frf and page0007.frf. The list goes to
        // quillet through "@" with "-p" and the start page, and its standard output is the text
        // the page's run must match.
        const std::string list = dir / "list.txt";
        std::ofstream out(list);
        for (int i = first; i <= last; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/page%04d.frf", i);
            out << project << name << "\n";
        }
        out.close();
        return testsupport::RunCommand({QUILLET_PATH, "-p", std::to_string(startPage), "@" + list}).out;
    }

    // Compares the application's focus widget with the page's control, so it holds only while the
    // page's window has the focus.
    bool hasFocus(ManualModePage& page, int id) { return QApplication::focusWidget() == page.control(id); }
};

TEST_F(ManualPageTest, EnablingRulesFollowTheBoxes) {
    ManualModePage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame.text(gui::WizardFrame::kTitleLine), "Manual mode");
    EXPECT_EQ(frame.text(gui::WizardFrame::kNext), "&Finish");
    EXPECT_TRUE(frame.acceptsDrops());
    // First opening: "All Pages" on, neither radio, interval fields 1.
    EXPECT_TRUE(page->isChecked(P::kAllPages));
    EXPECT_FALSE(page->isChecked(P::kToRadio) || page->isChecked(P::kPagesRadio));
    for (int id : {P::kFromPage, P::kToPage, P::kPageCount, P::kToRadio, P::kPagesRadio})
        EXPECT_FALSE(page->isEnabled(id)) << id;
    EXPECT_TRUE(page->isEnabled(P::kDjvuStartPage));
    EXPECT_EQ(page->text(P::kFromPage), "1");

    drive::Click(*page, P::kAllPages);
    EXPECT_TRUE(page->isEnabled(P::kFromPage));
    EXPECT_FALSE(page->isEnabled(P::kToPage)); // neither radio: behaves as "Pages"
    EXPECT_TRUE(page->isEnabled(P::kPageCount));
    drive::Click(*page, P::kToRadio);
    EXPECT_TRUE(page->isEnabled(P::kToPage));
    EXPECT_FALSE(page->isEnabled(P::kPageCount));
    // The two radios exclude each other: choosing "Pages" clears "To" and swaps which field is
    // enabled.
    drive::Click(*page, P::kPagesRadio);
    EXPECT_FALSE(page->isChecked(P::kToRadio));
    EXPECT_FALSE(page->isEnabled(P::kToPage));
    EXPECT_TRUE(page->isEnabled(P::kPageCount));

    // Process needs both paths, and the book while "Burn DJVU file" is on.
    page->setText(P::kProject, "");
    page->setText(P::kOutput, "");
    page->setText(P::kDjvuFile, "");
    if (!page->isChecked(P::kBurn)) drive::Click(*page, P::kBurn);
    EXPECT_FALSE(page->isEnabled(P::kProcess));
    EXPECT_FALSE(page->isEnabled(P::kTestProject));
    drive::Type(*page, P::kProject, "p");
    EXPECT_TRUE(page->isEnabled(P::kTestProject));
    drive::Type(*page, P::kOutput, "o");
    EXPECT_FALSE(page->isEnabled(P::kProcess));
    EXPECT_TRUE(page->isEnabled(P::kDjvuFile));
    // Turning burning off lifts the need for a book, so Process is enabled, and the book field and
    // its browse button are disabled.
    drive::Click(*page, P::kBurn);
    EXPECT_TRUE(page->isEnabled(P::kProcess));
    EXPECT_FALSE(page->isEnabled(P::kDjvuFile));
    EXPECT_FALSE(page->isEnabled(P::kDjvuBrowse));

    // "Ignore error checking" and "Test before processing" exclude each other.
    if (!page->isChecked(P::kTestFirst)) drive::Click(*page, P::kTestFirst);
    drive::Click(*page, P::kIgnore);
    EXPECT_TRUE(page->isChecked(P::kIgnore));
    EXPECT_FALSE(page->isChecked(P::kTestFirst));
    drive::Click(*page, P::kTestFirst);
    EXPECT_FALSE(page->isChecked(P::kIgnore));
}

// Burning is turned off first, so the first book drop shows that books are taken only while
// burning; a folder is taken either way.
TEST_F(ManualPageTest, DropsFillTheProjectAndTheBook) {
    const std::string project = makeProject("project", 1);
    ManualModePage* page = open();
    ASSERT_NE(page, nullptr);
    if (page->isChecked(P::kBurn)) drive::Click(*page, P::kBurn);
    drive::Drop(frame, {"/books/a.DJVU"}); // not burning: ignored
    EXPECT_EQ(page->text(P::kDjvuFile), "");
    drive::Drop(frame, {project});
    EXPECT_EQ(page->text(P::kProject), project);
    drive::Click(*page, P::kBurn);
    drive::Drop(frame, {"/books/a.DJVU"});
    EXPECT_EQ(page->text(P::kDjvuFile), "/books/a.DJVU");
    drive::Drop(frame, {"/books/b.djv", "/books/c.djv"}); // two paths: nothing
    drive::Drop(frame, {"/books/notes.txt"});             // neither a folder nor a book
    EXPECT_EQ(page->text(P::kDjvuFile), "/books/a.DJVU");
    EXPECT_EQ(page->text(P::kProject), project);
    // Drops belong to this page: once the frame is back on the mode page it refuses them.
    backToModePage();
    EXPECT_FALSE(frame.acceptsDrops());
}

// Each check in its order: its message and the field that gets the focus.
TEST_F(ManualPageTest, ChecksNameTheFieldAtFault) {
    const std::string project = makeProject("project", 2), empty = makeProject("empty", 0);
    struct Case {
        const char* what;
        std::function<void(ManualModePage&)> set;
        const char* text;
        const char* caption;
        int focus;
    };
    const std::string book = dir / "missing.djvu";
    // Each case starts from a page with a valid project and output, burning and HTML off
    // (openFor), and breaks one thing. Only one message is shown per run. In the second case From,
    // To and the start page all fail, and the focus lands on the start page, the last of them.
    const Case cases[] = {
        {"from 0", [&](ManualModePage& p) { setInterval(p, "0", P::kPagesRadio, "", "3"); },
         "Invalid value: must be int interval 1...9999", "Error", P::kFromPage},
        {"the last failing interval field",
         [&](ManualModePage& p) { setInterval(p, "0", P::kToRadio, "10000", "", "x"); },
         "Invalid value: must be int interval 1...9999", "Error", P::kDjvuStartPage},
        {"an empty number of pages", [&](ManualModePage& p) { setInterval(p, "2", 0, "", " "); },
         "Invalid value: must be int interval 1...9999", "Error", P::kPageCount},
        {"\"To\" 4 from 9", [&](ManualModePage& p) { setInterval(p, "9", P::kToRadio, "4", ""); },
         "The last page number should be at least equal to the first page number!", "Warning", P::kToPage},
        {"the last empty path",
         [&](ManualModePage& p) {
             p.setText(P::kProject, "");
             p.setText(P::kOutput, "");
         },
         "Path/File name not selected", "Error", P::kOutput},
        {"an empty book while burning",
         [&](ManualModePage& p) {
             // openFor left burning off, so this click turns it on and makes the book field
             // required.
             drive::Click(p, P::kBurn);
             p.setText(P::kDjvuFile, "");
         },
         "Path/File name not selected", "Error", P::kDjvuFile},
        {"a folder that is no project", [&](ManualModePage& p) { p.setText(P::kProject, dir / "none"); },
         "No FineReader work files in specified directory", "Error", P::kProject},
        {"a missing book",
         [&](ManualModePage& p) {
             drive::Click(p, P::kBurn);
             p.setText(P::kDjvuFile, book);
         },
         "DJVU file not exist", "Error", P::kDjvuFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualModePage* page = openFor(project, dir / "out.txt");
        ASSERT_NE(page, nullptr);
        c.set(*page);
        // Cleared right before the command, so only messages raised by this run are counted.
        prompts.clear();
        page->sendCommand(P::kProcess);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, c.text);
        EXPECT_EQ(prompts.messages()[0].caption, c.caption);
        EXPECT_TRUE(hasFocus(*page, c.focus));
        // A failed check writes no output file.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
        backToModePage();
        // The interval survives leaving the page, so the fields are reset before the next case
        // opens it.
        modes::ManualPageFields() = modes::ManualFields{};
    }
    (void)empty;
}

// The interval the driver gets, and where it stands after a good run.
TEST_F(ManualPageTest, IntervalCasesAndTheIntervalMovingOn) {
    const std::string project = makeProject("project", 24);
    struct Case {
        const char* what;
        std::string from;
        int kind;
        std::string to, count, start;
        int first, last, startPage;
        const char* fromAfter;
    };
    // Worked example for "5 plus 3 pages": From 5 with a count of 3 gives pages 5 to 7 at start
    // page 7, and afterwards From and To both read 8, one past the last page. In "neither radio",
    // 22 plus 3 pages ends at 24, the project's last page, and both fields then read 25.
    const Case cases[] = {
        {"11 to 20", "11", P::kToRadio, "20", "", "1", 11, 20, 1, "21"},
        {"5 plus 3 pages", "5", P::kPagesRadio, "", "3", "7", 5, 7, 7, "8"},
        {"neither radio: pages", "22", 0, "", "3", "2", 22, 24, 2, "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modes::ManualPageFields() = modes::ManualFields{};
        // The output name contains From, so each case writes a fresh file and no overwrite
        // question is raised.
        const std::string output = dir / (std::string("out-") + c.from + ".txt");
        ManualModePage* page = openFor(project, output);
        ASSERT_NE(page, nullptr);
        setInterval(*page, c.from, c.kind, c.to, c.count, c.start);
        prompts.clear();
        drive::Click(*page, P::kProcess);
        // The streamed text is evaluated only when the expectation fails, that is when a message
        // exists, so at(0) reads the first message.
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
        EXPECT_EQ(testsupport::ReadFile(output), consoleScript(project, c.first, c.last, c.startPage));
        // After a good run, From and To both move to one past the last page run.
        EXPECT_EQ(page->text(P::kFromPage), c.fromAfter);
        EXPECT_EQ(page->text(P::kToPage), c.fromAfter);
        backToModePage();
    }
    // The interval survives leaving the page; "All Pages" runs the whole project
    // and sets both back to 1.
    ManualModePage* page = open();
    // The last case left From at 25 and the start page at 2, and both are still there after
    // leaving and reopening the page.
    EXPECT_EQ(page->text(P::kFromPage), "25");
    EXPECT_EQ(page->text(P::kDjvuStartPage), "2");
    drive::Click(*page, P::kAllPages);
    page->setText(P::kOutput, dir / "all.txt");
    // From 0 would fail its check, but with "All Pages" on the interval fields are not checked.
    page->setText(P::kFromPage, "0"); // not checked with "All Pages"
    drive::Click(*page, P::kProcess);
    EXPECT_TRUE(prompts.messages().empty());
    // The whole project, pages 1 to 24, keeps the start page 2 from the last case.
    EXPECT_EQ(testsupport::ReadFile(dir / "all.txt"), consoleScript(project, 1, 24, 2));
    EXPECT_EQ(page->text(P::kFromPage), "1");
    EXPECT_EQ(page->text(P::kToPage), "1");
}

TEST_F(ManualPageTest, AnExistingOutputAnsweredNoRunsNothing) {
    const std::string project = makeProject("project", 3), output = dir / "out.txt";
    testsupport::WriteFile(output, "keep me");
    ManualModePage* page = openFor(project, output);
    ASSERT_NE(page, nullptr);
    setInterval(*page, "2", P::kToRadio, "3", "");
    // The prepared answer goes to the next message box, so the overwrite question is answered No
    // without a user.
    prompts.answerMessage(platform::IdNo);
    drive::Click(*page, P::kProcess);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Output file already exist. Overwrite?");
    EXPECT_EQ(prompts.messages()[0].caption, "Lintava");
    // Answering No leaves the old file as it was and keeps the interval where it stood.
    EXPECT_EQ(testsupport::ReadFile(output), "keep me");
    EXPECT_EQ(page->text(P::kFromPage), "2");
}

TEST_F(ManualPageTest, ErrorsInTheTestLeaveTheIntervalAndSaySo) {
    const std::string project = makeProject("project", 3, {"page0002a.frf"}), output = dir / "out.txt";
    ManualModePage* page = openFor(project, output);
    ASSERT_NE(page, nullptr);
    // "To" 4 asks for one page more than the three-page project holds.
    setInterval(*page, "1", P::kToRadio, "4", "");
    // The run shows a modal window whose own loop blocks this test, so a timer step waits until
    // the modal control with id 2 exists and is enabled, then clicks it.
    modestest::When([] { return modestest::ModalControl(2) && modestest::ModalControl(2)->isEnabled(); },
                    [] { QTest::mouseClick(modestest::ModalControl(2), Qt::LeftButton); });
    drive::Click(*page, P::kProcess);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Errors found when processing!");
    EXPECT_EQ(prompts.messages()[0].caption, "Warning");
    EXPECT_FALSE(std::filesystem::exists(output));
    // After errors no output is written, the interval stays 1 to 4, and the page stays open and
    // still accepts drops.
    EXPECT_EQ(page->text(P::kFromPage), "1");
    EXPECT_EQ(page->text(P::kToPage), "4");
    EXPECT_TRUE(frame.acceptsDrops());
}

TEST_F(ManualPageTest, ConvertsTheSampleProjectAndBurnsItIntoTheBook) {
    const std::string project = std::string(LINTAVA_SOURCE_DIR) + "/samples/project";
    const std::string book = dir / "book copy.djvu", output = dir / "book.txt";
    // The sample book is copied first, so burning changes only the copy, whose name also holds a
    // blank.
    std::filesystem::copy_file(std::string(LINTAVA_SOURCE_DIR) + "/samples/book.djvu", book);
    ManualModePage* page = open();
    ASSERT_NE(page, nullptr);
    // Each answer is prepared before its browse button is clicked, since the button opens the
    // dialog that takes it.
    prompts.answerFolder(project);
    drive::Click(*page, P::kProjectBrowse);
    prompts.answerFiles({output});
    drive::Click(*page, P::kOutputBrowse);
    if (!page->isChecked(P::kBurn)) drive::Click(*page, P::kBurn);
    prompts.answerFiles({book});
    drive::Click(*page, P::kDjvuBrowse);
    // The folder request for the project is not a file request, so only the output and book
    // requests are counted.
    ASSERT_EQ(prompts.fileRequests().size(), 2u);
    EXPECT_EQ(prompts.fileRequests()[0].title, "Name for output OCR TXT file");
    EXPECT_EQ(prompts.fileRequests()[0].defaultExtension, "txt");
    EXPECT_EQ(prompts.fileRequests()[1].title, "Select DJVU file");
    EXPECT_EQ(page->text(P::kProject), project);
    screenshot("manual-mode-page");

    drive::Click(*page, P::kProcess);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
    EXPECT_TRUE(std::filesystem::exists(dir / "book.html")); // "Create HTML file" is on by default
    // djvutxt reads back the text layer now burned into the book copy; words from the sample
    // project must be in it.
    const testsupport::CommandResult text = testsupport::RunCommand({"djvutxt", book});
    EXPECT_EQ(text.exitCode, 0);
    for (const char* word : {"Digitising", "recognition", "converter"})
        EXPECT_NE(text.out.find(word), std::string::npos) << word << "\n" << text.out;

    // Leaving writes the page's settings; direct UTF-8 goes back as off.
    backToModePage();
    // Settings are written on leaving the page, so they are read only after going back to the mode
    // page.
    const std::string ini = settings();
    EXPECT_NE(ini.find("Workpath=" + project), std::string::npos) << ini;
    EXPECT_NE(ini.find("directUTF8=0"), std::string::npos);
}

// The archiver controls of the manual page work as those of the batch page: with
// no usable archiver "Compress HTML" is off and disabled; "Configure ZIP" sets
// one up and enables it; and a manual run then packs its HTML page.
TEST_F(ManualPageTest, ArchiverControlsWorkAsOnTheBatchPage) {
    const std::string archiver = std::string(LINTAVA_PROGRAM_DIR) + "/lintava-zip";
    // The step waiting for the Configure ZIP dialog is set up before the click that opens it; it
    // fills in the archiver path and presses OK from inside the dialog's loop.
    const auto configure = [&archiver](gui::WizardPage& page, int button) {
        modestest::When([] { return modestest::ModalControl(tools::ConfigureZipDialog::kPath) != nullptr; },
                        [&archiver] {
                            qobject_cast<QLineEdit*>(
                                modestest::ModalControl(tools::ConfigureZipDialog::kPath))
                                ->setText(QString::fromStdString(archiver));
                            qobject_cast<QAbstractButton*>(modestest::ModalControl(platform::IdOk))->click();
                        });
        drive::Click(page, button);
    };
    struct Case {
        const char* name;
        int modeButton, zipBox, configureButton;
    };
    for (const Case& c : {Case{"manual", kManualButton, P::kZipHtml, P::kConfigureZip},
                          Case{"batch", ids::mode_page::kBatchModeButton, modes::BatchModePage::kZipHtml,
                               modes::BatchModePage::kConfigureZip}}) {
        SCOPED_TRACE(c.name);
        // Common settings are cleared so no archiver is configured. The settings turn "Compress
        // HTML" on for both pages, yet each page must still show the box off and disabled.
        gui::AppSettings().common = {};
        writeSettings("[manual]\nboolZipHtml=1\nboolGenHtml=1\n[batch]\nboolZipHtml=1\n");
        modes::ManualPageFields() = modes::ManualFields{};
        auto* page = openPage<gui::WizardPage>(c.modeButton);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isEnabled(c.zipBox));
        EXPECT_FALSE(page->isChecked(c.zipBox));
        configure(*page, c.configureButton);
        EXPECT_TRUE(page->isEnabled(c.zipBox));
        // The configured archiver goes into the common settings that both pages share.
        EXPECT_EQ(gui::AppSettings().common.archiverPath, archiver);
        backToModePage();
    }
    gui::RegisterWizardPage(1, nullptr);

    const std::string project = makeProject("project", 2), output = dir / "book.txt";
    ManualModePage* page = openFor(project, output);
    ASSERT_NE(page, nullptr);
    // Compressing works on the HTML page, so both boxes are turned on for the run.
    if (!page->isChecked(P::kHtml)) drive::Click(*page, P::kHtml);
    if (!page->isChecked(P::kZipHtml)) drive::Click(*page, P::kZipHtml);
    drive::Click(*page, P::kProcess);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
    EXPECT_TRUE(std::filesystem::exists(dir / "book.html"));
    // A ZIP file starts with the bytes "PK", so the archive really was written by the archiver.
    EXPECT_EQ(testsupport::ReadFile(dir / "book.zip").substr(0, 2), "PK");
}

} // namespace

// A folder of Tesseract's hOCR pages, or of its ALTO pages, is a project as a
// folder of work files is: each page's text is burned on its own page.
TEST_F(ManualPageTest, BurnsAProjectOfHocrOrAltoPages) {
    const std::string tesseract = std::string(LINTAVA_SOURCE_DIR) + "/tests/console/tesseract";
    // Copies the two Tesseract pages of one kind, hOCR or ALTO, into a project folder of their
    // own, and gives each round its own copy of the sample book.
    for (const std::string ending : {"hocr", "xml"}) {
        SCOPED_TRACE(ending);
        const std::string project = dir / ending, book = dir / (ending + ".djvu");
        std::filesystem::create_directories(project);
        for (const char* name : {"page-1.", "page-2."})
            std::filesystem::copy_file(tesseract + "/" + name + ending, project + "/" + name + ending);
        std::filesystem::copy_file(std::string(LINTAVA_SOURCE_DIR) + "/samples/book.djvu", book);
        ManualModePage* page = openFor(project, dir / (ending + ".txt"));
        ASSERT_NE(page, nullptr);
        // openFor left burning off, so this click turns it on before the book is named.
        drive::Click(*page, P::kBurn);
        page->setText(P::kDjvuFile, book);
        drive::Click(*page, P::kProcess);
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
        const std::string first = testsupport::RunCommand({"djvutxt", "--page=1", book}).out,
                          second = testsupport::RunCommand({"djvutxt", "--page=2", book}).out;
        // Each page's text goes to its own page of the book: the English words only on page 1, the
        // Russian only on page 2, and no text on page 3.
        EXPECT_NE(first.find("Digitising"), std::string::npos) << first;
        EXPECT_EQ(first.find("Оцифровка"), std::string::npos);
        EXPECT_NE(second.find("Оцифровка"), std::string::npos) << second;
        EXPECT_EQ(second.find("Digitising"), std::string::npos);
        EXPECT_EQ(testsupport::RunCommand({"djvutxt", "--page=3", book}).out, "");
        backToModePage();
    }
}
