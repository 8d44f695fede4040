/*
 * Tests OrderedList, a linked list of ListNode objects, here holding TextNode entries. Sort takes
 * a three-way comparator and must keep tied nodes in order, and the prev links must stay right,
 * which the backward walk checks. The other tests check that unlinking, pushing at either end,
 * moving matching nodes to a second list and clearing all keep the links and Count right.
 */
#include "ordered_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace engine;

namespace {

std::vector<std::string> Texts(const OrderedList& list) {
    std::vector<std::string> out;
    // The cast assumes every node in the list is a TextNode, which holds for all lists built in
    // this file.
    for (ListNode* n = list.First(); n != nullptr; n = list.Next(n))
        out.push_back(static_cast<TextNode*>(n)->Text());
    return out;
}

std::vector<std::string> TextsBackwards(const OrderedList& list) {
    std::vector<std::string> out;
    for (ListNode* n = list.Last(); n != nullptr; n = list.Prev(n))
        out.push_back(static_cast<TextNode*>(n)->Text());
    return out;
}

// Returns below zero, zero or above zero as CompareIgnoringAsciiCase does, which is the form Sort
// expects.
int CaseInsensitive(const ListNode& a, const ListNode& b) {
    return CompareIgnoringAsciiCase(static_cast<const TextNode&>(a).Text(),
                                    static_cast<const TextNode&>(b).Text());
}

} // namespace

TEST(OrderedList, CaseInsensitiveSortKeepsEqualNodesInOrder) {
    OrderedList list;
    // "A" and "a" tie, so the stable sort keeps their push order: b, A, a becomes A, a, b.
    for (const char* t : {"b", "A", "a"}) list.PushBack(new TextNode(t));
    list.Sort(CaseInsensitive);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(TextsBackwards(list), (std::vector<std::string>{"b", "a", "A"}));
}

TEST(OrderedList, SortMatchesStableSortForManySizes) {
    // A fixed seed makes each run build the same lists. The sizes include empty, a single node,
    // odd counts and large counts, so merges of uneven halves are covered.
    std::mt19937 random(7);
    for (int size : {0, 1, 2, 3, 5, 8, 17, 100, 1023}) {
        OrderedList list;
        std::vector<std::string> expected;
        for (int i = 0; i < size; ++i) {
            // A letter a–e plus the index keeps every text unique while first letters tie often;
            // the random uppercase makes ties across case.
            std::string t = std::string(1, static_cast<char>('a' + random() % 5)) + std::to_string(i);
            if (random() % 2) t[0] = static_cast<char>(t[0] - 'a' + 'A');
            expected.push_back(t);
            list.PushBack(new TextNode(t));
        }
        // Compare only on the first letter, so that ties show whether order is kept.
        auto byLetter = [](const ListNode& a, const ListNode& b) {
            return CompareIgnoringAsciiCase(static_cast<const TextNode&>(a).Text().substr(0, 1),
                                            static_cast<const TextNode&>(b).Text().substr(0, 1));
        };
        list.Sort(byLetter);
        std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            return CompareIgnoringAsciiCase(a.substr(0, 1), b.substr(0, 1)) < 0;
        });
        EXPECT_EQ(Texts(list), expected) << "size " << size;
        auto backwards = TextsBackwards(list);
        std::reverse(backwards.begin(), backwards.end());
        // Reversing the backward walk must match the forward one, which shows that Sort rebuilt
        // every prev link.
        EXPECT_EQ(backwards, expected) << "size " << size;
        EXPECT_EQ(list.Count(), size);
    }
}

TEST(OrderedList, UnlinkInsertAndMoveKeepLinksAndCount) {
    OrderedList list, other;
    for (const char* t : {"1", "2", "3", "4"}) list.PushBack(new TextNode(t));
    list.PushFront(new TextNode("0"));
    // Unlinks "1", the node right after the head "0"; the caller then owns it through unique_ptr.
    std::unique_ptr<ListNode> second(list.UnlinkAfter(list.First()));
    EXPECT_EQ(static_cast<TextNode*>(second.get())->Text(), "1");
    // Nodes whose text is "3" or later in string order move to other in their order; the void* is
    // passed through to the predicate, here as nullptr.
    list.MoveMatchingTo(
        other, [](const ListNode& n, void*) { return static_cast<const TextNode&>(n).Text() >= "3"; },
        nullptr);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(Texts(other), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(list.Count() + other.Count(), 4);
    // There is no node after the last one, so nothing is unlinked and nullptr comes back.
    EXPECT_EQ(list.UnlinkAfter(list.Last()), nullptr);
    list.Clear();
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Count(), 0);
}
