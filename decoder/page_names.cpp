/*
 * Forms each book's image prefix and, from it, the full path of every page image.
 */
#include "decoder/page_names.h"

#include <algorithm>
#include <cstdio>

namespace decoder {

std::string BookImagePrefix(const PrefixChoice& choice, int book, const std::string& listText) {
    char text[32];
    if (choice.numbered) {
        // Book 0 with prefix text "scan" gives "scan001_": the book's position counted from 1, in
        // three digits.
        std::snprintf(text, sizeof text, "%03d_", book + 1);
        return choice.prefixText + text;
    }
    if (choice.letters) {
        // Book 27 gives "bb_": the first letter counts whole groups of 26, the second the
        // remainder.
        std::snprintf(text, sizeof text, "%c%c_", 'a' + book / 26, 'a' + book % 26);
        return text;
    }
    std::string prefix = listText;
    std::replace(prefix.begin(), prefix.end(), ' ', '_');
    return prefix + "_";
}

std::string PageImageName(const std::string& folder, const std::string& prefix, int page,
                          const std::string& format) {
    char number[32];
    // Page 7 with folder "out", prefix "aa_" and format "tif" gives "out/aa_0007.tif".
    std::snprintf(number, sizeof number, "%04d.", page);
    return folder + "/" + prefix + number + format;
}

} // namespace decoder
