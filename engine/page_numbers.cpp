#include "engine/page_numbers.h"

#include <algorithm>

namespace engine {

void NextPageNumber(int& counter, int skipCount, const uint16_t* skipList) {
    auto skipped = [&](int page) {
        return skipList != nullptr && skipCount > 0 &&
               std::find(skipList, skipList + skipCount, page) != skipList + skipCount;
    };
    // Past the largest int the counter turns negative (without overflowing), which
    // the driver reports as a missing page number.
    do {
        counter = static_cast<int>(static_cast<unsigned>(counter) + 1u);
    } while (skipped(counter));
}

int PageNumberFromName(const std::string& path) {
    std::size_t dot = path.rfind('.');
    std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    std::size_t start = stem.size();
    while (start > 0 && stem[start - 1] >= '0' && stem[start - 1] <= '9') --start;
    // Only the last nine digits count, so the number always fits.
    if (stem.size() - start > 9) start = stem.size() - 9;
    int number = 0;
    for (std::size_t i = start; i < stem.size(); ++i) number = number * 10 + (stem[i] - '0');
    return number == 0 ? 1 : number;
}

} // namespace engine
