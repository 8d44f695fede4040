/*
 * Builds one page's block of the extract script: a separator, a "select N" line (page 3 gives
 * "select 3"), then the page's text unchanged.
 */
#include "modes/extract_text_file.h"

namespace modes {

std::string ExtractFilePageBlock(int page, std::string_view pageText) {
    std::string block = "# -------------------------------------\r\nselect " + std::to_string(page) + "\r\n";
    block += pageText;
    return block;
}

} // namespace modes
