// The base of every wizard page: a child dialog of the frame that keeps the
// page protocol (title line, Next/Prev texts and states, settings read on
// creation and written on destruction, F1 to the frame's help, drops).
#pragma once

#include "gui/page_table.h"
#include "gui/platform/dialog.h"

#include <string>

namespace gui {

class WizardFrame;

class WizardPage : public platform::Dialog {
  public:
    WizardPage(int dialogId, const char* section, int titleTextId)
        : Dialog(dialogId), section_(section), titleTextId_(titleTextId) {}

    const char* section() const { return section_; }
    int titleTextId() const { return titleTextId_; }

    // The frame that shows this page (valid while the page exists).
    WizardFrame& frame() const;

    // The usual opening: the title line, Next/Finish text `nextTextId`, Prev
    // text ids::text::kPrevButton; the mode page (isModePage) disables Prev and enables Next,
    // every other page enables Prev and disables Next.
    void startPage(int nextTextId, bool isModePage = false);
    // After a change of language (the frame has applied the page's section
    // and set the title line): sets the page's texts that come from the
    // string table. The base sets the Next/Finish and Prev texts that
    // startPage set; pages that show more such texts add theirs.
    virtual void RefreshTexts();
    void setFrameTitle(const std::string& text);
    void setNextText(const std::string& text);
    void setPrevText(const std::string& text);
    void enableNext(bool on);
    void enablePrev(bool on);
    // Registers (or withdraws) the frame window for dropped files; drops then
    // arrive in onDrop.
    void acceptFrameDrops(bool on);

    // F1 in a page opens the help at the current page's context.
    bool onHelp() override;

    // The frame's Exit (or close) while the page's run goes on, that is while
    // mayClose() refuses: the run is to end at its next safe point, as its own
    // Stop ends it. The frame closes once mayClose() allows it. The default
    // lets the run go on to its end.
    virtual void stopRun() {}

  private:
    const char* section_;
    int titleTextId_;
    int nextTextId_ = 0; // 0 until startPage
};

} // namespace gui
