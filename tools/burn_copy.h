// djvused saves a book straight over itself, so a failure or a full disk while it
// saves would leave a broken book. A burn therefore works on a copy beside the
// book (a work file of its own, see work_files.h) and moves the copy over the
// book only when djvused succeeded. The copy gets the book's mode and, where the
// system permits, its owner and group before it takes the book's place.
#pragma once

#include <string>

namespace tools {

class BurnCopy {
  public:
    // The book's own file (links followed), when it exists.
    explicit BurnCopy(const std::string& bookPath);
    ~BurnCopy() { Discard(); }
    BurnCopy(const BurnCopy&) = delete;
    BurnCopy& operator=(const BurnCopy&) = delete;

    // Copies the book; false when that fails (the book is untouched; Reason()
    // says why). A book that may not be written is refused. A book that does not
    // exist yet is worked on directly (djvused reports it).
    bool Prepare();
    // The file for djvused to work on: the copy, or the book itself.
    const std::string& WorkPath() const { return prepared_ ? copy_ : book_; }
    // Moves the burned copy over the book in one step; false when that fails (the
    // copy is removed, the book untouched; Reason() says why).
    bool Commit();
    // Removes the copy now (djvused has ended).
    void Discard();
    // After a cancel djvused may still write the copy: it is removed once no
    // abandoned tool is left (see RemoveAbandonedBurnCopies).
    void DiscardLater();
    // The system's reason for the last failure of Prepare or Commit.
    const std::string& Reason() const { return reason_; }
    // How many more names (hard links) the book has: they would keep the old
    // book once the copy takes its place under this name.
    unsigned OtherNames() const;

  private:
    bool Fail(int error);

    std::string book_;
    std::string copy_;
    std::string reason_;
    bool prepared_ = false;
};

// Removes the copies of cancelled burns once no abandoned tool runs any more.
void RemoveAbandonedBurnCopies();

} // namespace tools
