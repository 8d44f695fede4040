/*
 * Registers the batch, manual, decoder, burn and picture-dump pages at wizard indices 1 to 4 and
 * 7, then calls RegisterTextLayerPages for indices 5 and 6, so indices 1 to 7 are each claimed
 * once here.
 */
#include "modes/workflow_pages.h"

#include "gui/page_table.h"
#include "modes/batch_mode_page.h"
#include "modes/burn_ocr_page.h"
#include "modes/decoder_page.h"
#include "modes/manual_mode_page.h"
#include "modes/picture_dump_page.h"
#include "modes/text_layer_pages.h"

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
