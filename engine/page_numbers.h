// DjVu page numbers for the files of a run: consecutive numbers that pass over
// listed pages, or the digits that end a file's name.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Adds 1 to the counter, and keeps adding 1 while it equals a skipped page.
void NextPageNumber(int& counter, int skipCount, const uint16_t* skipList);

// The number formed by the digits that end the name's stem (the path up to its
// last "."); 1 when there are none or they read 0.
int PageNumberFromName(const std::string& path);

} // namespace engine
