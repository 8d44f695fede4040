// Joins the pages that extract and remove hidden text layers to the wizard.
#pragma once

namespace modes {

// Registers the extract page (index 5) and the remove page (index 6).
void RegisterTextLayerPages();

} // namespace modes
