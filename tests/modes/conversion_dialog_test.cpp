// The "Processing..." dialog over real projects: its two passes, the error
// list, Stop, and the outcome (result and return value) of every way it ends.
#include "gui/language_pack.h"
#include "gui/platform/host_widgets.h"
#include "ids/controls.h"
#include "modes/conversion_dialog.h"
#include "tests/modes/conversion_fixture.h"
#include "tests/modes/modal_steps.h"
#include "tests/support/frf_builder.h"
#include "tests/support/platform/screenshot.h"
#include "tests/support/run_command.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using modestest::ModalControl;
using modestest::When;

// Control ids of the conversion progress dialog, looked up in whichever modal widget is active.
constexpr int kStatus = ids::conversion_progress::kStatus, kProgress = ids::conversion_progress::kProgress,
              kErrorList = ids::conversion_progress::kErrors, kStop = ids::conversion_progress::kStop,
              kExit = ids::conversion_progress::kExit;

// False also when the dialog or the control is not open, so conditions can poll before the dialog
// appears.
bool Enabled(int id) {
    QWidget* w = ModalControl(id);
    return w != nullptr && w->isEnabled();
}
void ClickModal(int id) {
    QTest::mouseClick(ModalControl(id), Qt::LeftButton);
}
QListWidget* ErrorList() {
    return qobject_cast<QListWidget*>(ModalControl(kErrorList));
}
// Maps the active modal Qt widget back to its ConversionDialog through the platform host; null
// when no conversion dialog is active.
modes::ConversionDialog* RunningDialog() {
    return dynamic_cast<modes::ConversionDialog*>(platform::DialogOfHost(QApplication::activeModalWidget()));
}
// Empty when the status control is absent, so polling conditions simply stay false.
std::string StatusText() {
    QWidget* w = ModalControl(kStatus);
    return w ? w->property("text").toString().toStdString() : std::string();
}

// -1 in both fields means the dialog never ran, which is what run returns when CheckJob refuses
// the job.
struct Outcome {
    int returned = -1;
    int result = -1;
};

class ConversionDialogTest : public ConversionTest {
  protected:
    // Builds the job as a page does and runs the dialog.
    Outcome run(const std::string& project, const std::string& output, int testBefore, int testOnly,
                int first = 0, int last = 0) {
        // Stays {-1, -1} if CheckJob fails below.
        Outcome o;
        // The int flags from the callers become the request's test-before and test-only booleans.
        modes::ConversionRequest request{"book.djvu", engine::ProjectJob(project), testBefore != 0,
                                         testOnly != 0};
        request.job.firstPage = 1;
        request.job.outputPath = output;
        request.job.firstPosition = first;
        request.job.lastPosition = last;
        if (!modes::CheckJob(request.job)) return o;
        const modes::ConversionOutcome outcome = modes::RunConversionDialog(nullptr, request);
        // An interrupted dialog maps to 1, a completed one to 0.
        o.returned = outcome.interrupted ? 1 : 0;
        o.result = outcome.result;
        return o;
    }
};

TEST_F(ConversionDialogTest, BrokenWorkFileKeepsTheDialogOpenWithTheErrorListed) {
    const std::string project = makeProject("project", 3, {"page0002a.frf"});
    std::vector<std::string> shown;
    bool wasStopEnabled = true;
    // The step runs while the dialog is modal, once Exit is enabled; it copies the list and checks
    // the status before clicking Exit.
    When([] { return Enabled(kExit); },
         [&] {
             for (int i = 0; i < ErrorList()->count(); ++i)
                 shown.push_back(ErrorList()->item(i)->text().toStdString());
             wasStopEnabled = Enabled(kStop);
             EXPECT_EQ(StatusText(), "Testing...");
             // Progress is still 0 because the failure was found in the test pass.
             EXPECT_EQ(qobject_cast<QProgressBar*>(ModalControl(kProgress))->value(), 0);
             Screenshot(QApplication::activeModalWidget(), "conversion-progress-test-errors");
             ClickModal(kExit);
         });
    const Outcome o = run(project, dir / "out.txt", 1, 0);
    // Leaving through Exit after listed errors counts as interrupted, with result 1.
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.result, 1);
    EXPECT_FALSE(wasStopEnabled);
    ASSERT_FALSE(shown.empty());
    // The broken file is named, and every message sits on one line.
    EXPECT_NE(shown[0].find("page0002a.frf"), std::string::npos) << shown[0];
    for (const std::string& line : shown) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(shown[0].front(), ' '); // the message's leading line feed
    // Nothing was converted: the conversion pass never ran.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

// Three damaged work files (a text block, a frame cut short, the header) and a sound one.
std::filesystem::path MakeDamagedProject(const std::filesystem::path& project) {
    std::filesystem::create_directories(project);
    using testsupport::BuildFrf, testsupport::SampleFrfPage;
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"page0001.frf", BuildFrf(SampleFrfPage(15)).PatchedAt("frame1.block1.begin", 0, 5)}, // a text block
        {"page0002.frf", BuildFrf(SampleFrfPage(27)).TruncatedAt("frame1.block1.boxes", 3)}, // cut in a frame
        {"page0003.frf", BuildFrf(SampleFrfPage(10)).PatchedAt("header.data2", 20, 0xFF)},   // the header
        {"page0004.frf", BuildFrf(SampleFrfPage(6)).bytes},
    };
    for (const auto& f : files) testsupport::WriteFile((project / f.name).string(), f.bytes);
    return project;
}

// The same damaged work files in both programs: quillet's messages and the
// dialog's list say the same, offsets included (the byte dump around a failed
// text block reads without moving the stream).
TEST_F(ConversionDialogTest, ConsoleAndDesktopReportTheSameOffsets) {
    const std::filesystem::path project = MakeDamagedProject(dir.Path() / "damaged");

    // quillet names each failed file first when asked to be quiet, as the desktop program is.
    const testsupport::CommandResult console =
        testsupport::RunCommand({QUILLET_PATH, "-q", "-p", "1", project.string() + "/*.frf"});
    // Exit code 2 is what quillet gives when files fail.
    EXPECT_EQ(console.exitCode, 2);

    std::string listed;
    When([] { return Enabled(kExit); },
         [&] {
             for (int i = 0; i < ErrorList()->count(); ++i)
                 listed += ErrorList()->item(i)->text().toStdString();
             ClickModal(kExit);
         });
    const Outcome o = run(project.string(), dir / "out.txt", 1, 1);
    EXPECT_EQ(o.result, 1);

    std::string told = console.err;
    // The dialog's list items each start with the space left from their leading line feed, so
    // concatenating them equals the console text with line feeds turned into spaces.
    std::replace(told.begin(), told.end(), '\n', ' ');
    EXPECT_EQ(listed, told);
    // A failed text block is told twice (the block, then its frame), the header once.
    std::size_t offsets = 0;
    // Counts each " offset=" in the list; the three damaged files must give 5 in all.
    for (std::size_t at = 0; (at = listed.find(" offset=", at)) != std::string::npos; ++at) ++offsets;
    EXPECT_EQ(offsets, 5u) << listed;
}

// In Russian the list tells the converter's messages in Russian; names and
// offsets stay as they are.
TEST_F(ConversionDialogTest, InRussianTheListTellsTheConvertersMessagesInRussian) {
    const std::filesystem::path project = MakeDamagedProject(dir.Path() / "damaged");
    // LoadPack returns 1 on success here; the pack stays loaded for the run below.
    const gui::LanguageFile russian{std::string(LINTAVA_SOURCE_DIR) + "/resources/Language/Russian.ini",
                                    "Русский"};
    ASSERT_EQ(gui::Lang().LoadPack(&russian), 1);
    std::string listed;
    When([] { return Enabled(kExit); },
         [&] {
             for (int i = 0; i < ErrorList()->count(); ++i)
                 listed += ErrorList()->item(i)->text().toStdString();
             ClickModal(kExit);
         });
    run(project.string(), dir / "out.txt", 1, 1);
    for (const char* russianText : {"** Файл \"", "Неверный формат FRF", "Текстовый блок:"})
        EXPECT_NE(listed.find(russianText), std::string::npos) << russianText << " in: " << listed;
    // No English word may remain anywhere in the list, so a message left untranslated would fail
    // here.
    for (const char* english : {"File", "Invalid", "Unexpected", "Frame"})
        EXPECT_EQ(listed.find(english), std::string::npos) << english << " in: " << listed;
    // The file name and its closing quote survive translation unchanged.
    EXPECT_NE(listed.find("page0002.frf\""), std::string::npos) << listed;
    EXPECT_NE(listed.find(" offset="), std::string::npos) << listed;
}

// Each way the dialog can end, with what the caller gets back.
TEST_F(ConversionDialogTest, OutcomeOfEveryEnding) {
    const std::string clean = makeProject("clean", 4);
    const std::string broken = makeProject("broken", 2, {"page0000.frf"});
    const std::string empty = makeProject("empty", 0);
    struct Case {
        const char* what;
        std::string project, output;
        int testBefore, testOnly;
        Outcome expected;
        bool scriptWritten;
        bool userExits;
    };
    // The outcomes differ in kind: writing into a missing folder fails in the conversion pass with
    // {1, 1}, while an empty project returns 0 but result 1 and shows a message box instead of a
    // list line.
    const Case cases[] = {
        {"test and conversion succeed", clean, dir / "a.txt", 1, 0, {0, 0}, true, false},
        {"conversion without a test", clean, dir / "b.txt", 0, 0, {0, 0}, true, false},
        {"conversion pass fails", clean, dir / "missing-folder/c.txt", 1, 0, {1, 1}, false, false},
        {"test only, clean", clean, dir / "d.txt", 1, 1, {0, 0}, false, false},
        {"test lists errors, user exits", broken, dir / "e.txt", 1, 0, {1, 1}, false, true},
        {"test only lists errors, user exits", broken, dir / "f.txt", 1, 1, {1, 1}, false, true},
        {"test fails without listing anything", empty, dir / "g.txt", 1, 0, {0, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the cases that list errors wait for the user; the others must close by themselves,
        // checked by the null modal widget below.
        if (c.userExits) When([] { return Enabled(kExit); }, [] { ClickModal(kExit); });
        const Outcome o = run(c.project, c.output, c.testBefore, c.testOnly);
        EXPECT_EQ(o.returned, c.expected.returned);
        EXPECT_EQ(o.result, c.expected.result);
        EXPECT_EQ(std::filesystem::exists(c.output), c.scriptWritten);
        if (c.scriptWritten) {
            EXPECT_NE(testsupport::ReadFile(c.output).find("save"), std::string::npos);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The failures that are no list lines were told in message boxes.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text, "**** file not created ***");
    EXPECT_EQ(prompts.messages()[0].caption, "Error");
    EXPECT_NE(prompts.messages()[1].text.find("No files specified"), std::string::npos);
}

TEST_F(ConversionDialogTest, StopDuringTheConversionPassEndsAtTheNextFile) {
    const std::string project = makeProject("long", 40);
    int positionAtStop = -1;
    // Waits for the conversion pass, past at least two files, so Stop has files before and after
    // it.
    When(
        [] {
            return StatusText() == "Extracting OCR info..." &&
                   qobject_cast<QProgressBar*>(ModalControl(kProgress))->value() >= 2;
        },
        [&] {
            positionAtStop = qobject_cast<QProgressBar*>(ModalControl(kProgress))->value();
            ClickModal(kStop);
            // Stop disables itself at once and enables Exit, as the step checks right after the
            // click.
            EXPECT_FALSE(Enabled(kStop));
            EXPECT_TRUE(Enabled(kExit));
        });
    const Outcome o = run(project, dir / "out.txt", 1, 0);
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.result, 1);
    ASSERT_GE(positionAtStop, 2);
    // The script holds the pages converted before Stop, and no more.
    const std::string script = testsupport::ReadFile(dir / "out.txt");
    std::size_t pages = 0;
    for (std::size_t at = script.find("\nselect "); at != std::string::npos;
         at = script.find("\nselect ", at + 1))
        ++pages;
    // The first select may open the script with no line feed before it, so it is counted
    // separately.
    if (script.rfind("select ", 0) == 0) ++pages;
    // The pages before the position shown at Stop must all be written, for example at least 2 when
    // Stop came at 3, but fewer than all 40.
    EXPECT_GE(pages, static_cast<std::size_t>(positionAtStop - 1));
    EXPECT_LT(pages, 40u);
}

TEST_F(ConversionDialogTest, StopDuringTheTestPassKeepsTheListedLinesAsResult) {
    const std::string project = makeProject("stop-test", 30, {"page0000.frf"});
    int listed = -1;
    // The first step stops on the first listed line; the second waits until the stopped state has
    // settled in the test pass before reading the count.
    When([] { return ErrorList() != nullptr && ErrorList()->count() > 0; }, [] { ClickModal(kStop); });
    When(
        [] {
            return Enabled(kExit) && !Enabled(kStop) && StatusText() == "Testing..." &&
                   qobject_cast<QProgressBar*>(ModalControl(kProgress))->value() == 0;
        },
        [&] {
            listed = ErrorList()->count();
            ClickModal(kExit);
        });
    const Outcome o = run(project, dir / "out.txt", 1, 0);
    EXPECT_EQ(o.returned, 1);
    ASSERT_GT(listed, 1);
    // Stopped in the test pass, the result is the number of lines listed, not 1.
    EXPECT_EQ(o.result, listed);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

TEST_F(ConversionDialogTest, ErrorListExtentFollowsTheWidestLineSeenSoFar) {
    const std::string project = makeProject("extent", 1);
    std::vector<int> extents;
    std::vector<int> widths;
    When([] { return ModalControl(kErrorList) != nullptr; },
         [&] {
             QWidget* list = ModalControl(kErrorList);
             const QFontMetrics metrics(list->font());
             // Writable arrays, because addErrorLine rewrites the line in place; the check after
             // it requires its line feeds to be gone.
             char longLine[] =
                 "\nA message far longer than the list is wide, so that it needs a scroll bar\n to be read";
             char shortLine[] = "\nshort";
             modes::ConversionDialog* dialog = RunningDialog();
             ASSERT_NE(dialog, nullptr);
             dialog->addErrorLine(longLine);
             extents.push_back(list->property("horizontalExtent").toInt());
             dialog->addErrorLine(shortLine);
             extents.push_back(list->property("horizontalExtent").toInt());
             // Measured after addErrorLine has turned the long line into a single line, so this is
             // the width of the line shown.
             widths.push_back(metrics.horizontalAdvance(QString::fromUtf8(longLine)));
             EXPECT_EQ(std::string(longLine).find('\n'), std::string::npos);
         });
    When([] { return Enabled(kExit); }, [] { ClickModal(kExit); });
    // The injected lines keep the dialog open until Exit, as real errors would, so even a clean
    // test-only run ends with {1, 1}.
    const Outcome o = run(project, dir / "out.txt", 1, 1);
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.result, 1);
    ASSERT_EQ(extents.size(), 2u);
    // The extent grows beyond the widest line, and the short line added next leaves it where it
    // was.
    EXPECT_GT(extents[0], widths[0]);
    EXPECT_EQ(extents[1], extents[0]);
}

} // namespace
