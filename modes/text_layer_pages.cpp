/*
 * Puts the extract page at wizard index 5 and the remove page at index 6, each made by a factory
 * lambda.
 */
#include "modes/text_layer_pages.h"

#include "gui/page_table.h"
#include "modes/extract_page.h"
#include "modes/remove_page.h"

namespace modes {

void RegisterTextLayerPages() {
    gui::RegisterWizardPage(5, [] { return std::make_unique<ExtractPage>(); });
    gui::RegisterWizardPage(6, [] { return std::make_unique<RemovePage>(); });
}

} // namespace modes
