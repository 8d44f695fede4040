#include "text_layer_pages.h"

#include "extract_page.h"
#include "page_table.h"
#include "remove_page.h"

namespace modes {

void RegisterTextLayerPages() {
    gui::RegisterWizardPage(5, [] { return std::make_unique<ExtractPage>(); });
    gui::RegisterWizardPage(6, [] { return std::make_unique<RemovePage>(); });
}

} // namespace modes
