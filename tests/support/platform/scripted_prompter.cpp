/*
 * A Prompter that installs itself on construction and answers each kind of question from its own
 * FIFO queue, recording every question whether or not an answer was queued.
 */
#include "tests/support/platform/scripted_prompter.h"

#include "gui/platform/dialog.h"

namespace platform {

// previous_ is read before SetPrompter installs this one, so the destructor can reinstall it;
// nested instances must be destroyed in reverse order of creation.
ScriptedPrompter::ScriptedPrompter() : previous_(&Prompts()) {
    SetPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() {
    SetPrompter(previous_);
}

// Drops queued answers and recorded questions; previous_ is kept, so this prompter stays
// installed.
void ScriptedPrompter::clear() {
    messageAnswers_.clear();
    fileAnswers_.clear();
    folderAnswers_.clear();
    messages_.clear();
    fileRequests_.clear();
    folderRequests_.clear();
    unscripted_ = 0;
}

int ScriptedPrompter::messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                                 unsigned style) {
    messages_.push_back({text, caption, style, owner != nullptr});
    if (!messageAnswers_.empty()) {
        const int id = messageAnswers_.front();
        messageAnswers_.pop_front();
        return id;
    }
    ++unscripted_;
    // Only the button bits choose the fallback: MbYesNo gives IdNo, MbOk gives IdOk, any other set
    // gives IdCancel.
    switch (style & kMbButtonMask) {
    case MbOk:
        return IdOk;
    case MbYesNo:
        return IdNo;
    default:
        return IdCancel;
    }
}

std::vector<std::string> ScriptedPrompter::chooseFiles(QWidget*, const FileRequest& request) {
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) {
        ++unscripted_;
        return {};
    }
    std::vector<std::string> paths = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return paths;
}

std::string ScriptedPrompter::browseFolder(QWidget*, const std::string& initialFolder) {
    folderRequests_.push_back(initialFolder);
    if (folderAnswers_.empty()) {
        ++unscripted_;
        return {};
    }
    std::string folder = std::move(folderAnswers_.front());
    folderAnswers_.pop_front();
    return folder;
}

} // namespace platform
