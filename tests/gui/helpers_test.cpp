// Shared helpers: folders, walking, list sorting, the error-log buffer and
// the chooser result forms.
#include "gui/choosers.h"
#include "gui/directory_walker.h"
#include "gui/enter_folder.h"
#include "gui/platform/dialog.h"
#include "gui/sort_list_box.h"
#include "gui/text_buffer.h"
#include "gui/wait_window.h"
#include "ids/strings.h"
#include "ids/test_dialogs.h"
#include "tests/gui/shell_fixture.h"

#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace layer = ids::layer_test;

using namespace gui;
namespace fs = std::filesystem;

using HelperTest = ShellTest;

namespace {

// Gives the process's working folder as text, so that the EnterFolder test can compare it before
// and after its calls.
std::string CurrentDir() {
    return fs::current_path().string();
}

} // namespace

// EnterFolder only looks: the working folder stays where it was, so that
// relative paths given later still lead where the person meant.
TEST_F(HelperTest, EnterFolderTellsAnExistingFolderWithoutEnteringIt) {
    // Taken before any call, so the last check shows that none of the six calls, whether it
    // succeeds or fails, moved the working folder.
    const std::string before = CurrentDir();
    fs::create_directory(dir.Path() / "sub");
    // A plain file next to the folder, so that an existing path that is not a folder can be seen
    // to give 0.
    testsupport::WriteFile(dir / "file", "");
    EXPECT_EQ(EnterFolder(dir / "sub/"), 1); // trailing "/" dropped
    EXPECT_EQ(EnterFolder("."), 1);          // relative paths work too
    EXPECT_EQ(EnterFolder("/"), 1);
    EXPECT_EQ(EnterFolder(dir / "missing"), 0);
    EXPECT_EQ(EnterFolder(dir / "file"), 0);
    EXPECT_EQ(EnterFolder(""), 0);
    EXPECT_EQ(CurrentDir(), before);
}

namespace {

// Records each walker callback as "file " or "folder " plus the path with its first Root().size()
// characters cut off, so the expected list does not depend on where the temporary folder lies.
struct Recorder : DirectoryWalker {
    using DirectoryWalker::DirectoryWalker;
    std::vector<std::string> events;
    // Only the path is recorded; the other two texts and the void* passed through Walk are
    // ignored.
    void OnFile(const std::string& path, const std::string&, const std::string&, void*) override {
        events.push_back("file " + path.substr(Root().size()));
    }
    void OnFolder(const std::string& path, const std::string&, const std::string&, void*) override {
        events.push_back("folder " + path.substr(Root().size()));
    }
};

} // namespace

TEST_F(HelperTest, WalkerGoesBreadthFirstAndSkipsDotFoldersAndLinks) {
    const fs::path root = dir.Path() / "root";
    fs::create_directories(root / "x" / "deep");
    fs::create_directories(root / ".hidden");
    testsupport::WriteFile((root / "a.txt").string(), "");
    testsupport::WriteFile((root / "x" / "b.txt").string(), "");
    testsupport::WriteFile((root / ".hidden" / "never.txt").string(), "");
    fs::create_directory_symlink(root, root / "x" / "loop"); // would never end if entered
    Recorder walker(root.string());
    walker.Walk(nullptr);
    // Every entry of a folder is reported before any of its subfolders is entered, and "." and
    // ".." are reported as folders. ".hidden" and "loop" are reported but never entered, so no
    // "x/loop/..." or ".hidden/never.txt" event appears.
    const std::vector<std::string> expected = {
        "folder .",      "folder ..",     "folder .hidden",  "file a.txt",
        "folder x",      "folder x/.",    "folder x/..",     "file x/b.txt",
        "folder x/deep", "folder x/loop", "folder x/deep/.", "folder x/deep/..",
    };
    EXPECT_EQ(walker.events, expected);
}

TEST_F(HelperTest, SortListBoxKeepsTheFirstOfEqualTexts) {
    platform::Dialog d(layer::kTemplate);
    ASSERT_TRUE(d.createModeless(nullptr));
    // Four texts with a case pair and a duplicate; the data values 100 to 103 show which "b"
    // survives.
    const char* texts[] = {"b", "A", "a", "b"};
    for (int i = 0; i < 4; ++i) d.listAdd(layer::kList, texts[i], 100 + i);
    SortListBox(d, layer::kList);
    // The second "b" (data 103) is dropped, so 4 entries become 3, and "A" sorts before "a".
    ASSERT_EQ(d.listCount(layer::kList), 3);
    EXPECT_EQ(d.listText(layer::kList, 0), "A");
    EXPECT_EQ(d.listText(layer::kList, 1), "a");
    EXPECT_EQ(d.listText(layer::kList, 2), "b");
    EXPECT_EQ(d.listData(layer::kList, 2), 100); // the first "b"
    d.destroy();
}

TEST_F(HelperTest, TextBufferGrowsInSteps) {
    TextBuffer buffer;
    EXPECT_EQ(buffer.Append(""), 1);
    // Appending empty text succeeds without reserving anything.
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_EQ(buffer.Append("0123456789"), 1);
    // The first real append reserves a step of 2000 bytes, although 10 are needed.
    EXPECT_EQ(buffer.Capacity(), 2000u);
    const std::string big(3000, 'x');
    EXPECT_EQ(buffer.Append(big.c_str()), 1);
    // 10 used plus 3000 new is 3010, which does not fit in 2000, so the capacity becomes 3010 +
    // 2000 = 5010.
    EXPECT_EQ(buffer.Capacity(), 5010u);
    EXPECT_EQ(buffer.Length(), 3010u);
    // Data() is read as a zero-ended text, so this also shows that the 3010 bytes end with a
    // terminator.
    EXPECT_EQ(std::string(buffer.Data()), "0123456789" + big);
}

TEST_F(HelperTest, ChoosersGiveTheSystemsResultForms) {
    platform::Dialog d(layer::kTemplate);
    ASSERT_TRUE(d.createModeless(nullptr));
    const std::vector<FileFilter> filters = {{"DJVU Files", "*.djvu;*.djv"}, {"All Files", "*"}};
    // Starts out "stale" so that each call is seen to overwrite it.
    std::string result = "stale";

    // The answer is queued for the next file chooser; a single file comes back as its plain full
    // path.
    prompts.answerFiles({"/books/one.djvu"});
    EXPECT_EQ(ChooseOpenFiles(&d, ids::text::kChooseDjvuFile, "/books", result, filters, 26000), 1);
    EXPECT_EQ(result, "/books/one.djvu");

    prompts.answerFiles({"/books/a.djvu", "/books/b.djv"});
    EXPECT_EQ(ChooseOpenFiles(&d, ids::text::kChooseDjvuFile, "/books", result, filters, 26000), 1);
    // Worked length: "/books" plus its zero is 7 bytes, "a.djvu" plus its zero reaches 14, "b.djv"
    // plus its zero reaches 20, and the closing zero makes 21.
    EXPECT_EQ(result, std::string("/books\0a.djvu\0b.djv\0\0", 21)); // names end with an empty text
    // SplitMultipleSelection joins the folder with each name, and it gives a plain path back as a
    // single element.
    EXPECT_EQ(SplitMultipleSelection(result), (std::vector<std::string>{"/books/a.djvu", "/books/b.djv"}));
    EXPECT_EQ(SplitMultipleSelection("/books/one.djvu"), std::vector<std::string>{"/books/one.djvu"});

    prompts.answerFiles({"/books/a.djvu", "/books/b.djv"});
    EXPECT_EQ(ChooseOpenFiles(&d, ids::text::kChooseDjvuFile, "/books", result, filters, 10),
              0); // does not fit
    // When the multi-file form overflows the size given, the result is emptied rather than left as
    // it was.
    EXPECT_EQ(result, "");

    EXPECT_EQ(ChooseOpenFile(&d, ids::text::kChooseDjvuFile, "/books", result, filters), 0); // cancelled
    // The request is recorded even though nothing was chosen, and its title is the built-in text
    // of the id passed in.
    const platform::FileRequest& last = prompts.fileRequests().back();
    EXPECT_EQ(last.title, "Select DJVU file");
    EXPECT_EQ(last.initialFolder, "/books");
    EXPECT_EQ(last.defaultExtension, ""); // a chosen file is taken as it is named

    // Holds the proposed name going in and the chosen path coming out.
    std::string file = "proposed.txt";
    prompts.answerFiles({"/out/chosen.txt"});
    EXPECT_EQ(ChooseSaveFile(&d, ids::text::kChooseOcrTextFile, "/out", file, filters, "txt"), 1);
    EXPECT_EQ(file, "/out/chosen.txt");
    EXPECT_EQ(prompts.fileRequests().back().proposedName, "proposed.txt");

    prompts.answerFolder("/picked");
    EXPECT_EQ(BrowseForFolder(&d, "", result), 1);
    EXPECT_EQ(result, "/picked");
    // No new folder answer is given for this second call, and it returns 0.
    EXPECT_EQ(BrowseForFolder(&d, "/x", result), 0);
    d.destroy();
}

TEST_F(HelperTest, WaitWindowShowsAndCloses) {
    // A null owner is accepted, and WaitWindowShown follows the show and close calls.
    EXPECT_EQ(ShowWaitWindow(nullptr), 1);
    EXPECT_TRUE(WaitWindowShown());
    CloseWaitWindow();
    EXPECT_FALSE(WaitWindowShown());
}

// Qt's own chooser as the program sets it up: a file without a dot is taken as
// it is named and "*" lists it; the archiver's chooser lists folders and
// executable files only.
TEST_F(HelperTest, RealChooserTakesFilesAsNamedAndTheArchiverChooserListsPrograms) {
    const fs::path folder = dir.Path() / "tools";
    fs::create_directories(folder / "sub");
    testsupport::WriteFile(folder / "noext", "");
    testsupport::WriteFile(folder / "notes.txt", "");
    testsupport::WriteFile(folder / "zipper", "#!/bin/sh\n");
    // Only "zipper" gets execute permission; the other files keep the mode WriteFile gave them.
    ASSERT_EQ(chmod((folder / "zipper").c_str(), 0755), 0);
    // Builds Qt's non-native dialog as SetUpFileDialog sets it up, waits for the file-system model
    // to load the folder, and reads the names that are actually shown.
    const auto listed = [&folder](const platform::FileRequest& request) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        platform::SetUpFileDialog(dialog, request);
        auto* model = dialog.findChild<QFileSystemModel*>();
        std::vector<std::string> names;
        if (model == nullptr) return names;
        const QModelIndex root = model->index(QString::fromStdString(folder.string()));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return model->rowCount(root) > 0 && !model->canFetchMore(root); }, 5000));
        QTest::qWait(50);
        // When a proxy model is installed, its filtering decides what is shown, so the rows and
        // the root index are both taken through it.
        const QAbstractItemModel* shown = dialog.proxyModel()
                                              ? static_cast<QAbstractItemModel*>(dialog.proxyModel())
                                              : static_cast<QAbstractItemModel*>(model);
        const QModelIndex shownRoot = dialog.proxyModel() ? dialog.proxyModel()->mapFromSource(root) : root;
        for (int row = 0; row < shown->rowCount(shownRoot); ++row)
            names.push_back(shown->index(row, 0, shownRoot).data().toString().toStdString());
        // Sorted so that the dialog's own listing order does not matter.
        std::sort(names.begin(), names.end());
        return names;
    };
    platform::FileRequest open;
    open.initialFolder = folder.string();
    open.filters = {{"All Files", "*"}};
    open.defaultExtension = "txt"; // only ever added to a name being saved
    // With "*", the file without a dot and the subfolder are both listed.
    EXPECT_EQ(listed(open), (std::vector<std::string>{"noext", "notes.txt", "sub", "zipper"}));
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        platform::SetUpFileDialog(dialog, open);
        EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
        dialog.selectFile("noext");
        // Accepting directly, without exec, shows that the name is kept without any suffix added.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        ASSERT_EQ(dialog.selectedFiles().size(), 1);
        EXPECT_EQ(dialog.selectedFiles().front().toStdString(), (folder / "noext").string());
    }
    platform::FileRequest archiver = open;
    archiver.executablesOnly = true;
    // Folders stay listed, but "noext" and "notes.txt" drop out because neither is executable.
    EXPECT_EQ(listed(archiver), (std::vector<std::string>{"sub", "zipper"}));
}
