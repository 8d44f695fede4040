// One OCR text file through the converter to HTML, the page and the error
// report going to /dev/null.
#include "modes/text_layer_html.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    if (size == 0) return 0;
    std::FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (input == nullptr) return 0;
    modes::ConvertTextLayerToHtml(input, sink, "fuzz.djvu", sink);
    std::fclose(input);
    return 0;
}
