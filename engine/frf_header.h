// The work-file header: magic, version, name list, flag and image sections, page
// geometry and the frame directory. Starts the page in the writer.
#pragma once

#include "engine/frf_file_info.h"

#include <string>

namespace engine {

// step: the caller's step counter, advanced section by section so that a failure
// names where reading stopped. Returns FRF_OK, FRF_READ_FAILED or FRF_BAD_FORMAT.
int ReadFrfHeader(FrfContext& context, int& step);

// The part of an image path after its last "\" (else after its last "/").
std::string ImageFileNameOnly(const std::string& path);

} // namespace engine
