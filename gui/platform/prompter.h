// Message boxes, file choosers and the folder browser all go through one
// Prompter, so that tests can replace the real windows by scripted answers.
#pragma once

#include <string>
#include <vector>

class QWidget;

class QFileDialog;

namespace platform {

class Dialog;

// Message-box styles: one button set plus one icon (Windows values).
enum MessageStyle : unsigned {
    MbOk = 0x0,
    MbOkCancel = 0x1,
    MbYesNoCancel = 0x3,
    MbYesNo = 0x4,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
};
constexpr unsigned kMbButtonMask = 0xF;
constexpr unsigned kMbIconMask = 0x70;

// One line of a chooser's filter list: "DJVU Files" and "*.djvu;*.djv".
struct FileFilter {
    std::string text;
    std::string pattern;
};

enum class FileMode { Open, OpenMany, Save };

struct FileRequest {
    FileMode mode = FileMode::Open;
    std::string title;
    std::string initialFolder;
    std::string proposedName; // save: the name offered
    std::vector<FileFilter> filters;
    std::string defaultExtension; // save: added to a name without one; without the dot
    bool executablesOnly = false; // open: lists folders and executable files only
};

class Prompter {
  public:
    virtual ~Prompter() = default;
    // Returns IdOk, IdCancel, IdYes or IdNo.
    virtual int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                           unsigned style) = 0;
    // Full paths of the chosen files; empty when cancelled.
    virtual std::vector<std::string> chooseFiles(QWidget* owner, const FileRequest& request) = 0;
    // The chosen folder, or empty when cancelled.
    virtual std::string browseFolder(QWidget* owner, const std::string& initialFolder) = 0;
};

// The Prompter in use: the real windows unless a test installed its own.
Prompter& Prompts();
// Installs `p` (not owned); null goes back to the real windows.
void SetPrompter(Prompter* p);

// Shortcuts for dialogs: the owner may be null.
int MessageBox(const Dialog* owner, const std::string& text, const std::string& caption, unsigned style);
std::vector<std::string> ChooseFiles(const Dialog* owner, const FileRequest& request);
std::string BrowseFolder(const Dialog* owner, const std::string& initialFolder);

// The Qt name filter for one filter line ("DJVU Files (*.djvu *.djv)").
std::string QtFilterText(const FileFilter& filter);

// Prepares Qt's file dialog for a request, as the real chooser shows it.
void SetUpFileDialog(QFileDialog& dialog, const FileRequest& request);

} // namespace platform
