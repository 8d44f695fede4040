// The wizard frame: the one main window. It shows one page at a time inside
// its position box, lists the language packs, chooses the help language and
// opens the help.
#pragma once

#include "gui/platform/dialog.h"
#include "gui/wizard_page.h"
#include "ids/controls.h"

#include <QAction>
#include <QFont>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>

namespace gui {

class WizardFrame : public platform::Dialog {
  public:
    enum Control : int {
        kContactLine = ids::wizard_frame::kContactLine,
        kPositionBox = ids::wizard_frame::kPositionBox,
        kTitleLine = ids::wizard_frame::kTitleLine,
        kNext = ids::wizard_frame::kNextButton,
        kPrev = ids::wizard_frame::kPrevButton,
        kExit = ids::wizard_frame::kExitButton,
        kHelp = ids::wizard_frame::kHelpButton,
        kLanguageList = ids::wizard_frame::kLanguageList,
        kRussianHelp = ids::wizard_frame::kRussianHelp,
        kEnglishHelp = ids::wizard_frame::kEnglishHelp,
        kRadioEnd = ids::wizard_frame::kRadioEnd,
        kPictureCaption = ids::wizard_frame::kProgramPicture,
        kCreditProgram = ids::wizard_frame::kCreditProgram,
        kCreditYears = ids::wizard_frame::kCreditYears,
        kCreditThanks = ids::wizard_frame::kCreditThanks,
        kRunSummary = ids::wizard_frame::kRunSummary,
    };
    static constexpr int kAboutCommand = 0x7FFF;
    static constexpr const char* kContactAddress = "lintava@example.org";

    WizardFrame();
    ~WizardFrame() override;

    // Replaces the current page by page `index` of the page table.
    void ShowWizardPage(int index);
    // Applies the current page's pack section and sets the title line.
    void RefreshPageTexts();
    // Texts of the frame that come from the string table (the About entry,
    // the help window's caption), after a change of language.
    void RefreshFrameTexts();
    // Help: context 0 is the contents, 1 to 7 the pages.
    void OpenHelp(int context);
    // The line that tells what the last run did; empty hides it.
    void SetRunSummary(const std::string& text);
    void CloseHelp();

    WizardPage* currentPage() const { return page_.get(); }
    // Exit was asked for: the frame has ended, or ends once the page's run has.
    // Runs look at this between their steps.
    bool exitRequested() const { return exitPending_ || ended(); }

    // Frame state.
    int currentPageIndex = -1;
    int selectedMode = 2;
    const char* currentSection = nullptr;
    bool helpOpen = false;
    QFont titleFont;

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;
    void onDrop(const std::vector<std::string>& paths) override;
    bool onHelp() override;

  private:
    void FillLanguageList();
    void ChooseLanguageItem(int item);
    void FitPageAreaToEveryPage();
    // Selects the help that goes with the interface's language.
    void FollowLanguageWithHelp();
    void SetEnglishHelp(bool english);
    std::string PackLocale() const; // the pack's "locale", or empty
    // Exit and the close box: at once, or after the page's run has ended.
    void Exit();
    void EndWhenPageMayClose();
    std::unique_ptr<WizardPage> page_;
    std::string packPath_; // the pack in use, or empty for the built-in texts
    QPointer<QAction> about_;
    bool exitPending_ = false;
    QPointer<QTimer> exitWait_;
};

// The frame of the running program, or null.
WizardFrame* CurrentFrame();

// The title font: "Impact" when installed, else a bold condensed sans serif.
QFont MakeTitleFont();

} // namespace gui
