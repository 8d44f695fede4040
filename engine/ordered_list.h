// The small doubly linked list under the work-file list: sentinel head and tail
// nodes inside the list object, owning nodes destroyed through a virtual call,
// and a stable bottom-up merge sort.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

class ListNode {
  public:
    virtual ~ListNode() = default;
    // Orders this node against another: < 0, 0 or > 0.
    virtual int Compare(const ListNode& other) const = 0;
    virtual void Print(std::FILE* stream) const = 0;
    virtual void PrintRaw(std::FILE* stream) const = 0;

  private:
    friend class OrderedList;
    ListNode* prev_ = nullptr;
    ListNode* next_ = nullptr;
};

class TextNode : public ListNode {
  public:
    explicit TextNode(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    int Compare(const ListNode& other) const override;
    void Print(std::FILE* stream) const override;
    void PrintRaw(std::FILE* stream) const override;

  private:
    std::string text_;
};

class OrderedList {
  public:
    using Comparison = int (*)(const ListNode&, const ListNode&);
    using Visitor = void (*)(ListNode&, void* user);
    using Predicate = bool (*)(const ListNode&, void* user);

    OrderedList() { Init(); }
    ~OrderedList() { Clear(); }
    OrderedList(const OrderedList&) = delete;
    OrderedList& operator=(const OrderedList&) = delete;

    int Count() const { return count_; }
    void Clear();
    void InsertAfter(ListNode* position, ListNode* node); // takes ownership
    void PushFront(ListNode* node);
    void PushBack(ListNode* node);
    ListNode* UnlinkAfter(ListNode* position); // caller owns the result; null at the end
    void Unlink(ListNode* node);               // caller owns the node afterwards
    ListNode* First() const;
    ListNode* Last() const;
    ListNode* Next(const ListNode* node) const;
    ListNode* Prev(const ListNode* node) const;
    void ForEach(Visitor visitor, void* user);
    void MoveMatchingTo(OrderedList& other, Predicate predicate, void* user);
    // Stable: equal nodes keep their order.
    void Sort(Comparison comparison);

  private:
    struct Sentinel : ListNode {
        int Compare(const ListNode&) const override { return 0; }
        void Print(std::FILE*) const override {}
        void PrintRaw(std::FILE*) const override {}
    };
    void Init();
    Sentinel head_;
    Sentinel tail_;
    int count_ = 0;
};

// Byte-wise comparison with ASCII letters folded to lower case.
int CompareIgnoringAsciiCase(const std::string& a, const std::string& b);

} // namespace engine
