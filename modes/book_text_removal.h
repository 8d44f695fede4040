// Removing the hidden text layer of one book: djvused works on a copy of the
// book (tools::BurnCopy), which replaces it only after a clean run. Needs no
// window, so that several books can be worked on at once on threads of their own.
#pragma once

#include <string>

namespace tools {
class BurnCopy;
class CancelToken;
} // namespace tools

namespace modes {

// The script that removes the text of pages first..last.
std::string RangeRemovalScript(int firstPage, int lastPage);

enum class RemovalEnd {
    Done,         // the book was saved without the text
    Failed,       // the book is as it was (reason says why)
    ScriptFailed, // the range script could not be written (reason says why)
    ToolMissing,  // djvused could not be started
    Cancelled,    // the run was cancelled: the book is as it was
};

struct BookRemoval {
    RemovalEnd end = RemovalEnd::Failed;
    std::string reason;
};

// Removes the text of every page (firstPage 0) or of pages firstPage..lastPage
// from the book of `copy`.
BookRemoval RemoveBookText(tools::BurnCopy& copy, int firstPage, int lastPage,
                           const tools::CancelToken* cancel = nullptr);

} // namespace modes
