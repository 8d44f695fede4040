// Joins the workflow pages to the desktop program.
#pragma once

namespace modes {

// Registers every workflow page of this folder with the wizard's page table.
void RegisterWorkflowPages();

} // namespace modes
