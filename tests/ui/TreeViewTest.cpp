/*
 * Tests for TCustomTreeView and its nodes that compare the node objects (the store) with the items
 * of the native tree-view window. RecordingTree makes every node a CountedNode, so freed nodes
 * show as a falling count, and it records the nodes that Change, CanExpand and CanCollapse report,
 * as well as the WM_SETREDRAW messages. WindowOutline reads the window through TVM_GETNEXTITEM and
 * TVM_GETITEMW, while StoreOutline walks the nodes, and both write the same "text+(children)"
 * format so that the two can be compared as strings. The cases cover adding and deleting nodes,
 * rebuilding the window, styles, lazy filling through CanExpand, selection reports, sorting,
 * update batches, right-click selection, in-place editing and key handling.
 */
#include "ui/TreeView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "ui/ExceptionHandling.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/MessagePump.h"

namespace {

// A node that counts the living nodes of its kind, so that freeing shows.
class CountedNode : public TTreeNode {
public:
    // Every node the factory makes adds one to the tree's alive counter, and its destructor takes
    // one away again.
    CountedNode(TTreeNodes& owner, int& alive) : TTreeNode(owner), fAlive(alive) { ++fAlive; }
    ~CountedNode() override { --fAlive; }

private:
    int& fAlive;
};

// Searches depth-first with an explicit stack through every node reachable from the top items, so
// that Change can tell a node still in the store from one already removed.
bool InStore(const TTreeNodes& items, const TTreeNode* wanted) {
    std::vector<const TTreeNode*> pending;
    for (int index = 0; index < items.TopCount(); ++index) pending.push_back(&items.TopItem(index));
    while (!pending.empty()) {
        const TTreeNode* node = pending.back();
        pending.pop_back();
        if (node == wanted) return true;
        for (int index = 0; index < node->Count(); ++index) pending.push_back(&node->Item(index));
    }
    return false;
}

// Records what the tree reports and asks, and answers CanExpand as told.
class RecordingTree : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;

    // Counts the CountedNode objects alive, so tests read it to see which subtrees were freed.
    int alive = 0;
    // The text of each node reported by Change, "<none>" for null and
    // "<gone>" for a node that is not in the store.
    std::vector<std::wstring> changes;
    std::vector<std::wstring> askedToExpand;
    std::vector<std::wstring> askedToCollapse;
    // When empty, CanExpand allows every opening; tests set it to refuse an opening or to fill the
    // node being opened.
    std::function<bool(TTreeNode&)> expanding;
    std::vector<WPARAM> redraws;

protected:
    // Every node the tree creates goes through this factory, so each one is counted in alive.
    std::unique_ptr<TTreeNode> CreateNode() override { return std::make_unique<CountedNode>(Items(), alive); }

    bool CanExpand(TTreeNode& Node) override {
        askedToExpand.push_back(Node.Text());
        return expanding ? expanding(Node) : true;
    }

    bool CanCollapse(TTreeNode& Node) override {
        askedToCollapse.push_back(Node.Text());
        return true;
    }

    void Change(TTreeNode* Node) override {
        if (!Node) {
            changes.push_back(L"<none>");
        } else {
            changes.push_back(InStore(Items(), Node) ? Node->Text() : L"<gone>");
        }
        // The base handling still runs after the report is recorded.
        TCustomTreeView::Change(Node);
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Records wParam (FALSE or TRUE) so that tests can see BeginUpdate and EndUpdate switching
        // redrawing off and back on.
        if (message == WM_SETREDRAW) redraws.push_back(wParam);
        return TCustomTreeView::WndProc(message, wParam, lParam);
    }
};

// A form of 300 x 400 with a tree filling it.
struct TreeForm {
    TForm form{nullptr};
    // The form is declared first, so it exists before the tree that it owns is made.
    RecordingTree& tree = TComponent::MakeOwned<RecordingTree>(form);

    TreeForm() {
        form.SetClientSize(300, 400);
        tree.SetParent(&form);
        tree.SetBounds(0, 0, 300, 400);
    }

    TTreeNode& Add(TTreeNode* parent, const std::wstring& text) { return tree.Items().AddChild(parent, text); }

    // root(a(a1 a2) b c), nothing open.
    TTreeNode& BuildSample() {
        TTreeNode& root = Add(nullptr, L"root");
        TTreeNode& a = Add(&root, L"a");
        Add(&a, L"a1");
        Add(&a, L"a2");
        Add(&root, L"b");
        Add(&root, L"c");
        return root;
    }
};

HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::wstring ItemText(HWND tree, HTREEITEM item) {
    // Texts longer than 255 characters come back cut to this buffer.
    wchar_t text[256] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

UINT ItemState(HWND tree, HTREEITEM item, UINT mask) {
    TVITEMW data{};
    data.mask = TVIF_STATE | TVIF_HANDLE;
    data.hItem = item;
    data.stateMask = mask;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return data.state & mask;
}

// The window's items below `parent` (null: the whole tree) as
// "text(children) text ...", with "+" after an open item's text.
std::wstring WindowOutline(HWND tree, HTREEITEM parent = nullptr) {
    std::wstring outline;
    // TVGN_ROOT with a null item gives the first top-level item, which starts the whole tree.
    HTREEITEM item = parent ? NextItem(tree, TVGN_CHILD, parent) : NextItem(tree, TVGN_ROOT, nullptr);
    for (; item; item = NextItem(tree, TVGN_NEXT, item)) {
        if (!outline.empty()) outline += L' ';
        outline += ItemText(tree, item);
        if (ItemState(tree, item, TVIS_EXPANDED)) outline += L'+';
        // Recurses only when the window has a child item, so a node that shows a button but has no
        // children prints no parentheses.
        if (NextItem(tree, TVGN_CHILD, item)) outline += L'(' + WindowOutline(tree, item) + L')';
    }
    return outline;
}

// The same outline from the node objects.
std::wstring StoreOutline(const std::vector<TTreeNode*>& nodes) {
    // The format matches WindowOutline's, so the test can check that the store and the window
    // agree with one string comparison.
    std::wstring outline;
    for (TTreeNode* node : nodes) {
        if (!outline.empty()) outline += L' ';
        outline += node->Text();
        if (node->Expanded()) outline += L'+';
        std::vector<TTreeNode*> children;
        for (int index = 0; index < node->Count(); ++index) children.push_back(&node->Item(index));
        if (!children.empty()) outline += L'(' + StoreOutline(children) + L')';
    }
    return outline;
}

std::wstring StoreOutline(const TTreeNodes& items) {
    std::vector<TTreeNode*> top;
    for (int index = 0; index < items.TopCount(); ++index) top.push_back(&items.TopItem(index));
    return StoreOutline(top);
}

std::wstring Selection(HWND tree) {
    // TVGN_CARET names the window's selected item, or null when nothing is selected.
    const HTREEITEM item = NextItem(tree, TVGN_CARET, nullptr);
    return item ? ItemText(tree, item) : L"<none>";
}

TEST(TreeView, AddChildMakesNodesWithTheFactoryAndMirrorsThemIntoTheWindow) {
    TreeForm f;
    // No window exists before the first node; adding one makes the tree's window and the form's
    // window, as the next two checks show.
    EXPECT_FALSE(f.tree.HandleAllocated());
    TTreeNode& root = f.BuildSample();
    EXPECT_TRUE(f.tree.HandleAllocated());
    EXPECT_TRUE(f.form.HandleAllocated());
    // Six nodes are alive: root, a, a1, a2, b and c, and each is a CountedNode.
    EXPECT_EQ(f.tree.alive, 6);
    EXPECT_NE(dynamic_cast<CountedNode*>(&root.Item(0).Item(1)), nullptr);
    EXPECT_EQ(f.tree.Items().Count(), 6);
    EXPECT_EQ(root.Item(2).Index(), 2);
    // Levels count from 0 at the top, so root is 0, a is 1 and a2 is 2.
    EXPECT_EQ(root.Item(0).Item(1).Level(), 2);
    EXPECT_EQ(root.Item(1).GetPrevSibling(), &root.Item(0));
    EXPECT_EQ(root.Item(1).GetNextSibling(), &root.Item(2));
    EXPECT_EQ(root.Item(2).GetNextSibling(), nullptr);

    const HWND window = f.tree.Handle();
    EXPECT_EQ(WindowOutline(window), L"root(a(a1 a2) b c)");
    TTreeNode& a = root.Item(0);
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_CHILDREN | TVIF_HANDLE;
    data.hItem = a.ItemId();
    SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    // The item's lParam holds the node's address, which links the window item back to its object.
    EXPECT_EQ(data.lParam, reinterpret_cast<LPARAM>(&a));
    // A node that gains a child shows the button.
    EXPECT_TRUE(a.HasChildren());
    EXPECT_EQ(data.cChildren, 1);

    a.SetText(L"A \u00e9\U0001F600");
    a.SetOverlayIndex(1);
    EXPECT_EQ(ItemText(window, a.ItemId()), L"A \u00e9\U0001F600");
    UINT state = 0;
    ASSERT_TRUE(a.GetState(TVIS_OVERLAYMASK, state));
    // Overlay index n is stored in the window as overlay mask n+1, so index 1 gives
    // INDEXTOOVERLAYMASK(2), and -1 clears the mask to 0.
    EXPECT_EQ(state, INDEXTOOVERLAYMASK(2));
    a.SetOverlayIndex(-1);
    ASSERT_TRUE(a.GetState(TVIS_OVERLAYMASK, state));
    EXPECT_EQ(state, 0u);

    // Deleting frees the subtree's node objects; the parent that lost its
    // last child loses the button and is closed, also in the window.
    TTreeNode& b = root.Item(1);
    f.Add(&b, L"b1");
    b.Expand(false);
    b.Item(0).Delete();
    EXPECT_FALSE(b.HasChildren());
    EXPECT_FALSE(b.Expanded());
    f.Add(&b, L"b2");
    a.Delete();
    // Counting: 6 nodes, plus b1 gives 7, minus b1 gives 6, plus b2 gives 7, and deleting a with
    // a1 and a2 leaves 4.
    EXPECT_EQ(f.tree.alive, 4);
    EXPECT_EQ(WindowOutline(window), L"root(b(b2) c)");
    EXPECT_EQ(StoreOutline(f.tree.Items()), L"root(b(b2) c)");
    f.tree.Items().Clear();
    EXPECT_EQ(f.tree.alive, 0);
    EXPECT_EQ(WindowOutline(window), L"");
    EXPECT_EQ(f.tree.Items().GetFirstNode(), nullptr);
}

TEST(TreeView, AChildFilledBeforeItJoinsTheWindowArrivesWholeAndARaisingFillLeavesNothing) {
    TreeForm f;
    TTreeNode& root = f.Add(nullptr, L"root");
    // The fill callback runs after the node is linked to its parent but before its window item
    // exists, so everything it sets must reach the window when the item is made.
    TTreeNode& filled = f.tree.Items().AddChild(&root, L"", [](TTreeNode& node) {
        // In the tree already, not yet in the window.
        EXPECT_NE(node.Parent(), nullptr);
        EXPECT_EQ(node.ItemId(), nullptr);
        node.SetText(L"filled");
        node.SetImageIndex(3);
        node.SetOverlayIndex(0);
        node.SetHasChildren(true);
    });
    const HWND window = f.tree.Handle();
    ASSERT_NE(filled.ItemId(), nullptr);
    TVITEMW data{};
    data.mask = TVIF_IMAGE | TVIF_CHILDREN | TVIF_STATE | TVIF_HANDLE;
    data.stateMask = TVIS_OVERLAYMASK;
    data.hItem = filled.ItemId();
    SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(ItemText(window, filled.ItemId()), L"filled");
    EXPECT_EQ(data.iImage, 3);
    EXPECT_EQ(data.cChildren, 1);
    // Overlay index 0 becomes mask 1, which keeps it apart from a mask of 0 meaning no overlay.
    EXPECT_EQ(data.state & TVIS_OVERLAYMASK, INDEXTOOVERLAYMASK(1));

    const int alive = f.tree.alive;
    // A throwing fill must free the half-made node and leave neither the store nor the window
    // holding it, which the unchanged alive count and outlines confirm.
    EXPECT_THROW(f.tree.Items().AddChild(&root, L"doomed", [](TTreeNode&) { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(f.tree.alive, alive);
    EXPECT_EQ(WindowOutline(window), L"root(filled)");
    EXPECT_EQ(StoreOutline(f.tree.Items()), L"root(filled)");
}

TEST(TreeView, NodesOpenStatesAndSelectionSurviveTheWindowsRecreation) {
    // Each entry loses the tree's window in a different way: through a property that rebuilds it,
    // by destroying it directly, through its parent, or through the system.
    const std::vector<std::pair<const char*, std::function<void(RecordingTree&)>>> recreations = {
        {"ShowLines", [](RecordingTree& tree) { tree.SetShowLines(!tree.ShowLines()); }},
        {"ShowButtons", [](RecordingTree& tree) { tree.SetShowButtons(!tree.ShowButtons()); }},
        {"ShowRoot", [](RecordingTree& tree) { tree.SetShowRoot(!tree.ShowRoot()); }},
        {"ReadOnly", [](RecordingTree& tree) { tree.SetReadOnly(!tree.ReadOnly()); }},
        {"HideSelection", [](RecordingTree& tree) { tree.SetHideSelection(!tree.HideSelection()); }},
        {"destroyed and made again",
         [](RecordingTree& tree) {
             tree.DestroyHandle();
             // After DestroyHandle the nodes still exist but hold no item handle.
             EXPECT_EQ(tree.Items().TopItem(0).ItemId(), nullptr);
             // Without a window the selection is the node's.
             EXPECT_EQ(tree.Selected(), &tree.Items().TopItem(0).Item(0).Item(1));
             tree.HandleNeeded();
         }},
        {"the parent made again", [](RecordingTree& tree) { tree.Parent()->RecreateWnd(); }},
        // As when the user closes the form: no DestroyWnd runs.
        {"taken by the system with its form",
         [](RecordingTree& tree) {
             // Destroying the form's window from outside also destroys the tree's window, and the
             // object must notice this without its own DestroyWnd running.
             DestroyWindow(tree.Parent()->Handle());
             EXPECT_FALSE(tree.HandleAllocated());
             tree.HandleNeeded();
         }},
    };
    // Each case builds a fresh form and image list, so no state carries over from the previous
    // recreation.
    for (const auto& [name, recreate] : recreations) {
        SCOPED_TRACE(name);
        TImageList images;
        images.SetHandle(ImageList_Create(16, 16, ILC_COLOR32, 1, 1));
        TreeForm f;
        f.tree.SetImages(images.Handle());
        TTreeNode& root = f.BuildSample();
        TTreeNode& a = root.Item(0);
        TTreeNode& b = root.Item(1);
        f.Add(&b, L"b1");
        root.Expand(false);
        a.Expand(false);
        // b1 has no children, so this shows a button with nothing under it, and the button must
        // survive the rebuild.
        b.Item(0).SetHasChildren(true);
        b.SetOverlayIndex(0);
        b.SetImageIndex(3);
        f.tree.SetItemHeight(28);
        f.tree.SetIndent(31);
        a.Item(1).SetSelected(true);
        // Cleared so that only what the recreation itself reports is checked below.
        f.tree.changes.clear();
        f.tree.askedToExpand.clear();

        recreate(f.tree);

        const HWND window = f.tree.Handle();
        ASSERT_NE(window, nullptr);
        // "+" marks root and a as open; b was never opened, so it stays closed.
        EXPECT_EQ(WindowOutline(window), L"root+(a+(a1 a2) b(b1) c)");
        EXPECT_EQ(StoreOutline(f.tree.Items()), L"root+(a+(a1 a2) b(b1) c)");
        EXPECT_EQ(Selection(window), L"a2");
        EXPECT_EQ(f.tree.Selected(), &a.Item(1));
        // Putting things back is not a change and asks nobody.
        EXPECT_TRUE(f.tree.changes.empty());
        EXPECT_TRUE(f.tree.askedToExpand.empty());
        // Overlay index 0 set on b earlier must come back as mask 1.
        EXPECT_EQ(ItemState(window, b.ItemId(), TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
        TVITEMW data{};
        data.mask = TVIF_IMAGE | TVIF_CHILDREN | TVIF_HANDLE;
        data.hItem = b.Item(0).ItemId();
        SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(data.cChildren, 1);
        data.hItem = b.ItemId();
        SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(data.iImage, 3);
        EXPECT_EQ(f.tree.ItemHeight(), 28);
        EXPECT_EQ(f.tree.Indent(), 31);
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(window, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
                  images.Handle());
    }
}

TEST(TreeView, StylePropertiesGiveTheWindowsStyles) {
    TreeForm f;
    f.form.HandleNeeded();
    const auto style = [&] { return static_cast<DWORD>(GetWindowLongW(f.tree.Handle(), GWL_STYLE)); };
    // By default buttons, lines, root lines and label editing are on, and always-show-selection is
    // off, since HideSelection starts true.
    EXPECT_EQ(style() & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS),
              static_cast<DWORD>(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS));
    f.tree.SetShowButtons(false);
    f.tree.SetShowLines(false);
    f.tree.SetShowRoot(false);
    f.tree.SetReadOnly(true);
    f.tree.SetHideSelection(false);
    // Flipping each of the five properties flips its bit, so only TVS_SHOWSELALWAYS remains.
    EXPECT_EQ(style() & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS),
              static_cast<DWORD>(TVS_SHOWSELALWAYS));
}

TEST(TreeView, CanExpandMayRefuseOrFillTheNodeBeingOpened) {
    TreeForm f;
    TTreeNode& lazy = f.Add(nullptr, L"lazy");
    lazy.SetHasChildren(true);
    TTreeNode& bare = f.Add(nullptr, L"bare");
    const HWND window = f.tree.Handle();

    // Refused: nothing opens.
    f.tree.expanding = [](TTreeNode&) { return false; };
    lazy.SetExpanded(true);
    EXPECT_FALSE(lazy.Expanded());
    EXPECT_EQ(ItemState(window, lazy.ItemId(), TVIS_EXPANDED), 0u);

    // Filled anew at every opening, as a folder is enumerated again.
    int fills = 0;
    // Each opening deletes the old children and adds fills+1 new ones, so the first opening gives
    // 2 children, the next 3 and the key press 4.
    f.tree.expanding = [&](TTreeNode& node) {
        node.DeleteChildren();
        ++fills;
        for (int index = 0; index < fills + 1; ++index) f.Add(&node, L"child" + std::to_wstring(index));
        return true;
    };
    lazy.SetExpanded(true);
    EXPECT_TRUE(lazy.Expanded());
    EXPECT_EQ(WindowOutline(window), L"lazy+(child0 child1) bare");
    // Collapsing keeps the children and does not call expanding, so the outline only loses its
    // "+".
    lazy.Collapse(false);
    EXPECT_EQ(WindowOutline(window), L"lazy(child0 child1) bare");
    lazy.Expand(false);
    EXPECT_EQ(WindowOutline(window), L"lazy+(child0 child1 child2) bare");
    EXPECT_EQ(StoreOutline(f.tree.Items()), L"lazy+(child0 child1 child2) bare");

    // The user's opening comes through the control's notification.
    lazy.Collapse(false);
    lazy.SetSelected(true);
    // VK_ADD opens the selected item inside the control, so this opening reaches CanExpand through
    // the control's expanding notification rather than through SetExpanded.
    SendMessageW(window, WM_KEYDOWN, VK_ADD, 0);
    EXPECT_EQ(StoreOutline(f.tree.Items()), L"lazy+(child0 child1 child2 child3) bare");
    EXPECT_EQ(WindowOutline(window), L"lazy+(child0 child1 child2 child3) bare");
    // Four openings were asked: the refused SetExpanded, the filling SetExpanded, Expand and the
    // key press; the two Collapse calls account for the two entries in askedToCollapse.
    EXPECT_EQ(f.tree.askedToExpand, (std::vector<std::wstring>{L"lazy", L"lazy", L"lazy", L"lazy"}));
    EXPECT_EQ(f.tree.askedToCollapse, (std::vector<std::wstring>{L"lazy", L"lazy"}));

    // Without a button nothing is asked and nothing opens; a node whose
    // filling finds nothing stays closed and loses its button.
    f.tree.askedToExpand.clear();
    // bare has no children and no button, so the tree opens nothing and never asks CanExpand.
    bare.SetExpanded(true);
    EXPECT_TRUE(f.tree.askedToExpand.empty());
    EXPECT_FALSE(bare.Expanded());
    bare.SetHasChildren(true);
    f.tree.expanding = [](TTreeNode& node) {
        node.DeleteChildren();
        node.SetHasChildren(false);
        return true;
    };
    // The fill removes the children and the button but still returns true, and the node must still
    // stay closed in both the store and the window.
    bare.SetExpanded(true);
    EXPECT_EQ(f.tree.askedToExpand, (std::vector<std::wstring>{L"bare"}));
    EXPECT_FALSE(bare.Expanded());
    EXPECT_EQ(ItemState(window, bare.ItemId(), TVIS_EXPANDED), 0u);
}

TEST(TreeView, MakeVisibleOpensTheAncestorsFromTheTop) {
    TreeForm f;
    TTreeNode& top = f.Add(nullptr, L"top");
    TTreeNode& middle = f.Add(&top, L"middle");
    TTreeNode& deep = f.Add(&middle, L"deep");
    // The 100 fillers push deep far below the visible rows, and scrolling to the bottom moves it
    // further out of view.
    for (int index = 0; index < 100; ++index) f.Add(nullptr, L"filler" + std::to_wstring(index));
    SendMessageW(f.tree.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    deep.MakeVisible();
    // The ancestors are asked from the top down: top first, then middle.
    EXPECT_EQ(f.tree.askedToExpand, (std::vector<std::wstring>{L"top", L"middle"}));
    EXPECT_TRUE(top.Expanded());
    EXPECT_TRUE(middle.Expanded());
    EXPECT_EQ(WindowOutline(f.tree.Handle(), top.ItemId()), L"middle+(deep)");
    // Scrolled back up to it from the bottom.
    RECT rect{};
    const HTREEITEM item = deep.ItemId();
    std::memcpy(&rect, &item, sizeof item);
    // wParam TRUE asks for the rectangle of the item's text only.
    ASSERT_TRUE(SendMessageW(f.tree.Handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    RECT client{};
    GetClientRect(f.tree.Handle(), &client);
    // A rectangle inside the client area shows that MakeVisible also scrolled the item back into
    // view.
    EXPECT_GE(rect.top, 0);
    EXPECT_LE(rect.bottom, client.bottom);
}

TEST(TreeView, AnExceptionInCanExpandRefusesTheUsersOpening) {
    std::vector<std::wstring> reported;
    // The previous handler is restored right after the key press, so later tests see the handler
    // they expect.
    const TExceptionHandler previous =
        SetExceptionHandler([&](const std::exception_ptr& error) { reported.push_back(ExceptionMessage(error)); });
    TreeForm f;
    TTreeNode& node = f.Add(nullptr, L"node");
    f.Add(&node, L"child");
    f.tree.expanding = [](TTreeNode&) -> bool { throw EQvException(L"cannot enumerate"); };
    node.SetSelected(true);
    // The exception from CanExpand must reach the installed handler rather than leave
    // SendMessageW, and the opening is refused.
    SendMessageW(f.tree.Handle(), WM_KEYDOWN, VK_ADD, 0);
    SetExceptionHandler(previous);
    EXPECT_EQ(reported, std::vector<std::wstring>{L"cannot enumerate"});
    EXPECT_FALSE(node.Expanded());
    EXPECT_EQ(ItemState(f.tree.Handle(), node.ItemId(), TVIS_EXPANDED), 0u);
}

TEST(TreeView, ChangeReportsSelectionsButNeverADeletedNodeNorAClearing) {
    TreeForm f;
    TTreeNode& root = f.BuildSample();
    root.Expand(true);
    TTreeNode& a = root.Item(0);
    auto& changes = f.tree.changes;

    a.Item(1).SetSelected(true);
    // Selecting a2 reports a single change, and it names a2.
    EXPECT_EQ(changes, std::vector<std::wstring>{L"a2"});
    EXPECT_TRUE(a.Item(1).Selected());

    // Deleting a node that holds no selection reports nothing.
    changes.clear();
    // c is not selected, so deleting it reports nothing.
    root.Item(2).Delete();
    EXPECT_TRUE(changes.empty());

    // The deleted selection moves to a neighbour, reported once the node is out.
    a.Item(1).Delete();
    ASSERT_EQ(changes.size(), 1u);
    // The report comes after the node has left the store, so it names the neighbour and never
    // "<gone>".
    EXPECT_NE(changes[0], L"<gone>");
    EXPECT_EQ(changes[0], Selection(f.tree.Handle()));

    // Deleting the children that hold the selection reports the one place it ends.
    a.Item(0).SetSelected(true);
    f.Add(&a, L"a3");
    changes.clear();
    // a's children are now a1 (selected) and a3; deleting both moves the selection once and
    // reports only its final place.
    a.DeleteChildren();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], Selection(f.tree.Handle()));
    EXPECT_NE(changes[0], L"<gone>");

    a.SetSelected(true);
    changes.clear();
    f.tree.SetSelected(nullptr);
    EXPECT_EQ(changes, std::vector<std::wstring>{L"<none>"});
    EXPECT_EQ(f.tree.Selected(), nullptr);

    root.Item(1).SetSelected(true);
    changes.clear();
    // Clear frees every node while b is selected, yet it reports no change.
    f.tree.Items().Clear();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(f.tree.Selected(), nullptr);
    EXPECT_EQ(f.tree.alive, 0);
}

TEST(TreeView, CustomSortOrdersTheWindowStablyAndRecursively) {
    TreeForm f;
    TTreeNode& root = f.Add(nullptr, L"root");
    // Five children with "b" twice, each child holding z then y, so the sort's stability and depth
    // can both be seen.
    for (const wchar_t* text : {L"d", L"b", L"a", L"c", L"b"}) {
        TTreeNode& child = f.Add(&root, text);
        for (const wchar_t* inner : {L"z", L"y"}) f.Add(&child, inner);
    }
    // The two "b" are told apart by image index.
    root.Item(1).SetImageIndex(1);
    root.Item(4).SetImageIndex(2);
    const auto byText = [](TTreeNode& x, TTreeNode& y) { return x.Text().compare(y.Text()); };
    const HWND window = f.tree.Handle();

    // With false only root's children are sorted, so every child keeps z before y.
    root.CustomSort(byText, false);
    EXPECT_EQ(WindowOutline(window), L"root(a(z y) b(z y) b(z y) c(z y) d(z y))");
    EXPECT_EQ(StoreOutline(f.tree.Items()), WindowOutline(window));
    EXPECT_EQ(root.Item(1).ImageIndex(), 1);
    EXPECT_EQ(root.Item(2).ImageIndex(), 2);
    TTreeNode* walked = root.GetFirstChild();
    // Walking the sibling links must visit the nodes in the sorted order, with each Index updated
    // to match its new place.
    for (int index = 0; index < root.Count(); ++index, walked = walked->GetNextSibling()) {
        EXPECT_EQ(walked, &root.Item(index));
        EXPECT_EQ(walked->Index(), index);
    }
    // The window's order is the nodes' order, item by item.
    HTREEITEM item = NextItem(window, TVGN_CHILD, root.ItemId());
    for (int index = 0; index < root.Count(); ++index, item = NextItem(window, TVGN_NEXT, item)) {
        EXPECT_EQ(item, root.Item(index).ItemId());
    }

    // Reversing the comparison reverses the order; the two "b" look the same in the outline.
    root.CustomSort([&](TTreeNode& x, TTreeNode& y) { return -byText(x, y); }, true);
    EXPECT_EQ(WindowOutline(window), L"root(d(z y) c(z y) b(z y) b(z y) a(z y))");
    // With true the children's children are sorted as well, so y now comes before z.
    root.CustomSort(byText, true);
    EXPECT_EQ(WindowOutline(window), L"root(a(y z) b(y z) b(y z) c(y z) d(y z))");
}

TEST(TreeView, FiveThousandChildrenOfOneNode) {
    TreeForm f;
    TTreeNode& root = f.Add(nullptr, L"root");
    root.Expand(false);
    // The 5000 additions run inside one update batch.
    f.tree.Items().BeginUpdate();
    for (int index = 0; index < 5000; ++index) f.Add(&root, L"child" + std::to_wstring(index));
    f.tree.Items().EndUpdate();
    ASSERT_EQ(root.Count(), 5000);
    EXPECT_EQ(f.tree.Items().Count(), 5001);
    EXPECT_EQ(root.Item(4999).Index(), 4999);
    int walked = 0;
    HTREEITEM item = NextItem(f.tree.Handle(), TVGN_CHILD, root.ItemId());
    // Walks the store's sibling links and the window's items in step, checking that they match one
    // for one.
    for (TTreeNode* node = root.GetFirstChild(); node; node = node->GetNextSibling()) {
        EXPECT_EQ(item, node->ItemId());
        item = NextItem(f.tree.Handle(), TVGN_NEXT, item);
        ++walked;
    }
    EXPECT_EQ(walked, 5000);
    root.Item(2500).SetSelected(true);
    // The selected child 2500 is deleted with the others, so the selection ends on root, and root
    // is the last change reported and the only node left alive.
    root.DeleteChildren();
    EXPECT_EQ(f.tree.alive, 1);
    EXPECT_EQ(NextItem(f.tree.Handle(), TVGN_CHILD, root.ItemId()), nullptr);
    EXPECT_EQ(f.tree.changes.back(), L"root");
}

TEST(TreeView, UpdateBatchesNest) {
    // When the batch opens before the window exists, the later Add makes the window, and the
    // redraw-off must still reach it.
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window made first" : "batch opened before the window");
        TreeForm f;
        if (windowFirst) f.form.HandleNeeded();
        f.tree.Items().BeginUpdate();
        f.tree.Items().BeginUpdate();
        f.Add(nullptr, L"node");
        f.tree.Items().EndUpdate();
        EXPECT_TRUE(f.tree.Items().Updating());
        // Two nested BeginUpdate calls send redraw-off only once, and the inner EndUpdate sends
        // nothing.
        EXPECT_EQ(f.tree.redraws, std::vector<WPARAM>{FALSE});
        f.tree.Items().EndUpdate();
        EXPECT_FALSE(f.tree.Items().Updating());
        EXPECT_EQ(f.tree.redraws, (std::vector<WPARAM>{FALSE, TRUE}));
        // An unmatched end changes nothing.
        f.tree.Items().EndUpdate();
        EXPECT_EQ(f.tree.redraws.size(), 2u);
    }
}

TEST(TreeView, IndentMakesTheWindowWithItsParents) {
    TreeForm f;
    // Setting the indent needs the window, so the call makes it together with the form's window
    // and links it to the form.
    f.tree.SetIndent(40);
    EXPECT_TRUE(f.form.HandleAllocated());
    EXPECT_TRUE(f.tree.HandleAllocated());
    EXPECT_EQ(GetParent(f.tree.Handle()), f.form.Handle());
    EXPECT_EQ(f.tree.Indent(), 40);
}

TEST(TreeView, RightClickSelectsTheNodeUnderTheMouseWhenAsked) {
    for (const bool rightClickSelect : {true, false}) {
        SCOPED_TRACE(rightClickSelect ? "RightClickSelect" : "no RightClickSelect");
        TreeForm f;
        f.tree.SetRightClickSelect(rightClickSelect);
        TTreeNode& root = f.BuildSample();
        root.Expand(false);
        root.SetSelected(true);
        f.tree.changes.clear();

        TTreeNode& b = root.Item(1);
        // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
        RECT rect{};
        const HTREEITEM item = b.ItemId();
        std::memcpy(&rect, &item, sizeof item);
        ASSERT_TRUE(SendMessageW(f.tree.Handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        // The middle of b's text rectangle is the point clicked below.
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        EXPECT_EQ(f.tree.GetNodeAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), &b);
        // The control waits for the release inside its button-down handling.
        PostMessageW(f.tree.Handle(), WM_RBUTTONUP, 0, at);
        SendMessageW(f.tree.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
        // The condition never holds, so the pump runs until its limit and lets the posted release
        // be processed.
        PumpMessagesUntil([] { return false; }, 50);
        EXPECT_EQ(b.Selected(), rightClickSelect);
        // With RightClickSelect the selection moves from root to b and is reported once; without
        // it nothing is reported.
        EXPECT_EQ(f.tree.changes, rightClickSelect ? std::vector<std::wstring>{L"b"} : std::vector<std::wstring>{});
    }
}

}  // namespace

namespace {

// Starts editing `node`, types `text` and ends the edit.
void EditNode(TTreeNode& node, const std::wstring& text, bool cancel) {
    // The edit box exists only while EditText has editing open, so the assertion fails when no
    // edit is running.
    const HWND edit = TreeView_GetEditControl(node.TreeView().Handle());
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, text.c_str());
    node.EndEdit(cancel);
}

TEST(TreeView, InPlaceEditingAsksOnEditingAndEndsOnce) {
    TreeForm f;
    TTreeNode& root = f.BuildSample();
    TTreeNode& b = root.Item(1);
    std::vector<std::wstring> asked;
    std::vector<std::wstring> edited;
    f.tree.OnEditing = [&](TComponent&, TTreeNode& node, bool& allow) {
        asked.push_back(node.Text());
        // Refusing root makes its EditText return false, while every other node may be edited.
        allow = node.Text() != L"root";
    };
    f.tree.OnEdited = [&](TComponent&, TTreeNode*, std::wstring& text) {
        edited.push_back(text);
        // OnEdited may rewrite the text it receives, so "bee" is stored as "[bee]".
        text = L"[" + text + L"]";
    };
    root.Expand(false);
    EXPECT_FALSE(root.EditText());
    EXPECT_FALSE(f.tree.IsEditing());

    ASSERT_TRUE(b.EditText());
    EditNode(b, L"bee", false);
    EXPECT_EQ(b.Text(), L"[bee]");
    EXPECT_EQ(ItemText(f.tree.Handle(), b.ItemId()), L"[bee]");
    EXPECT_EQ(edited, std::vector<std::wstring>{L"bee"}) << "the edit ended once";

    // A cancelled edit keeps the text, also when the edit box then loses the focus.
    ASSERT_TRUE(b.EditText());
    EditNode(b, L"other", true);
    EXPECT_EQ(b.Text(), L"[bee]");
    EXPECT_EQ(edited.size(), 1u);
    // OnEditing was asked three times: once for root, once for b, and once for the second edit,
    // when b's text was already "[bee]".
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"root", L"b", L"[bee]"}));

    // A read-only tree edits nothing, whatever OnEditing says.
    f.tree.SetReadOnly(true);
    EXPECT_FALSE(b.EditText());
}

TEST(TreeView, KeysThatTheKeyHandlersConsumeNeverReachTheControl) {
    TreeForm f;
    TTreeNode& root = f.BuildSample();
    root.Expand(false);
    f.tree.SetSelected(&root);
    std::vector<WORD> keys;
    f.tree.OnKeyDown = [&](TComponent&, WORD& key, TShiftState) {
        keys.push_back(key);
        // Setting the key to 0 consumes it, so the control never sees the press.
        if (key == VK_DOWN) key = 0;
    };
    // lParam 1 is a repeat count of one.
    SendMessageW(f.tree.Handle(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(f.tree.Selected(), &root) << "consumed";
    f.tree.OnKeyDown = nullptr;
    SendMessageW(f.tree.Handle(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(f.tree.Selected(), &root.Item(0));
    // The handler was removed before the second press, so it recorded only the first.
    EXPECT_EQ(keys, std::vector<WORD>{VK_DOWN});
}

}  // namespace
