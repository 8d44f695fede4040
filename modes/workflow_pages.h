// Joins the workflow pages and the engine's message boxes to the desktop program.
#pragma once

namespace modes {

// The engine's check failures become message boxes captioned "Error".
void InstallEngineHooks();

// Registers every workflow page of this folder with the wizard's page table
// (and installs the engine hooks).
void RegisterWorkflowPages();

} // namespace modes
