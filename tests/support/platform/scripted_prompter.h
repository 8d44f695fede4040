// The Prompter of tests: answers come from a script, every question is kept.
// Creating one installs it; destroying it puts back the previous Prompter.
#pragma once

#include "gui/platform/prompter.h"

#include <deque>

namespace platform {

class ScriptedPrompter : public Prompter {
  public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // Answers, used in order. Without one a message box answers Cancel (No
    // for Yes/No, OK for OK only) and a chooser or browser is cancelled; such
    // calls are counted as unscripted.
    void answerMessage(int id) { messageAnswers_.push_back(id); }
    void answerFiles(std::vector<std::string> paths) { fileAnswers_.push_back(std::move(paths)); }
    void answerFolder(std::string folder) { folderAnswers_.push_back(std::move(folder)); }

    struct Message {
        std::string text;
        std::string caption;
        unsigned style = 0;
        bool hasOwner = false;
    };
    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<std::string>& folderRequests() const { return folderRequests_; }
    int unscripted() const { return unscripted_; }
    void clear();

    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) override;
    std::vector<std::string> chooseFiles(QWidget* owner, const FileRequest& request) override;
    std::string browseFolder(QWidget* owner, const std::string& initialFolder) override;

  private:
    Prompter* previous_;
    std::deque<int> messageAnswers_;
    std::deque<std::vector<std::string>> fileAnswers_;
    std::deque<std::string> folderAnswers_;
    std::vector<Message> messages_;
    std::vector<FileRequest> fileRequests_;
    std::vector<std::string> folderRequests_;
    int unscripted_ = 0;
};

} // namespace platform
