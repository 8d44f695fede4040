#include "page_table.h"

#include "mode_page.h"
#include "placeholder_page.h"

#include <map>

namespace gui {

namespace {

constexpr PageInfo kPages[] = {
    {0, 1224, "mainSDLG", 25030, 25017},       {1, 1217, "batchmodeSDLG", 25032, 25017},
    {2, 1221, "manualmodeSDLG", 25033, 25018}, {3, 1219, "decoderSDLG", 25031, 25018},
    {4, 1218, "burnocrSDLG", 25034, 25018},    {5, 1220, "extractocrSDLG", 25035, 25018},
    {6, 1223, "removeocrSDLG", 25036, 25018},  {7, 1222, "picturedumpSDLG", 25037, 25017},
};

std::map<int, PageFactory>& Factories() {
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
    Factories()[index] = std::move(factory);
}

std::unique_ptr<WizardPage> CreateWizardPage(int index) {
    const auto it = Factories().find(index);
    if (it != Factories().end() && it->second) return it->second();
    if (index == 0) return std::make_unique<ModePage>();
    if (const PageInfo* info = FindPage(index)) return std::make_unique<PlaceholderPage>(*info);
    return nullptr;
}

} // namespace gui
