/*
 * Maps wizard page indexes to fixed descriptions and to the functions that build their pages.
 * FindPage searches kPages, and PageForMode turns a mode code into an index. CreateWizardPage
 * calls the factory registered for an index, or makes the mode page itself for index 0 when none
 * is registered.
 */
#include "gui/page_table.h"

#include "gui/mode_page.h"
#include "ids/strings.h"

#include <map>

namespace gui {

namespace {

constexpr PageInfo kPages[] = {
    {0, 1224, "mainSDLG", ids::text::kModePageTitle, ids::text::kNextButton},
    {1, 1217, "batchmodeSDLG", ids::text::kBatchPageTitle, ids::text::kNextButton},
    {2, 1221, "manualmodeSDLG", ids::text::kManualPageTitle, ids::text::kFinishButton},
    {3, 1219, "decoderSDLG", ids::text::kDecoderPageTitle, ids::text::kFinishButton},
    {4, 1218, "burnocrSDLG", ids::text::kBurnPageTitle, ids::text::kFinishButton},
    {5, 1220, "extractocrSDLG", ids::text::kExtractPageTitle, ids::text::kFinishButton},
    {6, 1223, "removeocrSDLG", ids::text::kRemovePageTitle, ids::text::kFinishButton},
    {7, 1222, "picturedumpSDLG", ids::text::kPictureDumpPageTitle, ids::text::kNextButton},
};

std::map<int, PageFactory>& Factories() {
    // A function-local static is built on its first call, so a registration from another file's
    // static initializer finds it ready.
    static std::map<int, PageFactory> factories;
    return factories;
}

} // namespace

const PageInfo* FindPage(int index) {
    for (const PageInfo& p : kPages)
        if (p.index == index) return &p;
    return nullptr;
}

int PageForMode(int mode) {
    // Mode 1 (manual) opens page 2 and mode 2 (batch) opens page 1; codes 3 to 7 keep their
    // number.
    switch (mode) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return mode;
    default:
        return -1;
    }
}

void RegisterWizardPage(int index, PageFactory factory) {
    // A second registration for an index replaces the first.
    Factories()[index] = std::move(factory);
}

std::unique_ptr<WizardPage> CreateWizardPage(int index) {
    const auto it = Factories().find(index);
    // An empty factory counts as none.
    if (it != Factories().end() && it->second) return it->second();
    if (index == 0) return std::make_unique<ModePage>();
    return nullptr;
}

} // namespace gui
