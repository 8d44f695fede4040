// The archiver settings dialog and the compression of one HTML file.
#pragma once

#include "gui/platform/dialog.h"
#include "ids/controls.h"

#include <string>

namespace tools {

class ConfigureZipDialog : public platform::Dialog {
  public:
    static constexpr int kPath = ids::configure_zip::kPath, kBrowse = ids::configure_zip::kBrowse,
                         kExtension = ids::configure_zip::kExtension;

    ConfigureZipDialog() : Dialog(ids::configure_zip::kTemplate) {}
    void onInit() override;
    void onCommand(int id, int code) override;
};

// Shows the dialog; 1 when it was left with OK (settings taken over and saved).
int ConfigureZip(platform::Dialog* owner);

// Whether the "Compress HTML" boxes of the pages can be used with the current settings.
bool ArchiverConfigured();

// Enables a page's "Compress HTML" box when the archiver can be used; otherwise
// the box is cleared and disabled, so that it never promises an archive.
void ApplyCompressionRule(platform::Dialog& page, int boxId);

// The archiver lintava ships, beside the program.
inline constexpr char kBundledArchiver[] = "lintava-zip";

// Adds the HTML file to "<path without .html>.<extension>" with the configured
// archiver, on the GUI thread. Only a missing HTML file is reported.
void CompressHtml(platform::Dialog* owner, const std::string& htmlPath);

} // namespace tools
