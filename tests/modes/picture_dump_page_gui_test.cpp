// The picture dump page inside the wizard frame: the dump of a real project with
// pictures, with no script left behind, and the page's checks with their fixed texts.
#include "ids/controls.h"
#include "modes/picture_dump_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/run_command.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using modes::PictureDumpPage;
namespace drive = platform::testing;

// The mode page's button that openPage clicks to reach the picture dump page.
constexpr int kDumpButton = ids::mode_page::kDumpButton;

// Points the temporary folder at a folder of the test while it lives.
class TempFolderOverride {
  public:
    // Remembers whether TMPDIR was set and its old value before replacing it; the new value is
    // `folder` with a trailing slash, and the overwrite flag 1 replaces any value already there.
    explicit TempFolderOverride(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) saved_ = old, hadOne_ = true;
        setenv("TMPDIR", (folder + "/").c_str(), 1);
    }
    // Restores the environment as it was: the saved value if TMPDIR existed, otherwise TMPDIR is
    // unset so later tests do not inherit the test folder.
    ~TempFolderOverride() {
        if (hadOne_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

  private:
    // Only meaningful when hadOne_ is true.
    std::string saved_;
    bool hadOne_ = false;
};

// Reaches the picture dump page through the mode page, the way a user would.
class DumpPageTest : public PageTest {
  protected:
    // Returns null when the click did not land on a PictureDumpPage, and then leaves the fields
    // untouched, so callers assert on the pointer first.
    PictureDumpPage* open(const std::string& project, const std::string& output) {
        PictureDumpPage* page = openPage<PictureDumpPage>(kDumpButton);
        if (page != nullptr) {
            page->setText(PictureDumpPage::kProject, project);
            page->setText(PictureDumpPage::kOutput, output);
        }
        return page;
    }
};

// TMPDIR points at an empty scratch folder, so any temporary file the dump leaves there makes the
// emptiness check at the end fail.
TEST_F(DumpPageTest, DumpsThePicturesOfTheProjectAndLeavesNoScriptBehind) {
    const std::string scratch = dir / "tmp";
    std::filesystem::create_directories(scratch);
    TempFolderOverride tmp(scratch);
    const std::string project = makeProject("project", 4), output = dir / "pictures.txt";
    // The output already exists, so Process must ask before overwriting, and afterwards none of
    // this text may remain.
    testsupport::WriteFile(output, "old contents that must go\n");
    PictureDumpPage* page = open(project, output);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame.text(gui::WizardFrame::kNext), "&Next>");
    EXPECT_FALSE(frame.acceptsDrops());
    screenshot("picture-dump-page");

    // The answer is set before the click because the question is asked during the click.
    prompts.answerMessage(platform::IdYes); // overwrite
    drive::Click(*page, PictureDumpPage::kProcess);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Output file already exist. Overwrite?");
    EXPECT_EQ(prompts.messages()[0].caption, "Lintava");

    const std::string dump = testsupport::ReadFile(output);
    EXPECT_EQ(dump.find("old contents"), std::string::npos);
    EXPECT_NE(dump.find("Picture Frame v.15: items = 2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n    100 500 1140 1100"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));

    // The same lines as the console's dump of the same files.
    const testsupport::CommandResult console =
        testsupport::RunCommand({QUILLET_PATH, "-picf", dir / "console.txt", "-p", "1", project + "/*.frf"});
    // The console run with -p 1 on the same files must succeed, and its file is the reference that
    // the page's dump must equal byte for byte.
    ASSERT_EQ(console.exitCode, 0) << console.err;
    EXPECT_EQ(dump, testsupport::ReadFile(dir / "console.txt"));
}

// Each check stops Process or Test project with a message, and no output file is ever created.
TEST_F(DumpPageTest, ChecksStopBeforeAnythingIsWritten) {
    const std::string empty = makeProject("empty", 0), output = dir / "pictures.txt";
    PictureDumpPage* page = open("", output);
    ASSERT_NE(page, nullptr);
    // With an empty project field both buttons are disabled; any text enables them, here a folder
    // that exists but holds no work files.
    EXPECT_FALSE(page->isEnabled(PictureDumpPage::kProcess));
    EXPECT_FALSE(page->isEnabled(PictureDumpPage::kTestProject));
    page->setText(PictureDumpPage::kProject, empty);
    EXPECT_TRUE(page->isEnabled(PictureDumpPage::kProcess));
    EXPECT_TRUE(page->isEnabled(PictureDumpPage::kTestProject));

    // Test project names a folder without work files.
    drive::Click(*page, PictureDumpPage::kTestProject);
    // A missing project folder stops Process.
    page->setText(PictureDumpPage::kProject, dir / "no such project");
    // One message comes from Test project and one from Process, in that order, and both use the
    // error caption.
    drive::Click(*page, PictureDumpPage::kProcess);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text, "No FineReader work files in specified directory");
    EXPECT_EQ(prompts.messages()[1].text, "FineReader project not exist");
    for (const auto& m : prompts.messages()) EXPECT_EQ(m.caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(output));

    // An existing output answered No: nothing runs, the file stays.
    testsupport::WriteFile(output, "keep");
    // This project is valid, so the only thing that stops the run is the No answer to the
    // overwrite question.
    page->setText(PictureDumpPage::kProject, makeProject("good", 2));
    prompts.answerMessage(platform::IdNo);
    drive::Click(*page, PictureDumpPage::kProcess);
    EXPECT_EQ(testsupport::ReadFile(output), "keep");

    // The fields are saved when the page closes.
    backToModePage();
    // Leaving the page writes its fields to the settings, where the output path appears as
    // outputfile= followed by the path.
    EXPECT_NE(settings().find("outputfile=" + output), std::string::npos) << settings();
}

TEST_F(DumpPageTest, TestProjectRunsATestOnlyPass) {
    const std::string project = makeProject("project", 2, {"page0003.frf"});
    PictureDumpPage* page = open(project, dir / "pictures.txt");
    ASSERT_NE(page, nullptr);
    std::string fileLine;
    // The test pass shows a modal progress window. Once its control 2 is enabled, the handler
    // reads the file line and clicks control 2 to close the window.
    modestest::When([] { return modestest::ModalControl(2) && modestest::ModalControl(2)->isEnabled(); },
                    [&] {
                        fileLine = modestest::ModalControl(ids::conversion_progress::kFileLine)
                                       ->property("text")
                                       .toString()
                                       .toStdString();
                        QTest::mouseClick(modestest::ModalControl(2), Qt::LeftButton);
                    });
    // The handler is registered before this click because the click blocks until the modal window
    // closes.
    drive::Click(*page, PictureDumpPage::kTestProject);
    // In a test-only pass the file line shows the project placeholder rather than a file name, and
    // no output file is written.
    EXPECT_EQ(fileLine, "<<FineReader project>>");
    EXPECT_FALSE(std::filesystem::exists(dir / "pictures.txt"));
}

} // namespace
