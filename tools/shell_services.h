// What the tool windows take from the desktop shell: localized texts, language
// pack texts for dialogs, message pumping and the archiver settings.
#pragma once

#include <string>

namespace platform {
class Dialog;
}

namespace tools {

// The text with this string id, as the active language pack has it.
std::string ToolText(int id);
// Sets a dialog's texts from its language-pack section.
void ApplyDialogTexts(platform::Dialog& dialog, const char* section);
// Dispatches the events waiting for the GUI thread.
void PumpToolMessages();
// Lets the GUI thread handle events for up to `milliseconds`, then returns.
void PumpToolMessagesFor(int milliseconds);

// The archiver settings (program path, extension without a dot) and their saving.
std::string& ArchiverPath();
std::string& ArchiverExtension();
void SaveArchiverSettings();

} // namespace tools
