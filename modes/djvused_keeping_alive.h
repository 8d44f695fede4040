// Runs an outside program on a worker thread of its own while the GUI thread keeps
// handling events, so that a page stays responsive during a long run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace modes {

// The runner's result; see process_runner.h.
int RunToolKeepingAlive(const std::string& directory, const std::string& program,
                        const std::vector<std::string>& arguments, std::size_t outputLimit,
                        std::optional<std::string>& output, bool* outputCut = nullptr);

// The same for djvused.
int RunDjvusedKeepingAlive(const std::vector<std::string>& arguments, std::size_t outputLimit,
                           std::optional<std::string>& output, bool* outputCut = nullptr);

} // namespace modes
