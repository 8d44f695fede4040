#include "workflow_pages.h"

#include "batch_mode_page.h"
#include "burn_ocr_page.h"
#include "decoder_page.h"
#include "manual_mode_page.h"
#include "page_table.h"
#include "picture_dump_page.h"
#include "text_layer_pages.h"

namespace modes {

void RegisterWorkflowPages() {
    gui::RegisterWizardPage(1, [] { return std::make_unique<BatchModePage>(); });
    gui::RegisterWizardPage(2, [] { return std::make_unique<ManualModePage>(); });
    gui::RegisterWizardPage(3, [] { return std::make_unique<DecoderPage>(); });
    gui::RegisterWizardPage(4, [] { return std::make_unique<BurnOcrPage>(); });
    gui::RegisterWizardPage(7, [] { return std::make_unique<PictureDumpPage>(); });
    RegisterTextLayerPages();
}

} // namespace modes
