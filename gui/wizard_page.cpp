/*
 * Implements the page protocol by forwarding each title, button text, button state and drop
 * registration to the frame, which is reached by casting the page's parent dialog. startPage
 * records the Next text id so that RefreshTexts can set the button texts again after a change of
 * language.
 */
#include "gui/wizard_page.h"

#include "gui/language_pack.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"

namespace gui {

// The static cast does no check, so every page must be created as a child of the WizardFrame.
WizardFrame& WizardPage::frame() const {
    return *static_cast<WizardFrame*>(parentDialog());
}

void WizardPage::startPage(int nextTextId, bool isModePage) {
    nextTextId_ = nextTextId;
    setFrameTitle(LangText(titleTextId_));
    // The call is qualified, so only the base texts are set here and no override's RefreshTexts
    // runs from startPage.
    WizardPage::RefreshTexts();
    enablePrev(!isModePage);
    enableNext(isModePage);
}

void WizardPage::RefreshTexts() {
    // A page that never called startPage keeps whatever button texts the frame already shows.
    if (nextTextId_ == 0) return;
    setNextText(LangText(nextTextId_));
    setPrevText(LangText(ids::text::kPrevButton));
}

void WizardPage::setFrameTitle(const std::string& text) {
    frame().setText(WizardFrame::kTitleLine, text);
}
void WizardPage::setNextText(const std::string& text) {
    frame().setText(WizardFrame::kNext, text);
}
void WizardPage::setPrevText(const std::string& text) {
    frame().setText(WizardFrame::kPrev, text);
}
void WizardPage::enableNext(bool on) {
    frame().enable(WizardFrame::kNext, on);
}
void WizardPage::enablePrev(bool on) {
    frame().enable(WizardFrame::kPrev, on);
}
void WizardPage::acceptFrameDrops(bool on) {
    frame().acceptDrops(on);
}

bool WizardPage::onHelp() {
    frame().OpenHelp(frame().currentPageIndex);
    return true;
}

} // namespace gui
