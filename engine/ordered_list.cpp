/*
 * Implements a doubly linked list whose head_ and tail_ sentinels live in the list object, so
 * inserting and unlinking need no end cases. First, Last, Next and Prev return null instead of a
 * sentinel. Linked nodes are owned by the list and deleted by Clear through their virtual
 * destructor, while Unlink hands a node back to the caller. Sort relinks the nodes in place
 * without allocating.
 */
#include "ordered_list.h"

#include <cstring>

namespace engine {

// Returns the difference of the first pair of folded bytes that differ, or else orders the shorter
// string first. Example: "Abc" against "abD" compares c with d and returns -1; "ab" against "abc"
// also returns -1.
int CompareIgnoringAsciiCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int d = lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int TextNode::Compare(const ListNode& other) const {
    // Assumes the other node is a TextNode; compares bytes without folding case.
    const auto& o = static_cast<const TextNode&>(other);
    return text_.compare(o.text_);
}

void TextNode::Print(std::FILE* stream) const {
    // %s stops at the first NUL byte, while PrintRaw writes every byte.
    std::fprintf(stream, "%s", text_.c_str());
}

void TextNode::PrintRaw(std::FILE* stream) const {
    std::fwrite(text_.data(), 1, text_.size(), stream);
}

void OrderedList::Init() {
    head_.prev_ = nullptr;
    // An empty list is the two sentinels linked to each other.
    head_.next_ = &tail_;
    tail_.prev_ = &head_;
    tail_.next_ = nullptr;
    count_ = 0;
}

void OrderedList::Clear() {
    ListNode* node = head_.next_;
    while (node != &tail_) {
        ListNode* next = node->next_;
        // Nodes are deleted through the virtual destructor; the sentinels are members and are only
        // relinked.
        delete node;
        node = next;
    }
    Init();
}

void OrderedList::InsertAfter(ListNode* position, ListNode* node) {
    // The node must not be in any list; position may be head_ to insert first.
    node->prev_ = position;
    node->next_ = position->next_;
    position->next_->prev_ = node;
    position->next_ = node;
    ++count_;
}

void OrderedList::PushFront(ListNode* node) {
    InsertAfter(&head_, node);
}

void OrderedList::PushBack(ListNode* node) {
    // When the list is empty, tail_.prev_ is head_, so this inserts the first node.
    InsertAfter(tail_.prev_, node);
}

void OrderedList::Unlink(ListNode* node) {
    node->prev_->next_ = node->next_;
    node->next_->prev_ = node->prev_;
    node->prev_ = node->next_ = nullptr;
    --count_;
}

ListNode* OrderedList::UnlinkAfter(ListNode* position) {
    ListNode* node = position->next_;
    // Null when position is the last node or tail_.
    if (node == nullptr || node == &tail_) return nullptr;
    Unlink(node);
    return node;
}

ListNode* OrderedList::First() const {
    return head_.next_ == &tail_ ? nullptr : head_.next_;
}

ListNode* OrderedList::Last() const {
    return tail_.prev_ == &head_ ? nullptr : tail_.prev_;
}

ListNode* OrderedList::Next(const ListNode* node) const {
    return node->next_ == &tail_ ? nullptr : node->next_;
}

ListNode* OrderedList::Prev(const ListNode* node) const {
    return node->prev_ == &head_ ? nullptr : node->prev_;
}

void OrderedList::ForEach(Visitor visitor, void* user) {
    for (ListNode* node = First(); node != nullptr;) {
        ListNode* next = Next(node); // the visitor may not unlink, but be safe
        visitor(*node, user);
        node = next;
    }
}

void OrderedList::MoveMatchingTo(OrderedList& other, Predicate predicate, void* user) {
    for (ListNode* node = First(); node != nullptr;) {
        // The next node is taken before Unlink, which nulls the links. Matching nodes keep their
        // order at the back of other.
        ListNode* next = Next(node);
        if (predicate(*node, user)) {
            Unlink(node);
            other.PushBack(node);
        }
        node = next;
    }
}

void OrderedList::Sort(Comparison comparison) {
    if (count_ < 2) return;
    // Bottom-up merge sort over the next links of a null-terminated chain;
    // the previous links are rebuilt afterwards.
    ListNode* list = head_.next_;
    // Cutting the last real node's next link ends the chain with null, which the run counting
    // below relies on.
    tail_.prev_->next_ = nullptr;
    // Each pass merges neighbouring runs of width nodes, and a pass with a single merge leaves one
    // sorted run. Example: 3 1 2 5 4 becomes 1 3 2 5 4 after 3 merges, then 1 2 3 5 4 after 2,
    // then 1 2 3 4 5 after 1, and stops.
    for (int width = 1;; width *= 2) {
        ListNode* merged = nullptr;
        ListNode** link = &merged;
        ListNode* rest = list;
        int merges = 0;
        while (rest != nullptr) {
            ++merges;
            ListNode* first = rest;
            int firstSize = 0;
            while (rest != nullptr && firstSize < width) {
                rest = rest->next_;
                ++firstSize;
            }
            ListNode* second = rest;
            int secondSize = 0;
            while (rest != nullptr && secondSize < width) {
                rest = rest->next_;
                ++secondSize;
            }
            while (firstSize > 0 || secondSize > 0) {
                // On ties the first run wins, which keeps the sort stable. from refers to first or
                // second itself, so advancing it advances that run.
                bool takeSecond = firstSize == 0 || (secondSize > 0 && comparison(*first, *second) > 0);
                ListNode*& from = takeSecond ? second : first;
                *link = from;
                link = &from->next_;
                from = from->next_;
                --(takeSecond ? secondSize : firstSize);
            }
        }
        *link = nullptr;
        list = merged;
        if (merges <= 1) break;
    }
    // The previous links and the sentinels' links are rebuilt from the sorted next chain.
    ListNode* prev = &head_;
    for (ListNode* node = list; node != nullptr; node = node->next_) {
        prev->next_ = node;
        node->prev_ = prev;
        prev = node;
    }
    prev->next_ = &tail_;
    tail_.prev_ = prev;
}

} // namespace engine
