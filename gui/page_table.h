// The wizard's pages by index: dialog, language section, title and the text
// of the Next/Finish button, and how a page of each index is made.
#pragma once

#include <functional>
#include <memory>

namespace gui {

class WizardPage;

struct PageInfo {
    int index;
    int dialogId;
    const char* section;
    int titleId;
    int nextTextId; // ids::text::kNextButton or kFinishButton
};

// The entry of page `index`, or null.
const PageInfo* FindPage(int index);

// The page index a mode code leads to (codes 1 and 2 are swapped), or -1.
int PageForMode(int mode);

// Workflow pages register how they are made; an index without a registered
// page (other than the mode page) has none.
using PageFactory = std::function<std::unique_ptr<WizardPage>()>;
void RegisterWizardPage(int index, PageFactory factory);
std::unique_ptr<WizardPage> CreateWizardPage(int index);

} // namespace gui
