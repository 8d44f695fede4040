/*
 * Edits the archiver path and extension kept in AppSettings().common and saves them when OK is
 * pressed; ConfigureZip runs this dialog modally. ArchiverConfigured and ApplyCompressionRule read
 * the same settings to decide whether the pages' compression boxes may be used. CompressHtml runs
 * the configured archiver over one HTML file on the GUI thread.
 */
#include "gui/tools/configure_zip.h"

#include "gui/file_filters.h"
#include "gui/language_pack.h"
#include "gui/platform/prompter.h"
#include "gui/settings.h"
#include "ids/strings.h"
#include "tools/archiver.h"
#include "tools/message_format.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"

#include <optional>
#include <sys/stat.h>

namespace tools {

void ConfigureZipDialog::onInit() {
    gui::ApplyToDialog(*this, "configzip_DLG");
    limitText(kPath, 250);
    limitText(kExtension, 10);
    // Without an archiver of the person's own, the bundled one is offered.
    const gui::CommonSettings& settings = gui::AppSettings().common;
    setText(kPath,
            settings.archiverPath.empty() ? ProgramDirectory() + kBundledArchiver : settings.archiverPath);
    // These defaults are only shown; they reach the settings only if the person presses OK.
    setText(kExtension, settings.archiverExtension.empty() ? std::string("zip") : settings.archiverExtension);
    focus(kBrowse);
}

void ConfigureZipDialog::onCommand(int id, int code) {
    // Only button clicks act; other notifications from the edit fields are ignored.
    if (code != platform::Clicked) return;
    if (id == kBrowse) {
        platform::FileRequest request;
        request.mode = platform::FileMode::Open;
        request.title = gui::LangText(ids::text::kChooseZipFolder);
        // Browsing starts at the saved path, not at whatever is typed in the field.
        request.initialFolder = gui::AppSettings().common.archiverPath;
        // Any executable file can be the archiver, whatever its name.
        request.filters = {gui::ProgramsFilter()};
        request.executablesOnly = true;
        std::vector<std::string> chosen = platform::ChooseFiles(this, request);
        // A cancelled chooser leaves the field as it was; if several files come back, only the
        // first is taken.
        if (!chosen.empty()) setText(kPath, chosen.front());
    } else if (id == platform::IdOk) {
        const std::string path = text(kPath), extension = text(kExtension);
        // An empty field keeps the dialog open and takes the focus, checking the path before the
        // extension.
        if (path.empty() || extension.empty()) {
            focus(path.empty() ? kPath : kExtension);
            return;
        }
        gui::AppSettings().common.archiverPath = path;
        gui::AppSettings().common.archiverExtension = StoredExtension(extension);
        // Written at once, so the next ApplyCompressionRule call already sees the new values.
        gui::WriteArchiverSettings();
        endDialog(1);
    } else if (id == platform::IdCancel) {
        endDialog(0);
    }
}

int ConfigureZip(platform::Dialog* owner) {
    ConfigureZipDialog dialog;
    // Cancel, closing the window or a failed run all give 0.
    return dialog.runModal(owner) == 1 ? 1 : 0;
}

bool ArchiverConfigured() {
    const gui::CommonSettings& settings = gui::AppSettings().common;
    return CompressionAvailable(settings.archiverPath, settings.archiverExtension);
}

void ApplyCompressionRule(platform::Dialog& page, int boxId) {
    const bool usable = ArchiverConfigured();
    page.enable(boxId, usable);
    // A disabled box is also unchecked, so an earlier tick cannot stay in effect.
    if (!usable) page.check(boxId, false);
}

void CompressHtml(platform::Dialog* owner, const std::string& htmlPath) {
    struct stat info {};
    if (stat(htmlPath.c_str(), &info) != 0) {
        platform::MessageBox(owner, FormatMessage(gui::LangText(ids::text::kHtmlFileNotFound), {htmlPath}),
                             gui::LangText(ids::text::kWarningCaption),
                             platform::MbOk | platform::MbIconWarning);
        return;
    }
    const gui::CommonSettings& settings = gui::AppSettings().common;
    const ProgramLocation archiver = LocateArchiver(settings.archiverPath);
    std::optional<std::string> ignored;
    // The tool's result and output are both dropped here.
    RunTool(archiver.directory, archiver.file, ArchiverArguments(htmlPath, settings.archiverExtension),
            ignored);
}

} // namespace tools
