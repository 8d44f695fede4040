// Runs djvused on the one worker thread while the GUI thread keeps handling
// events, so that a page stays responsive during a long run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace modes {

// The runner's result; see process_runner.h.
int RunDjvusedKeepingAlive(const std::string& arguments, std::size_t outputLimit,
                           std::optional<std::string>& output, bool* outputCut = nullptr);

} // namespace modes
