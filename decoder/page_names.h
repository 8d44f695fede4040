// Names of the decoded page images: a prefix per book, then the page number.
#pragma once

#include <string>

namespace decoder {

// How the decoder page names a book's images.
struct PrefixChoice {
    bool numbered = false;  // "Automatic (increased) with prefix:": prefix text, book number, "_"
    bool letters = false;   // two letters per book: aa_, ab_, ..., az_, ba_, ...
    std::string prefixText; // the page's prefix field, for the numbered naming
};

// The prefix of book `book` (from 0) whose list text (the book's file name) is
// `listText`: numbered, else by letters, else the list text with blanks turned
// into "_" and a closing "_".
std::string BookImagePrefix(const PrefixChoice& choice, int book, const std::string& listText);

// folder/prefix + the page in four digits + "." + the format's extension.
std::string PageImageName(const std::string& folder, const std::string& prefix, int page,
                          const std::string& format);

} // namespace decoder
