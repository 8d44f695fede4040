// Walks a book's page range text ("3-5, 9"; empty or "all" for every page),
// handing out the pages to decode one at a time.
#pragma once

#include <string>
#include <string_view>

namespace decoder {

class PageRangeWalker {
  public:
    // Starts over: no range (every page) when the text is empty or begins with
    // "all" in any letter case, else the items of the text from its start.
    void ResetPageRange(std::string_view text);

    // The next page after `page` (start with 0): returns 1 with `page` set, or 0
    // when the range is used up. `count` is the book's page count, -1 when it is
    // unknown (then pages up to 1,000,000 are handed out). An item that is 0 or
    // not a number ends the walk, and so does a page beyond the book, even when
    // later items would fit; once it has returned 0 it stays at 0 until the next
    // reset. "5-3" is the page 5 alone.
    int GetNextPage(int count, int& page);

  private:
    bool ReadItem();

    bool hasRange_ = false;
    std::string text_;
    std::size_t next_ = 0; // where the next item starts in text_
    int lo_ = 0;           // next page of the current item
    int hi_ = 0;           // end of the current item, exclusive
    bool ended_ = false;
};

} // namespace decoder
