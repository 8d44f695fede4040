/*
 * Runs the dialog that sets the archiver program and archive extension and starts the archiver on
 * an HTML file. onInit fills the two fields from the stored settings, and onCommand stores them
 * back only when both fields are filled. ArchiverConfigured and CompressHtml read those same
 * settings, so a compression uses whatever the dialog last saved.
 */
#include "configure_zip.h"

#include "archiver.h"
#include "message_format.h"
#include "process_runner.h"
#include "prompter.h"
#include "shell_services.h"

#include <optional>
#include <sys/stat.h>

namespace tools {

void ConfigureZipDialog::onInit() {
    ApplyDialogTexts(*this, "configzip_DLG");
    // The limits cap what the user can type: 250 characters for the path, 10 for the extension.
    limitText(kPath, 250);
    limitText(kExtension, 10);
    setText(kPath, ArchiverPath());
    setText(kExtension, ArchiverExtension());
    focus(kBrowse);
}

void ConfigureZipDialog::onCommand(int id, int code) {
    // Only button clicks are handled; other notifications from the fields are ignored.
    if (code != platform::Clicked) return;
    if (id == kBrowse) {
        platform::FileRequest request;
        request.mode = platform::FileMode::Open;
        request.title = ToolText(25054);
        request.initialFolder = ArchiverPath();
        request.filters = {{"EXE Files", "*.exe"}, {"All Files (*.*)", "*.*"}};
        std::vector<std::string> chosen = platform::ChooseFiles(this, request);
        // Only the first chosen file is used; an empty choice leaves the field as it was.
        if (!chosen.empty()) setText(kPath, chosen.front());
    } else if (id == platform::IdOk) {
        const std::string path = text(kPath), extension = text(kExtension);
        if (path.empty() || extension.empty()) {
            // The path field gets the focus first when both fields are empty.
            focus(path.empty() ? kPath : kExtension);
            return;
        }
        ArchiverPath() = path;
        // A typed ".zip" is stored as "zip".
        ArchiverExtension() = StoredExtension(extension);
        SaveArchiverSettings();
        endDialog(1);
    } else if (id == platform::IdCancel) {
        endDialog(0);
    }
}

int ConfigureZip(platform::Dialog* owner) {
    ConfigureZipDialog dialog;
    // Any result other than 1, such as closing the window, counts as cancelled.
    return dialog.runModal(owner) == 1 ? 1 : 0;
}

bool ArchiverConfigured() {
    return CompressionAvailable(ArchiverPath(), ArchiverExtension());
}

void CompressHtml(platform::Dialog* owner, const std::string& htmlPath) {
    struct stat info {};
    // A missing HTML file produces a warning naming the path, and the archiver is not started.
    if (stat(htmlPath.c_str(), &info) != 0) {
        platform::MessageBox(owner, FormatMessage(ToolText(25061), {htmlPath}), "WinZip",
                             platform::MbOk | platform::MbIconWarning);
        return;
    }
    const ProgramLocation archiver = LocateArchiver(ArchiverPath());
    std::optional<std::string> ignored;
    // The archiver's output is not used. Example: "/d/Book.HTML" with "zip" runs -a /d/Book.zip
    // /d/Book.HTML.
    fnStartDjvUsed(archiver.directory, archiver.file, ArchiverArguments(htmlPath, ArchiverExtension()),
                   ignored);
}

} // namespace tools
