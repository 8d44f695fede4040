// djvused saves a book straight over itself, so a failure or a full disk while it
// saves would leave a broken book. A burn therefore works on a copy beside the
// book and moves the copy over the book only when djvused succeeded.
#pragma once

#include <string>

namespace tools {

class BurnCopy {
  public:
    // The book's own file (links followed), when it exists.
    explicit BurnCopy(const std::string& bookPath);

    // Copies the book; false when that fails (the book is untouched). A book that
    // does not exist yet is worked on directly (djvused reports it).
    bool Prepare();
    // The file for djvused to work on: the copy, or the book itself.
    const std::string& WorkPath() const { return prepared_ ? copy_ : book_; }
    // Moves the burned copy over the book in one step; false when that fails (the
    // copy is removed, the book untouched).
    bool Commit();
    // Removes the copy now (djvused has ended).
    void Discard();
    // After a cancel djvused may still write the copy: it is removed once no
    // abandoned tool is left (see RemoveAbandonedBurnCopies).
    void DiscardLater();

  private:
    std::string book_;
    std::string copy_;
    bool prepared_ = false;
};

// Removes the copies of cancelled burns once no abandoned tool runs any more.
void RemoveAbandonedBurnCopies();

} // namespace tools
