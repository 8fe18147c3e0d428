/*
 * Tests item identifier lists built byte by byte with the PidlBytes helpers. The tests cover
 * walking a list for its size, item count, last item and item matches, shortening it in place, and
 * copying it with PidlClone and PidlAppend through an IMalloc. They also cover freeing it with
 * PidlFree and owning it with UniquePidl. FakeMalloc records every block it hands out. This lets
 * each test check exact block sizes and bytes, that nothing stays allocated, and that the
 * allocator's reference count returns to one.
 */
#include "shell/Pidl.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "FakeComObject.h"
#include "PidlBytes.h"
#include "ShellTestSupport.h"
#include "shell/PidlCopy.h"
#include "shell/ShellNamespace.h"
#include "shell/UniquePidl.h"

namespace {

// An allocator whose blocks the test can see, and which can be told to fail,
// to give less than asked, or to disown a block (DidAlloc 0).
class FakeMalloc final : public FakeComObject<IMalloc> {
public:
    // Frees whatever the code under test left behind, so a failing test still returns its blocks
    // to the task allocator.
    ~FakeMalloc() {
        for (const auto& [block, size] : fLive) CoTaskMemFree(block);
    }

    // When set, Alloc returns null without allocating, which PidlClone and PidlAppend must turn
    // into std::bad_alloc.
    bool FailAllocations = false;
    // Subtracted from the size GetSize reports, so a block appears smaller than was asked for.
    SIZE_T SizeShortfall = 0;
    // Blocks listed here still count as live but make DidAlloc answer 0.
    std::set<void*> Disowned;
    int FreeCalls = 0;

    const std::map<void*, SIZE_T>& LiveBlocks() const { return fLive; }
    // Tests check References() is back to 1 at the end, so every pointer handed out this way must
    // have been released.
    ComPtr<IMalloc> Pointer() { return ComPtr<IMalloc>::CopyFrom(this); }

    void* STDMETHODCALLTYPE Alloc(SIZE_T size) override {
        if (FailAllocations) return nullptr;
        void* block = CoTaskMemAlloc(size);
        // Keeps the size asked for, which the copy tests compare with the exact bytes a list
        // needs.
        fLive[block] = size;
        return block;
    }
    void* STDMETHODCALLTYPE Realloc(void*, SIZE_T) override { return nullptr; }
    void STDMETHODCALLTYPE Free(void* block) override {
        ++FreeCalls;
        fLive.erase(block);
        CoTaskMemFree(block);
    }
    SIZE_T STDMETHODCALLTYPE GetSize(void* block) override {
        const auto found = fLive.find(block);
        // An unknown block reports SIZE_T(-1). With SizeShortfall 1, a block asked for as 13 bytes
        // reports 12.
        return found == fLive.end() ? static_cast<SIZE_T>(-1) : found->second - SizeShortfall;
    }
    int STDMETHODCALLTYPE DidAlloc(void* block) override {
        if (!block) return -1;
        // Null gives -1, a live block not disowned gives 1 and anything else gives 0.
        return fLive.count(block) && !Disowned.count(block) ? 1 : 0;
    }
    void STDMETHODCALLTYPE HeapMinimize() override {}

private:
    std::map<void*, SIZE_T> fLive;
};

// Each item's cb counts its two size bytes too: A is 5 bytes, B 6, C 3 and the item without data
// 2. The item that differs in its last byte has the same cb as B.
const PidlBytes kItemA = ItemBytes({0x10, 0x11, 0x12});
const PidlBytes kItemB = ItemBytes({0x20, 0x21, 0x22, 0x23});
const PidlBytes kItemBLastByteDiffers = ItemBytes({0x20, 0x21, 0x22, 0x24});
const PidlBytes kItemC = ItemBytes({0x30});
const PidlBytes kItemWithoutData = ItemBytes({});

struct WalkCase {
    const char* name;
    std::optional<PidlBytes> list;  // none: a null list
    std::size_t size;
    int count;
    std::optional<std::size_t> lastItemOffset;  // none: null
};

TEST(PidlWalkTest, SizeCountAndLastItem) {
    // Sizes leave out the two-byte terminator. For A, B and C that is 5 + 6 + 3 = 14, and the last
    // item starts after A and B, at 11. An empty list's last item is its terminator, at offset 0.
    const WalkCase cases[] = {
        {"null list", std::nullopt, 0, 0, std::nullopt},
        {"empty list", ListBytes({}), 0, 0, 0},
        {"one item", ListBytes({kItemA}), 5, 1, 0},
        {"item without data", ListBytes({kItemWithoutData}), 2, 1, 0},
        {"three items", ListBytes({kItemA, kItemB, kItemC}), 5 + 6 + 3, 3, 5 + 6},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A null case still needs a vector for the offset arithmetic; it stays empty and is never
        // read.
        PidlBytes bytes = c.list.value_or(PidlBytes{});
        const LPITEMIDLIST list = c.list ? AsList(bytes) : nullptr;
        EXPECT_EQ(PidlSize(list), c.size);
        EXPECT_EQ(PidlItemCount(list), c.count);
        const LPCITEMIDLIST last = PidlLastItem(list);
        if (c.lastItemOffset) {
            EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(last) - bytes.data(),
                      static_cast<std::ptrdiff_t>(*c.lastItemOffset));
        } else {
            EXPECT_EQ(last, nullptr);
        }
    }
}

TEST(PidlWalkTest, RemoveLastItemShortensTheListInPlace) {
    PidlBytes bytes = ListBytes({kItemA, kItemB});
    const std::size_t blockSize = bytes.size();

    // The last item is cut off by writing the terminator over it: the block keeps its size and A's
    // bytes stay where they were.
    ASSERT_TRUE(PidlRemoveLastItem(AsList(bytes)));
    EXPECT_EQ(bytes.size(), blockSize);
    EXPECT_EQ(PidlItemCount(AsList(bytes)), 1);
    EXPECT_EQ(PidlSize(AsList(bytes)), kItemA.size());
    EXPECT_EQ(PidlBytes(bytes.begin(), bytes.begin() + kItemA.size()), kItemA);

    const PidlBytes oneItem = bytes;
    // A one-item list is left unchanged and reported as false, as are an empty and a null list.
    EXPECT_FALSE(PidlRemoveLastItem(AsList(bytes)));
    EXPECT_EQ(bytes, oneItem);

    PidlBytes empty = ListBytes({});
    EXPECT_FALSE(PidlRemoveLastItem(AsList(empty)));
    EXPECT_EQ(empty, ListBytes({}));
    EXPECT_FALSE(PidlRemoveLastItem(nullptr));
}

TEST(PidlWalkTest, ItemMatches) {
    PidlBytes list = ListBytes({kItemA, kItemB});
    struct Case {
        const char* name;
        int level;
        PidlBytes item;
        bool matches;
    } cases[] = {
        {"first item", 0, ListBytes({kItemA}), true},
        {"second item", 1, ListBytes({kItemB}), true},
        {"only the first item of the item list counts", 0, ListBytes({kItemA, kItemC}), true},
        {"other item at that level", 0, ListBytes({kItemB}), false},
        {"same cb, last data byte differs", 1, ListBytes({kItemBLastByteDiffers}), false},
        {"level at the terminator, empty item", 2, ListBytes({}), true},
        {"level at the terminator, real item", 2, ListBytes({kItemA}), false},
        {"level beyond the items", 3, ListBytes({}), false},
        {"negative level", -1, ListBytes({kItemA}), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item at the given index of the list is compared with only the first item of the
        // second list, by cb and data. Index 2 here is the terminator, which matches only an empty
        // list; an index past it or below 0 matches nothing.
        EXPECT_EQ(PidlItemMatches(c.level, AsList(list), AsList(c.item)), c.matches);
    }

    // Items too short to carry data match on cb alone.
    PidlBytes bare = ListBytes({kItemWithoutData});
    PidlBytes otherBare = ListBytes({kItemWithoutData});
    EXPECT_TRUE(PidlItemMatches(0, AsList(bare), AsList(otherBare)));
    // The bare item's cb of 2 differs from A's 5, so no data is compared.
    EXPECT_FALSE(PidlItemMatches(0, AsList(bare), AsList(list)));
}

TEST(PidlCopyTest, CloneCopiesItemsAndTerminator) {
    FakeMalloc allocator;
    {
        PidlBytes source = ListBytes({kItemA, kItemB});
        // The clone is a new block exactly as large as the source, terminator included: 5 + 6 + 2
        // = 13 bytes.
        const UniquePidl copy = PidlClone(allocator.Pointer(), AsList(source));
        ASSERT_TRUE(copy);
        EXPECT_NE(reinterpret_cast<std::uint8_t*>(copy.Get()), source.data());
        EXPECT_EQ(allocator.LiveBlocks().at(copy.Get()), source.size());
        EXPECT_EQ(BytesOf(copy.Get(), source.size()), source);

        PidlBytes empty = ListBytes({});
        const UniquePidl emptyCopy = PidlClone(allocator.Pointer(), AsList(empty));
        ASSERT_TRUE(emptyCopy);
        EXPECT_EQ(allocator.LiveBlocks().at(emptyCopy.Get()), 2u);
        EXPECT_EQ(BytesOf(emptyCopy.Get(), 2), empty);

        EXPECT_FALSE(PidlClone(allocator.Pointer(), nullptr));
        // Two live blocks after three calls shows that cloning a null list allocates nothing.
        EXPECT_EQ(allocator.LiveBlocks().size(), 2u);
    }
    EXPECT_TRUE(allocator.LiveBlocks().empty());
    EXPECT_EQ(allocator.References(), 1u);
}

TEST(PidlCopyTest, AppendJoinsParentAndFirstItem) {
    struct Case {
        const char* name;
        std::optional<PidlBytes> parent;  // none: no parent
        PidlBytes item;
        std::optional<PidlBytes> expected;  // none: no list
    } cases[] = {
        {"parent and item", ListBytes({kItemA}), ListBytes({kItemB}), ListBytes({kItemA, kItemB})},
        {"only the item's first item", ListBytes({kItemA}), ListBytes({kItemB, kItemC}), ListBytes({kItemA, kItemB})},
        {"empty item copies the parent", ListBytes({kItemA, kItemC}), ListBytes({}), ListBytes({kItemA, kItemC})},
        {"no parent", std::nullopt, ListBytes({kItemB, kItemC}), ListBytes({kItemB})},
        {"desktop parent", ListBytes({}), ListBytes({kItemB}), ListBytes({kItemB})},
        {"nothing at all", std::nullopt, ListBytes({}), std::nullopt},
    };
    FakeMalloc allocator;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        PidlBytes parent = c.parent.value_or(PidlBytes{});
        const UniquePidl joined = PidlAppend(allocator.Pointer(), c.parent ? AsList(parent) : nullptr, AsList(c.item));
        if (!c.expected) {
            EXPECT_FALSE(joined);
            continue;
        }
        ASSERT_TRUE(joined);
        // The block holds exactly the joined list, with no slack beyond the terminator.
        EXPECT_EQ(allocator.LiveBlocks().at(joined.Get()), c.expected->size());
        EXPECT_EQ(BytesOf(joined.Get(), c.expected->size()), *c.expected);
    }
    // Each result is freed at the end of its iteration, so nothing remains once the loop ends.
    EXPECT_TRUE(allocator.LiveBlocks().empty());
}

TEST(PidlCopyTest, FailedAllocationRaisesAndLeaksNothing) {
    PidlBytes parent = ListBytes({kItemA});
    PidlBytes item = ListBytes({kItemB});

    FakeMalloc failing;
    failing.FailAllocations = true;
    EXPECT_THROW(PidlClone(failing.Pointer(), AsList(parent)), std::bad_alloc);
    EXPECT_THROW(PidlAppend(failing.Pointer(), AsList(parent), AsList(item)), std::bad_alloc);
    EXPECT_THROW(PidlAppend(failing.Pointer(), nullptr, AsList(item)), std::bad_alloc);

    // A block smaller than asked is given back before the error is raised.
    FakeMalloc stingy;
    stingy.SizeShortfall = 1;
    // The block reports one byte less than the 13 needed, so it is freed once, as FreeCalls shows,
    // before std::bad_alloc is thrown.
    EXPECT_THROW(PidlAppend(stingy.Pointer(), AsList(parent), AsList(item)), std::bad_alloc);
    EXPECT_TRUE(stingy.LiveBlocks().empty());
    EXPECT_EQ(stingy.FreeCalls, 1);
    EXPECT_EQ(stingy.References(), 1u);
}

TEST(PidlCopyTest, ShellAllocatorMakesListsTheShellCanFree) {
    const ComPtr<IMalloc> allocator = ShellAllocator();
    PidlBytes parent = ListBytes({kItemA});
    PidlBytes item = ListBytes({kItemB});
    UniquePidl joined = PidlAppend(allocator, AsList(parent), AsList(item));
    ASSERT_TRUE(joined);
    // A (5) + B (6) + terminator (2) = 13 bytes.
    EXPECT_EQ(BytesOf(joined.Get(), 13), ListBytes({kItemA, kItemB}));
    // The task allocator owns it, so CoTaskMemFree may free it too.
    CoTaskMemFree(joined.Detach());
}

TEST(PidlFreeTest, FreesOnlyBlocksTheAllocatorOwns) {
    FakeMalloc allocator;
    PidlBytes source = ListBytes({kItemA});

    LPITEMIDLIST owned = PidlClone(allocator.Pointer(), AsList(source)).Detach();
    // PidlFree takes the pointer by reference and nulls it after freeing through the allocator.
    PidlFree(allocator, owned);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(allocator.FreeCalls, 1);
    EXPECT_TRUE(allocator.LiveBlocks().empty());

    LPITEMIDLIST disowned = PidlClone(allocator.Pointer(), AsList(source)).Detach();
    allocator.Disowned.insert(disowned);
    // A block the allocator disowns is not freed, yet the pointer is still nulled; the block stays
    // live until FakeMalloc's destructor.
    PidlFree(allocator, disowned);
    EXPECT_EQ(disowned, nullptr);
    EXPECT_EQ(allocator.FreeCalls, 1);
    EXPECT_EQ(allocator.LiveBlocks().size(), 1u);

    LPITEMIDLIST none = nullptr;
    // A null pointer makes no call to Free at all.
    PidlFree(allocator, none);
    EXPECT_EQ(allocator.FreeCalls, 1);
}

TEST(UniquePidlTest, FreesOnceThroughItsAllocator) {
    FakeMalloc allocator;
    PidlBytes source = ListBytes({kItemA});
    {
        UniquePidl first = PidlClone(allocator.Pointer(), AsList(source));
        // The owner keeps the allocator it was given, compared here by address.
        EXPECT_EQ(first.Allocator(), &allocator);
        UniquePidl second = std::move(first);
        EXPECT_FALSE(first);
        UniquePidl third = PidlClone(allocator.Pointer(), AsList(source));
        // Move assignment frees the block third held first, hence one call; the moved-in block is
        // freed at scope end, making two.
        third = std::move(second);
        EXPECT_EQ(allocator.FreeCalls, 1);
    }
    EXPECT_EQ(allocator.FreeCalls, 2);
    EXPECT_TRUE(allocator.LiveBlocks().empty());
    EXPECT_EQ(allocator.References(), 1u);

    // Taken over from elsewhere and given up again: the owner frees nothing.
    LPITEMIDLIST raw = PidlClone(allocator.Pointer(), AsList(source)).Detach();
    {
        UniquePidl owner = TakeOwnership(raw, allocator.Pointer());
        // Detach gives up ownership, so leaving the scope frees nothing and the block stays live.
        EXPECT_EQ(owner.Detach(), raw);
    }
    EXPECT_EQ(allocator.LiveBlocks().count(raw), 1u);
    { UniquePidl owner = TakeOwnership(raw, allocator.Pointer()); }
    EXPECT_TRUE(allocator.LiveBlocks().empty());
    EXPECT_EQ(allocator.References(), 1u);
}

}  // namespace
