#include "foldertree/ChildMatchIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One identifier list of a single item: its size field, the data bytes and
// the terminator.
std::string ItemList(const std::string& data) {
    const auto size = static_cast<unsigned>(data.size() + 2);
    std::string list;
    list += static_cast<char>(size & 0xFF);
    list += static_cast<char>(size >> 8);
    list += data;
    list += std::string(2, '\0');
    return list;
}

struct FakeNode {
    std::string list;
    bool matched = false;
};

// Takes the first available child for `data`'s item and marks it matched.
FakeNode* Match(ChildMatchIndex<FakeNode>& index, const std::string& data) {
    const std::string list = ItemList(data);
    FakeNode* node = index.Take(FirstItemBytes(list.data()), [](const FakeNode& n) { return !n.matched; });
    if (node) node->matched = true;
    return node;
}

TEST(ChildMatchIndex, HandsOutChildrenWithTheSameItemOnceEachInTheirOrder) {
    // Two children with identical item bytes, as a shell may give for two
    // items it cannot tell apart, and one whose bytes are only a prefix.
    std::vector<FakeNode> children = {{ItemList("twin")}, {ItemList("other")}, {ItemList("twin")}, {ItemList("twi")}};
    ChildMatchIndex<FakeNode> index;
    for (FakeNode& child : children) index.Add(FirstItemBytes(child.list.data()), &child);

    EXPECT_EQ(Match(index, "twin"), &children[0]);
    EXPECT_EQ(Match(index, "twin"), &children[2]);
    EXPECT_EQ(Match(index, "twin"), nullptr);
    EXPECT_EQ(Match(index, "other"), &children[1]);
    EXPECT_EQ(Match(index, "gone"), nullptr);

    index.Clear();
    EXPECT_EQ(Match(index, "twi"), nullptr);
}

TEST(ChildMatchIndex, AChildTakenElsewhereIsPassedOver) {
    std::vector<FakeNode> children = {{ItemList("twin")}, {ItemList("twin")}, {ItemList("twin")}};
    ChildMatchIndex<FakeNode> index;
    for (FakeNode& child : children) index.Add(FirstItemBytes(child.list.data()), &child);
    // Matched through another index (by name, say).
    children[0].matched = true;
    children[1].matched = true;
    EXPECT_EQ(Match(index, "twin"), &children[2]);
    EXPECT_EQ(Match(index, "twin"), nullptr);
}

TEST(ChildMatchIndex, TheItemBytesAreTheFirstItemOnly) {
    const std::string two = ItemList("first").substr(0, 7) + ItemList("second");
    EXPECT_EQ(FirstItemBytes(two.data()), ItemList("first").substr(0, 7));
    const std::string empty(2, '\0');
    EXPECT_TRUE(FirstItemBytes(empty.data()).empty());
    EXPECT_TRUE(FirstItemBytes(nullptr).empty());
}

}  // namespace
