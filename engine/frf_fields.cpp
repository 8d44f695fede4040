/*
 * Compares a fixed 29-byte name from the stream with the expected text, ignoring letter case: a
 * short read gives FRF_READ_FAILED and any differing byte FRF_BAD_FORMAT.
 */
#include "engine/frf_fields.h"

#include <cctype>

namespace engine {

int ExpectExtendedLayoutName(FrfStream& s) {
    static const char kName[] = "TextLayout.ExtendedLayoutInfo";
    std::string text;
    if (!s.ReadByteString(text, sizeof kName - 1)) return FRF_READ_FAILED;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(kName[i])))
            return FRF_BAD_FORMAT;
    }
    return FRF_OK;
}

} // namespace engine
