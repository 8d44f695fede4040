// The archiver settings dialog and HTML compression with the real lintava-zip.
#include "gui/program_paths.h"
#include "gui/settings.h"
#include "gui/tools/configure_zip.h"
#include "tests/support/platform/dialog_driver.h"
#include "tests/support/platform/screenshot.h"
#include "tests/support/platform/scripted_prompter.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tools/tool_location.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::TempDir;
namespace drive = platform::testing;
using Dlg = tools::ConfigureZipDialog;

// Sets both fields in the global settings directly, without writing the settings file.
void SetArchiver(const std::string& path, const std::string& extension) {
    gui::AppSettings().common.archiverPath = path;
    gui::AppSettings().common.archiverExtension = extension;
}

// The settings file of one test, in a folder of its own.
class SettingsFile {
  public:
    // Points only the settings file into this folder, with no language folders or program folder;
    // the destructor clears the override.
    SettingsFile() { gui::OverrideProgramPaths({dir_ / "Quillet.ini", {}, {}}); }
    ~SettingsFile() { gui::OverrideProgramPaths({}); }
    std::string Text() const { return testsupport::ReadFile(dir_ / "Quillet.ini"); }

  private:
    TempDir dir_;
};

// True when the dialog's focused widget is that control.
bool HasFocus(Dlg& dialog, int id) {
    return dialog.widget()->focusWidget() == dialog.control(id);
}

// The queued steps run once `runModal` has started its loop. Browse takes the scripted file, the
// extension is typed with a leading dot, and OK stores it without the dot, both in memory and in
// the file as `wzip_path` and `wzip_ext`.
TEST(ConfigureZip, OkTakesOverBothFieldsAndDropsOneLeadingDot) {
    SettingsFile settings;
    SetArchiver("/old/zipper", "rar");
    platform::ScriptedPrompter prompts;
    prompts.answerFiles({"/opt/tools/lintava-zip"});
    Dlg dialog;
    bool filled = false, browseFocused = false;
    QTimer::singleShot(0, [&] {
        filled = dialog.text(Dlg::kPath) == "/old/zipper" && dialog.text(Dlg::kExtension) == "rar";
        browseFocused = HasFocus(dialog, Dlg::kBrowse);
        Screenshot(dialog.widget(), "configure_zip");
        drive::Click(dialog, Dlg::kBrowse);
        dialog.setText(Dlg::kExtension, ".zip");
        drive::Click(dialog, platform::IdOk);
    });
    EXPECT_EQ(dialog.runModal(nullptr), 1);
    EXPECT_TRUE(filled);
    EXPECT_TRUE(browseFocused);
    EXPECT_EQ(gui::AppSettings().common.archiverPath, "/opt/tools/lintava-zip");
    EXPECT_EQ(gui::AppSettings().common.archiverExtension, "zip");
    EXPECT_NE(settings.Text().find("wzip_path=/opt/tools/lintava-zip"), std::string::npos) << settings.Text();
    EXPECT_NE(settings.Text().find("wzip_ext=zip"), std::string::npos) << settings.Text();

    ASSERT_EQ(prompts.fileRequests().size(), 1u);
    const auto& request = prompts.fileRequests()[0];
    EXPECT_EQ(request.title, "Choose the archiver program");
    // The file chooser opens at the old archiver path as stored.
    EXPECT_EQ(request.initialFolder, "/old/zipper");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].pattern, "*"); // programs on Linux have no extension
    EXPECT_TRUE(request.executablesOnly);
}

// With no archiver set the dialog offers `lintava-zip` from the program folder and "zip"; Cancel
// returns 0 and the settings stay empty.
TEST(ConfigureZip, WithoutAnArchiverTheBundledOneIsOffered) {
    SettingsFile settings;
    SetArchiver("", "");
    Dlg dialog;
    std::string path, extension;
    QTimer::singleShot(0, [&] {
        path = dialog.text(Dlg::kPath);
        extension = dialog.text(Dlg::kExtension);
        drive::Click(dialog, platform::IdCancel);
    });
    EXPECT_EQ(dialog.runModal(nullptr), 0);
    EXPECT_EQ(path, tools::ProgramDirectory() + "lintava-zip");
    EXPECT_EQ(extension, "zip");
    EXPECT_EQ(gui::AppSettings().common.archiverPath, ""); // taken over only with OK
}

// The extension is checked first, then the path. Each empty field keeps the dialog open with focus
// on that field, and nothing reaches the settings file.
TEST(ConfigureZip, EmptyFieldKeepsTheDialogOpenWithFocusThere) {
    SettingsFile settings;
    SetArchiver("/old/zipper", "rar");
    platform::ScriptedPrompter prompts;
    Dlg dialog;
    bool stayedOnExtension = false, stayedOnPath = false;
    QTimer::singleShot(0, [&] {
        dialog.setText(Dlg::kExtension, "");
        drive::Click(dialog, platform::IdOk);
        stayedOnExtension = !dialog.ended() && HasFocus(dialog, Dlg::kExtension);
        dialog.setText(Dlg::kPath, "");
        dialog.setText(Dlg::kExtension, "zip");
        drive::Click(dialog, platform::IdOk);
        stayedOnPath = !dialog.ended() && HasFocus(dialog, Dlg::kPath);
        drive::Click(dialog, platform::IdCancel);
    });
    EXPECT_EQ(dialog.runModal(nullptr), 0);
    EXPECT_TRUE(stayedOnExtension);
    EXPECT_TRUE(stayedOnPath);
    EXPECT_EQ(gui::AppSettings().common.archiverPath, "/old/zipper");
    EXPECT_EQ(gui::AppSettings().common.archiverExtension, "rar");
    EXPECT_EQ(settings.Text(), "");
}

// The name carries shell characters, and the archive replaces the last extension, ".HTML", with
// the configured "zip". Each run removes the archive first, so the listing shows only this run's
// entry.
TEST(CompressHtml, AddsTheFileToTheArchiveBesideIt) {
    TempDir dir;
    const std::string html = dir / "my \"book\"; $(x).djvu.HTML";
    testsupport::WriteFile(html, "<html>text</html>");
    platform::ScriptedPrompter prompts;
    // A full path, and a bare name that means the program beside lintava.
    for (const std::string& archiver :
         {tools::ProgramDirectory() + "lintava-zip", std::string("lintava-zip")}) {
        std::filesystem::remove(dir / "my \"book\"; $(x).djvu.zip");
        SetArchiver(archiver, "zip");
        EXPECT_TRUE(tools::ArchiverConfigured());
        tools::CompressHtml(nullptr, html);
        // `unzip -Z1` lists the entry names only, one per line.
        auto listing = testsupport::RunCommand({"unzip", "-Z1", dir / "my \"book\"; $(x).djvu.zip"});
        EXPECT_EQ(listing.out, "my \"book\"; $(x).djvu.HTML\n") << archiver;
    }
    EXPECT_TRUE(prompts.messages().empty());
}

// A missing HTML file gives one warning box with the path.
TEST(CompressHtml, OnlyAMissingHtmlFileIsReported) {
    TempDir dir;
    platform::ScriptedPrompter prompts;
    SetArchiver(tools::ProgramDirectory() + "lintava-zip", "zip");
    tools::CompressHtml(nullptr, dir / "gone.html");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "HTML file:\n" + (dir / "gone.html") + "\nnot found");
    EXPECT_EQ(prompts.messages()[0].caption, "Warning");
    EXPECT_EQ(prompts.messages()[0].style & platform::kMbIconMask, platform::MbIconWarning);

    // An archiver that cannot start says nothing and writes nothing.
    testsupport::WriteFile(dir / "a.html", "x");
    SetArchiver(dir / "no-such-zipper", "zip");
    // An archiver path that does not exist counts as not configured; compressing then adds no box
    // and writes no archive.
    EXPECT_FALSE(tools::ArchiverConfigured());
    tools::CompressHtml(nullptr, dir / "a.html");
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.zip"));
}

} // namespace
