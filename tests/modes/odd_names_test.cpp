// Every workflow that takes a book or a project, on a book and a project whose
// name holds quotes, blanks, shell characters and non-ASCII letters, given by a
// relative path and by an absolute one. Probes beside this test program stand in
// for djvused, djvudecode and the archiver: each records the working folder and the argument
// vector it received, then runs the real program, so that the work is done too.
#include "gui/program_paths.h"
#include "modes/batch_mode_page.h"
#include "modes/burn_ocr_page.h"
#include "modes/decoder_page.h"
#include "modes/extract_page.h"
#include "modes/manual_mode_page.h"
#include "modes/picture_dump_page.h"
#include "modes/remove_page.h"
#include "tests/modes/modal_steps.h"
#include "tests/modes/page_fixture.h"
#include "tests/support/test_books.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

namespace drive = platform::testing;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const std::string kName = "my \"best\" book $(x);ünï";
const char kScript[] =
    "select 1\nremove-txt\nset-txt\n"
    "(page 0 0 1000 1400 (line 100 100 900 200 (word 100 100 500 200 \"international\")))\n"
    ".\nsave\n";

struct ToolRun {
    std::string program, folder;
    Args arguments;
};

std::vector<ToolRun> ReadRuns(const std::string& log) {
    std::vector<ToolRun> runs;
    const std::string text = testsupport::ReadFile(log);
    std::size_t start = 0;
    for (std::size_t end = text.find('\x1e'); end != std::string::npos; end = text.find('\x1e', start)) {
        Args fields;
        for (std::size_t at = start;;) {
            const std::size_t next = text.find('\x1f', at);
            if (next == std::string::npos || next > end) {
                fields.push_back(text.substr(at, end - at));
                break;
            }
            fields.push_back(text.substr(at, next - at));
            at = next + 1;
        }
        runs.push_back({fields[0], fields[1], Args(fields.begin() + 2, fields.end())});
        start = end + 1;
    }
    return runs;
}

std::string RealProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
    }
    return "/usr/bin/" + name;
}

// Closes the decoding window once its run has ended with problems; false while
// it has not.
bool CloseDecodingReport() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != "DecodingWindow" || !top->isVisible()) continue;
        QAbstractButton *view = nullptr, *stop = nullptr;
        for (auto* button : top->findChildren<QAbstractButton*>()) {
            const int id = button->property("ctrlId").toInt();
            if (id == ids::decoding_window::kViewErrors) view = button;
            if (id == ids::decoding_window::kStop) stop = button;
        }
        if (view == nullptr || stop == nullptr || !view->isEnabled()) return false;
        stop->click();
        return true;
    }
    return false;
}

class OddNameTest : public PageTest {
  protected:
    OddNameTest() : startFolder_(fs::current_path()), log_(dir / "runs.log") {
        setenv("ARGV_PROBE_LOG", log_.c_str(), 1);
        setenv("ARGV_PROBE_djvused", RealProgram("djvused").c_str(), 1);
        setenv("ARGV_PROBE_djvudecode", DJVUDECODE_PATH, 1);
        setenv("ARGV_PROBE_lintava_zip", LINTAVA_ZIP_PATH, 1);
    }
    ~OddNameTest() override {
        fs::current_path(startFolder_);
        unsetenv("ARGV_PROBE_LOG");
        for (int index : {1, 3}) gui::RegisterWizardPage(index, nullptr);
        modes::ManualPageFields() = modes::ManualFields{};
    }

    // The runs recorded since the last call; every program started in the
    // caller's working folder.
    std::vector<ToolRun> takeRuns() {
        std::vector<ToolRun> runs = ReadRuns(log_);
        for (const ToolRun& run : runs) EXPECT_EQ(run.folder, fs::current_path().string()) << run.program;
        fs::remove(log_);
        return runs;
    }
    // A project in the working folder.
    void makeLocalProject(const std::string& name, int pages) {
        makeProject((fs::current_path() / name).string(), pages);
    }

    const fs::path startFolder_;
    const std::string log_;
};

// A file of the run's own (".lvt<pid>-..."): `path` lies in the folder of `beside`.
void ExpectOwnFileBeside(const std::string& path, const std::string& beside) {
    const auto folder = [](const std::string& p) { return fs::absolute(p).lexically_normal().parent_path(); };
    EXPECT_EQ(folder(path), folder(beside)) << path;
    EXPECT_TRUE(fs::path(path).filename().string().starts_with(".lvt")) << path;
}

// The work copy a book is burned in: beside the book, under a name of its own.
void ExpectWorkCopyOf(const std::string& copy, const std::string& book) {
    ExpectOwnFileBeside(copy, book);
}

TEST_F(OddNameTest, EveryWorkflowHandsTheNameOverWhole) {
    struct Case {
        const char* workflow;
        // Runs the workflow in the current folder on the book and the project at
        // `at` (a path prefix: empty or an absolute folder with "/"); checks what
        // it made and the argument vectors `runs` of the programs it started.
        std::function<void(const std::string& at)> run;
    };
    const std::string book = kName + ".djvu", projectName = kName;
    const auto bookText = [](const std::string& path) {
        return testsupport::RunCommand({"djvutxt", path}).out;
    };
    const Case cases[] = {
        {"burn",
         [&](const std::string& at) {
             testsupport::WriteFile(kName + ".txt", kScript);
             auto* page = openPage<modes::BurnOcrPage>(ids::mode_page::kBurnModeButton);
             ASSERT_NE(page, nullptr);
             page->setText(modes::BurnOcrPage::kOcrFile, at + kName + ".txt");
             page->setText(modes::BurnOcrPage::kDjvuFile, at + book);
             drive::Click(*page, modes::BurnOcrPage::kProcess);
             const std::vector<ToolRun> runs = takeRuns();
             ASSERT_EQ(runs.size(), 1u);
             ASSERT_EQ(runs[0].arguments.size(), 3u);
             EXPECT_EQ(runs[0].arguments[0], "-f");
             EXPECT_EQ(runs[0].arguments[1], at + kName + ".txt");
             ExpectWorkCopyOf(runs[0].arguments[2], book);
             EXPECT_NE(bookText(book).find("international"), std::string::npos);
         }},
        {"manual",
         [&](const std::string& at) {
             makeLocalProject(projectName, 1);
             auto* page = openPage<modes::ManualModePage>(ids::mode_page::kManualModeButton);
             ASSERT_NE(page, nullptr);
             using P = modes::ManualModePage;
             page->setText(P::kProject, at + projectName);
             page->setText(P::kOutput, at + kName + ".txt");
             if (page->isChecked(P::kHtml)) drive::Click(*page, P::kHtml);
             if (!page->isChecked(P::kBurn)) drive::Click(*page, P::kBurn);
             page->setText(P::kDjvuFile, at + book);
             drive::Click(*page, P::kProcess);
             EXPECT_TRUE(fs::exists(kName + ".txt"));
             const std::vector<ToolRun> runs = takeRuns();
             ASSERT_EQ(runs.size(), 1u);
             ASSERT_EQ(runs[0].arguments.size(), 3u);
             // The run burns its own script, which then takes the output's name.
             ExpectOwnFileBeside(runs[0].arguments[1], at + kName + ".txt");
             ExpectWorkCopyOf(runs[0].arguments[2], book);
             EXPECT_NE(bookText(book), "");
         }},
        {"batch",
         [&](const std::string& at) {
             makeLocalProject(projectName, 2);
             fs::create_directory("out");
             // The HTML page goes to the archiver standing beside the test program.
             writeSettings("[common]\nwzip_path=" + gui::GetModuleDir() + "lintava-zip\nwzip_ext=zip\n");
             auto* page = openPage<modes::BatchModePage>(ids::mode_page::kBatchModeButton);
             ASSERT_NE(page, nullptr);
             using B = modes::BatchModePage;
             page->setText(B::kProject, at + projectName);
             page->setText(B::kOutput, at + "out");
             if (!page->isChecked(B::kSaveOcr)) drive::Click(*page, B::kSaveOcr);
             if (!page->isChecked(B::kHtml)) drive::Click(*page, B::kHtml);
             if (!page->isChecked(B::kZipHtml)) drive::Click(*page, B::kZipHtml);
             if (!page->isChecked(B::kIgnore)) drive::Click(*page, B::kIgnore);
             drive::Click(*page, B::kIgnore);
             page->onDrop({at + book});
             ASSERT_EQ(page->bookCount(), 1);
             EXPECT_EQ(page->book(0)->lastPage, 2);
             drive::Click(*page, B::kProcess);
             EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().at(0).text;
             const std::vector<ToolRun> runs = takeRuns();
             ASSERT_EQ(runs.size(), 3u);
             EXPECT_EQ(runs[0].arguments, (Args{"-e", "n", at + book}));
             // The book is burned from the run's own script, which then takes its
             // name; the HTML page beside it goes to the archiver.
             ASSERT_EQ(runs[1].arguments.size(), 3u);
             EXPECT_EQ(runs[1].arguments[0], "-f");
             ExpectOwnFileBeside(runs[1].arguments[1], at + "out/" + book + ".txt");
             ExpectWorkCopyOf(runs[1].arguments[2], book);
             EXPECT_TRUE(fs::exists("out/" + book + ".txt"));
             EXPECT_EQ(runs[2].program, "lintava-zip");
             EXPECT_EQ(runs[2].arguments,
                       (Args{"-a", at + "out/" + book + ".zip", at + "out/" + book + ".html"}));
             EXPECT_EQ(testsupport::ReadFile("out/" + book + ".zip").substr(0, 2), "PK");
             EXPECT_NE(bookText(book), "");
         }},
        {"extract",
         [&](const std::string& at) {
             testsupport::WriteFile(kName + ".txt", kScript);
             ASSERT_EQ(testsupport::BurnScript(book, kName + ".txt").exitCode, 0);
             fs::create_directory("out");
             auto* page = openPage<modes::ExtractPage>(ids::mode_page::kExtractModeButton);
             ASSERT_NE(page, nullptr);
             page->addBook(at + book);
             page->setText(ids::extract_page::kOutputFolder, at + "out");
             EXPECT_EQ(page->OnProcessExtract(), 1);
             EXPECT_NE(testsupport::ReadFile("out/" + book + ".txt").find("international"),
                       std::string::npos);
             const std::vector<ToolRun> runs = takeRuns();
             ASSERT_FALSE(runs.empty());
             EXPECT_EQ(runs[0].arguments, (Args{"-e", "output-txt", at + book}));
         }},
        {"remove",
         [&](const std::string& at) {
             testsupport::WriteFile(kName + ".txt", kScript);
             ASSERT_EQ(testsupport::BurnScript(book, kName + ".txt").exitCode, 0);
             auto* page = openPage<modes::RemovePage>(ids::mode_page::kRemoveModeButton);
             ASSERT_NE(page, nullptr);
             page->addBook(at + book);
             EXPECT_EQ(page->OnProcessRemove(), 1);
             EXPECT_EQ(bookText(book), "");
             const std::vector<ToolRun> runs = takeRuns();
             ASSERT_EQ(runs.size(), 1u);
             ASSERT_EQ(runs[0].arguments.size(), 3u);
             EXPECT_EQ(runs[0].arguments[1], "select;remove-txt;save");
             ExpectWorkCopyOf(runs[0].arguments[2], book);
         }},
        {"decoder",
         [&](const std::string& at) {
             // The second page fails and gets a blank image in a folder whose name is quoted.
             testsupport::DamageDjvuPage(book, 2);
             fs::create_directory("\"out\"");
             auto* page = openPage<modes::DecoderPage>(ids::mode_page::kDecoderModeButton);
             ASSERT_NE(page, nullptr);
             // One job: the probe records the runs in the order of the pages.
             page->setInt(ids::decoder_page::kParallelJobs, 1);
             page->setText(ids::decoder_page::kOutputFolder, at + "\"out\"");
             page->onDrop({at + book});
             drive::Click(*page, ids::decoder_page::kNameAsBook);
             if (!page->isChecked(ids::decoder_page::kCreateMissing))
                 drive::Click(*page, ids::decoder_page::kCreateMissing);
             modestest::When(
                 CloseDecodingReport, [] {}, 5);
             prompts.answerMessage(platform::IdNo); // no project file
             drive::Click(*page, ids::decoder_page::kProcess);
             const std::string image = "my_\"best\"_book_$(x);ünï.djvu_000";
             for (const char* number : {"1", "2"})
                 EXPECT_TRUE(fs::exists("\"out\"/" + image + number + ".tif"));
             const std::vector<ToolRun> runs = takeRuns();
             ASSERT_EQ(runs.size(), 3u);
             EXPECT_EQ(runs[0].arguments, (Args{"-e", "n", at + book}));
             EXPECT_EQ(runs[1].program, "djvudecode");
             EXPECT_EQ(runs[1].arguments, (Args{"--layer=all", "--output-format=tif", "--page-range=1",
                                                at + book, at + "\"out\"/" + image + "1.tif"}));
         }},
        {"picture dump",
         [&](const std::string& at) {
             makeLocalProject(projectName, 4);
             auto* page = openPage<modes::PictureDumpPage>(ids::mode_page::kDumpButton);
             ASSERT_NE(page, nullptr);
             page->setText(modes::PictureDumpPage::kProject, at + projectName);
             page->setText(modes::PictureDumpPage::kOutput, at + kName + ".pictures");
             drive::Click(*page, modes::PictureDumpPage::kProcess);
             EXPECT_NE(testsupport::ReadFile(kName + ".pictures").find("Picture Frame"), std::string::npos);
             EXPECT_TRUE(takeRuns().empty());
         }},
    };
    int round = 0;
    for (const Case& c : cases)
        for (const bool absolute : {false, true}) {
            SCOPED_TRACE(std::string(c.workflow) + (absolute ? ", absolute" : ", relative"));
            // Each round works in a folder of its own, which is also the working folder.
            const fs::path folder = dir.Path() / ("round " + std::to_string(++round));
            fs::create_directories(folder);
            fs::current_path(folder);
            ASSERT_TRUE(testsupport::MakeDjvuBook(kName + ".djvu", 2));
            fs::remove(log_);
            prompts.clear();
            c.run(absolute ? folder.string() + "/" : std::string());
            takeRuns();
            if (frame.exists()) backToModePage();
        }
}

} // namespace
