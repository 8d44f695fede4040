// The wizard frame: the one main window. It shows one page at a time inside
// its position box, lists the language packs, chooses the help language and
// opens the help.
#pragma once

#include "dialog.h"
#include "wizard_page.h"

#include <QAction>
#include <QFont>
#include <QPointer>

#include <memory>
#include <string>

namespace gui {

class WizardFrame : public platform::Dialog {
  public:
    enum Control : int {
        kContactLine = 21210,
        kPositionBox = 21211,
        kTitleLine = 21212,
        kNext = 21213,
        kPrev = 21214,
        kExit = 2,
        kHelp = 9,
        kLanguageList = 28415,
        kRussianHelp = 28426,
        kEnglishHelp = 28427,
        kRadioEnd = 28428,
    };
    static constexpr int kAboutCommand = 0x7FFF;
    static constexpr const char* kContactAddress = "lintava@example.org";
    static constexpr int kHelpTitleText = 25104;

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
    void CloseHelp();

    WizardPage* currentPage() const { return page_.get(); }

    // Frame state.
    int nCurrentPage = -1;
    int nSelectedMode = 2;
    const char* szCurrentSection = nullptr;
    bool bHelpOpen = false;
    QFont hTitleFont;

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;
    void onDrop(const std::vector<std::string>& paths) override;
    bool onHelp() override;

  private:
    void FillLanguageList();
    void ChooseLanguageItem(int item);
    std::unique_ptr<WizardPage> page_;
    QPointer<QAction> about_;
};

// The frame of the running program, or null.
WizardFrame* CurrentFrame();

// The title font: "Impact" when installed, else a bold condensed sans serif.
QFont MakeTitleFont();

} // namespace gui
