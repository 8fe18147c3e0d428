/*
 * Checks TListBox, mostly inside a 300 by 200 form that it fills. The list keeps its items, sort
 * order, selection and item index both before and after it has a window, and also when its window
 * is recreated. It sorts the way the system's sorted insertion does and tells a user's click from
 * a selection made by code. It draws owner-drawn rows of a chosen height through its DrawItem
 * hook, and supports multiple selection. RecordingListBox records every row the list is asked to
 * draw.
 */
#include "ui/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvException.h"
#include "ui/Form.h"
#include "ui/ListBoxClick.h"
#include "ui/MessagePump.h"

namespace {

std::vector<std::wstring> ItemsOf(const TListBox& list) {
    std::vector<std::wstring> items;
    // Reads each item by index through Items, so the result reflects the list's current order.
    for (int index = 0; index < list.Count(); ++index) items.push_back(list.Items(index));
    return items;
}

// Records the rows it is asked to draw.
class RecordingListBox : public TListBox {
public:
    using TListBox::TListBox;
    std::vector<int> drawn;
    std::vector<int> heights;

protected:
    // Records the row and its height, then calls the base drawing so the row is still painted and
    // the pixels can be checked.
    void DrawItem(int Index, const RECT& Rect, UINT State, const TListBoxCanvas& Canvas) override {
        drawn.push_back(Index);
        heights.push_back(Rect.bottom - Rect.top);
        TListBox::DrawItem(Index, Rect, State, Canvas);
    }
};

// A form of 300 x 200 with a list box filling it.
struct ListForm {
    // form is declared before list, so it is constructed first and exists when list is made with
    // it as owner.
    TForm form{nullptr};
    RecordingListBox& list = TComponent::MakeOwned<RecordingListBox>(form);
    int clicks = 0;

    ListForm() {
        form.SetClientSize(300, 200);
        list.SetParent(&form);
        list.SetBounds(0, 0, 300, 200);
        // Counts OnClick events, so the tests can tell user clicks apart from selections made by
        // code.
        list.OnClick = [this](TComponent&) { ++clicks; };
    }

    // A real click in the middle of the row, through the list's mouse handling.
    void ClickRow(int index) {
        ClickListRow(list, index);
        // The condition is never met, so the pump runs until its limit of 50 while the click's
        // notifications are delivered.
        PumpMessagesUntil([] { return false; }, 50);
    }
};

// Mixed case and an accented capital test sorting that ignores case and places É after plain
// letters.
const std::vector<std::wstring> kUnsorted = {L"delta", L"Bravo", L"alpha", L"\u00c9clair", L"charlie"};

TEST(ListBox, SortedListsKeepTheSystemOrderWithAndWithoutAWindow) {
    for (const bool windowFirst : {false, true}) {
        SCOPED_TRACE(windowFirst ? "window made first" : "items added first");
        ListForm f;
        f.list.SetSorted(true);
        if (windowFirst) f.form.HandleNeeded();
        for (const std::wstring& item : kUnsorted) f.list.AddItem(item);
        f.form.HandleNeeded();
        EXPECT_EQ(ItemsOf(f.list),
                  (std::vector<std::wstring>{L"alpha", L"Bravo", L"charlie", L"delta", L"\u00c9clair"}));
        // Echo lands after delta and before Éclair in the sorted list, so its index is 4.
        EXPECT_EQ(f.list.AddItem(L"Echo"), 4);
        // InsertItem puts an item where it is told, sorted or not.
        f.list.InsertItem(0, L"zulu");
        EXPECT_EQ(f.list.Items(0), L"zulu");
    }
}

TEST(ListBox, SortingAheadGivesTheOrderOfTheSystemsSortedInsertion) {
    std::vector<std::wstring> names;
    for (const wchar_t* stem :
         {L"a",  L"A",      L"b", L"co-op",  L"coop",   L"co op",  L"O'Brien",    L"obrien", L"10",  L"9",
          L"_x", L"\u00c9", L"e", L"\u00e9", L"\u03a9", L"\u6f22", L"\U0001F600", L"a.b",    L"a-b", L"ab"}) {
        // 20 stems times 4 suffixes give 80 names, including punctuation, digits, case pairs,
        // accents, Greek, a CJK character and one outside the BMP.
        for (const wchar_t* suffix : {L".icc", L".ICM", L"", L"1"}) names.push_back(std::wstring(stem) + suffix);
    }
    ListForm f;
    f.list.SetSorted(true);
    f.form.HandleNeeded();
    for (const std::wstring& name : names) f.list.AddItem(name);
    const std::vector<std::wstring> bySystem = ItemsOf(f.list);
    f.list.SortInListOrder(names);
    // Items that compare equal may stand in either order.
    ASSERT_EQ(names.size(), bySystem.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        // Items that compare equal may be in either order, so positions are compared with
        // CompareItems rather than as strings.
        EXPECT_EQ(f.list.CompareItems(names[index], bySystem[index]), 0) << index;
    }
}

TEST(ListBox, ItemsAndItemIndexSurviveTheWindowsRecreation) {
    ListForm f;
    for (const std::wstring& item : kUnsorted) f.list.AddItem(item);
    f.list.AddItem(L"\u6f22\u5b57 \U0001F600");
    f.form.HandleNeeded();
    f.list.SetItemIndex(2);

    // Changing the style recreates the window, and the item above the BMP and the index must
    // survive.
    f.list.SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    EXPECT_EQ(f.list.Items(5), L"\u6f22\u5b57 \U0001F600");
    EXPECT_EQ(f.list.ItemIndex(), 2);

    // Sorting on re-sorts the items; the index follows its item.
    f.list.SetSorted(true);
    EXPECT_EQ(ItemsOf(f.list), (std::vector<std::wstring>{L"alpha", L"Bravo", L"charlie", L"delta", L"\u00c9clair",
                                                          L"\u6f22\u5b57 \U0001F600"}));
    // Index 2 was alpha in the unsorted order; after sorting, the index follows alpha to position
    // 0.
    EXPECT_EQ(f.list.Items(f.list.ItemIndex()), L"alpha");
    EXPECT_TRUE(GetWindowLongW(f.list.Handle(), GWL_STYLE) & LBS_SORT);
}

TEST(ListBox, DeletingClearingAndFindingItems) {
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "with a window" : "without a window");
        ListForm f;
        if (withWindow) f.form.HandleNeeded();
        for (const std::wstring& item : kUnsorted) f.list.AddItem(item);
        f.list.SetItemIndex(3);
        // Deleting row 0 moves every later row up by one, so the selection at 3 becomes 2.
        f.list.DeleteItem(0);
        EXPECT_EQ(f.list.ItemIndex(), 2);
        EXPECT_EQ(f.list.IndexOf(L"alpha"), 1);
        // IndexOf is case-sensitive: ALPHA finds nothing and gives -1.
        EXPECT_EQ(f.list.IndexOf(L"ALPHA"), -1);
        EXPECT_THROW(f.list.Items(4), EQvException);
        EXPECT_THROW(f.list.DeleteItem(-1), EQvException);
        f.list.ClearItems();
        EXPECT_EQ(f.list.Count(), 0);
        EXPECT_EQ(f.list.ItemIndex(), -1);
    }
}

TEST(ListBox, AUserClickIsReportedAndAProgramSelectionIsNot) {
    ListForm f;
    for (const std::wstring& item : kUnsorted) f.list.AddItem(item);
    f.form.HandleNeeded();

    // A selection made by code must not raise OnClick.
    f.list.SetItemIndex(1);
    EXPECT_EQ(f.clicks, 0);

    f.ClickRow(3);
    EXPECT_EQ(f.list.ItemIndex(), 3);
    EXPECT_TRUE(f.list.Selected(3));
    // The click may be reported more than once, so only a count of at least one is required.
    EXPECT_GE(f.clicks, 1);
    // A click below the last row selects nothing new.
    EXPECT_EQ(f.list.ItemAtPos({5, 190}), -1);
}

TEST(ListBox, OwnerDrawnRowsHaveTheHeightSetAfterCreationAndAreDrawnByTheHook) {
    ListForm f;
    f.list.SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    // The height is set before the window exists and must be applied once it is created.
    f.list.SetItemHeight(22);
    for (const std::wstring& item : kUnsorted) f.list.AddItem(item);
    f.form.HandleNeeded();
    f.list.SetItemIndex(0);
    // The list paints into a bitmap without being shown.
    const UniqueScreenDC screen(GetDC(nullptr));
    const UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 300, 200));
    const SelectedObject selected(dc.Get(), bitmap.Get());
    SendMessageW(f.list.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);

    EXPECT_EQ(f.list.ItemHeight(), 22);
    const RECT second = f.list.ItemRect(1);
    EXPECT_EQ(second.top, 22);
    EXPECT_EQ(second.bottom, 44);
    ASSERT_GE(f.list.drawn.size(), kUnsorted.size());
    for (const int height : f.list.heights) EXPECT_EQ(height, 22);
    // The selected row has the highlight background, the others the window's.
    EXPECT_EQ(GetPixel(dc.Get(), 250, 11), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc.Get(), 250, 33), GetSysColor(COLOR_WINDOW));

    // Changing the height of a shown list applies at once.
    f.list.SetItemHeight(30);
    EXPECT_EQ(f.list.ItemRect(1).top, 30);
}

TEST(ListBox, MultipleSelection) {
    ListForm f;
    f.list.SetMultiSelect(true);
    for (const std::wstring& item : kUnsorted) f.list.AddItem(item);
    f.form.HandleNeeded();
    // Multiple selection uses the extended-selection style.
    EXPECT_TRUE(GetWindowLongW(f.list.Handle(), GWL_STYLE) & LBS_EXTENDEDSEL);

    f.list.SetSelected(0, true);
    f.list.SetSelected(2, true);
    f.list.SetSelected(4, true);
    f.list.SetSelected(2, false);
    EXPECT_EQ(f.list.SelCount(), 2);
    EXPECT_TRUE(f.list.Selected(4));
    EXPECT_FALSE(f.list.Selected(2));

    // The item index of a multiple-selection list is its focus only.
    f.list.SetItemIndex(3);
    EXPECT_EQ(f.list.ItemIndex(), 3);
    EXPECT_FALSE(f.list.Selected(3));
    EXPECT_EQ(f.list.SelCount(), 2);
}

}  // namespace
