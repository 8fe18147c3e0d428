#pragma once

// The system tree view control with its items as node objects.

#include <windows.h>

#include <commctrl.h>

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/ShiftState.h"
#include "ui/WinControl.h"

class TCustomTreeView;
class TTreeNodes;

// One item of a tree view. The node object is the item's store (text,
// images, children, the expand-button flag, the open state); while the
// control has a window, the node mirrors itself into one window item, and
// when the window is made again every node is put back into it.
//
// Nodes are made only by their tree's node factory (CreateNode) through
// TTreeNodes, and owned by their parent node or, at the top level, by
// TTreeNodes; Delete frees a node and everything below it.
class TTreeNode {
public:
    explicit TTreeNode(TTreeNodes& AOwner);
    virtual ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TTreeNodes& Owner() const { return fOwner; }
    TCustomTreeView& TreeView() const;
    TTreeNode* Parent() const { return fParent; }
    // 0 for a top-level node.
    int Level() const;
    // The position among the siblings. A node is always among them: -1
    // (for a node that is not) breaks an invariant, and asserts.
    int Index() const;

    int Count() const { return static_cast<int>(fChildren.size()); }
    TTreeNode& Item(int index) const {
        assert(index >= 0 && index < Count());
        return *fChildren[static_cast<std::size_t>(index)];
    }
    TTreeNode* GetFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;

    const std::wstring& Text() const { return fText; }
    void SetText(std::wstring value);
    int ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int value);
    int SelectedIndex() const { return fSelectedIndex; }
    void SetSelectedIndex(int value);
    // The overlay image, 0-based; -1 for none.
    int OverlayIndex() const { return fOverlayIndex; }
    void SetOverlayIndex(int value);

    // Whether the control shows an expand button, children or not. Adding
    // the first child sets it; deleting the last one clears it and closes
    // the node.
    bool HasChildren() const { return fHasChildren; }
    void SetHasChildren(bool value);

    // The open state in the control. Opening asks the tree's CanExpand
    // first (which may fill the node), closing its CanCollapse; either may
    // refuse. They are asked at every opening and closing, by program or by
    // the user. Opening a node without children changes nothing; without
    // the button nobody is asked.
    bool Expanded() const { return fExpanded; }
    void SetExpanded(bool value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);

    bool Selected() const;
    void SetSelected(bool value);
    // Opens the ancestors and scrolls the node into view.
    void MakeVisible();

    // Starts in-place editing of the text, which the tree's CanEdit may
    // refuse; false when no editing started.
    bool EditText();
    // Ends the editing under way, keeping the new text unless `Cancel`.
    void EndEdit(bool Cancel);

    // Frees this node and its subtree (the node object is gone afterwards).
    // When the selection was among them, the control's new selection is
    // reported through Change once they are out of the store.
    void Delete();
    void DeleteChildren();

    // Orders the children with `compare` (negative: a before b), stably; with
    // Recurse, the children's children too.
    using TCompare = std::function<int(TTreeNode& a, TTreeNode& b)>;
    void CustomSort(const TCompare& compare, bool Recurse);

    // The window item; null while the control has no window.
    HTREEITEM ItemId() const { return fItemId; }
    // The item's state bits under `mask` (TVIS_ flags) as the control holds
    // them; false when there is no window or the control does not answer.
    bool GetState(UINT mask, UINT& state) const;
    // Writes the state bits under `mask`; false without a window or on failure.
    bool SetState(UINT mask, UINT state);

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;

    // The vector that holds this node: the parent's children or the top level.
    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;
    // Whether `node` is this node or lies below it.
    bool Contains(const TTreeNode* node) const;
    // Writes the fields under `mask` (TVIF_ flags) of `item` into the window item.
    void UpdateItem(TVITEMW item);
    // Opens or closes the window item without asking the tree again.
    void ExpandItem(UINT action);
    // Sorts the children by `before`, in the store and in the window.
    void SortChildrenNow(
        const std::function<bool(const std::unique_ptr<TTreeNode>&, const std::unique_ptr<TTreeNode>&)>& before);

    TTreeNodes& fOwner;
    TTreeNode* fParent = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> fChildren;
    HTREEITEM fItemId = nullptr;
    std::wstring fText;
    int fImageIndex = -1;
    int fSelectedIndex = -1;
    int fOverlayIndex = -1;
    bool fHasChildren = false;
    bool fExpanded = false;
    // Where Index last found the node; checked before it is trusted, so
    // walking siblings stays linear after insertions and deletions.
    mutable std::size_t fIndexHint = 0;
};

// The nodes of one tree view: adding, deleting and update batches.
class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView& AOwner);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TCustomTreeView& Owner() const { return fOwner; }

    // A new last top-level node (Parent null) or last child of `Parent`,
    // made by the tree's CreateNode. The control's window is made first if
    // it has none.
    TTreeNode& AddChild(TTreeNode* Parent, const std::wstring& Text);
    // As AddChild, with `fill` run on the new node before it joins the
    // window, so that what it sets is written to the control once. The node
    // is in the tree (its parent known) but has no window item meanwhile.
    // When `fill` raises, the node is gone again.
    TTreeNode& AddChild(TTreeNode* Parent, const std::wstring& Text, const std::function<void(TTreeNode&)>& fill);

    // The top-level nodes.
    int TopCount() const { return static_cast<int>(fTopNodes.size()); }
    TTreeNode& TopItem(int index) const {
        assert(index >= 0 && index < TopCount());
        return *fTopNodes[static_cast<std::size_t>(index)];
    }
    TTreeNode* GetFirstNode() const;
    // Every node of the tree.
    int Count() const;

    // Frees every node, reporting no selection change.
    void Clear();

    // Suspends the control's redrawing until the matching EndUpdate, which
    // repaints once. Batches nest.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return fUpdateCount > 0; }

private:
    friend class TTreeNode;
    friend class TCustomTreeView;

    // Reports through Change a selection that nodes being removed take with
    // them, once they are out of the store.
    class SelectionWatch {
    public:
        explicit SelectionWatch(TCustomTreeView& tree);
        void Removing(const TTreeNode& node);
        void Report();

    private:
        TCustomTreeView& fTree;
        TTreeNode* fBefore;
        bool fGone = false;
    };

    // Frees `node` and its subtree and reports where the selection went.
    void DeleteNode(TTreeNode& node);
    // Takes `node` (and its subtree) out of the window and the store, then frees it.
    void RemoveNode(TTreeNode& node);

    TCustomTreeView& fOwner;
    std::vector<std::unique_ptr<TTreeNode>> fTopNodes;
    int fUpdateCount = 0;
};

using TTVChangedEvent = std::function<void(TComponent& Sender, TTreeNode* Node)>;
using TTVExpandingEvent = std::function<void(TComponent& Sender, TTreeNode& Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TComponent& Sender, TTreeNode& Node, bool& AllowCollapse)>;
using TTVEditingEvent = std::function<void(TComponent& Sender, TTreeNode& Node, bool& AllowEdit)>;
// The user's new text for `Node`, which the handler may change.
using TTVEditedEvent = std::function<void(TComponent& Sender, TTreeNode* Node, std::wstring& S)>;
using TKeyEvent = std::function<void(TComponent& Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TComponent& Sender, wchar_t& Key)>;

// The system tree view (WC_TREEVIEW). Style properties re-create the window,
// keeping the nodes, their open state and the selection.
class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    TTreeNodes& Items() { return fItems; }
    const TTreeNodes& Items() const { return fItems; }

    TTreeNode* Selected() const;
    // Selects `Node` (null clears the selection); the control reports the
    // change through Change as for a selection by the user.
    void SetSelected(TTreeNode* Node);
    // The node at a point of the client area, or null.
    TTreeNode* GetNodeAt(int X, int Y) const;

    bool ShowButtons() const { return fShowButtons; }
    void SetShowButtons(bool value);
    bool ShowLines() const { return fShowLines; }
    void SetShowLines(bool value);
    bool ShowRoot() const { return fShowRoot; }
    void SetShowRoot(bool value);
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool value);
    bool HideSelection() const { return fHideSelection; }
    void SetHideSelection(bool value);
    // A right click selects the node under the mouse.
    bool RightClickSelect() const { return fRightClickSelect; }
    void SetRightClickSelect(bool value);

    // The indentation of each level in pixels. Writing it needs the window,
    // so it makes the window (and its parents') when there is none yet.
    int Indent() const;
    void SetIndent(int value);
    // The height of every item in pixels, as the control has it.
    int ItemHeight() const;
    void SetItemHeight(int value);

    // The normal image list; the control only uses it, it is never destroyed
    // through the tree. Null for none.
    HIMAGELIST Images() const { return fImages; }
    void SetImages(HIMAGELIST value);

    // Whether an in-place edit is under way.
    bool IsEditing() const;

    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    TTVCollapsingEvent OnCollapsing;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    friend class TTreeNode;
    friend class TTreeNodes;

    // The node factory: every node of the tree is made here.
    virtual std::unique_ptr<TTreeNode> CreateNode();
    // Asked before a node opens; by default OnExpanding decides.
    virtual bool CanExpand(TTreeNode& Node);
    // Asked before a node closes; by default OnCollapsing decides.
    virtual bool CanCollapse(TTreeNode& Node);
    // The selection changed to `Node` (null for none); by default raises
    // OnChange. Never called with a node being deleted, nor while the
    // window is made again (the selection is put back as it was).
    virtual void Change(TTreeNode* Node);

    // In-place editing: asked before it starts (by default OnEditing
    // decides), and told when it ends with the control's item, whose text is
    // null when the edit was cancelled. By default the node takes the text
    // that OnEdited leaves.
    virtual bool CanEdit(TTreeNode& Node);
    virtual void Edit(const TVITEMW& Item);
    // The control asks for the item's display data (TVN_GETDISPINFOW); by
    // default the node's text is given.
    virtual void GetDispInfo(TTreeNode& Node, TVITEMW& Item);
    // Whether the items' texts are given only on request, so that every
    // display goes through GetDispInfo; otherwise the control keeps them,
    // which is far cheaper for large trees. Read when items are written, so
    // a change takes effect with the next window.
    virtual bool TextsOnRequest() const { return false; }

    // Keys and mouse of the control's own window. A key handler that sets
    // Key to 0 consumes it: the control does not see it. By default the
    // key handlers raise OnKeyDown and OnKeyPress; points are client points.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyPress(wchar_t& Key);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // WM_CONTEXTMENU of the control, with the message's screen point ((-1,
    // -1) when it was asked for from the keyboard). Answers whether it was
    // handled; by default it is not, and the message goes on to the parent.
    virtual bool ContextPopup(POINT ScreenPoint);

    // The node of a window item; null for none or without a window.
    TTreeNode* NodeFromItem(HTREEITEM item) const;

    void CreateParams(TCreateParams& Params) const override;
    void CreateWnd() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Puts `node` and its subtree into the window, with their open state.
    void InsertItems(TTreeNode& node);
    void RestoreItems();
    LRESULT Notify(NMHDR& header);
    // The answer to TVN_ITEMEXPANDING: TRUE refuses.
    LRESULT ItemExpanding(TTreeNode& node, UINT action);

    TTreeNodes fItems;
    // While positive, the control's selection changes are not reported.
    int fQuiet = 0;
    // The window is being destroyed: its notifications are not reported.
    bool fWindowGoing = false;
    // The edit under way has been ended once: Wine's control ends it again
    // when the edit box loses the focus on its way out, which would commit
    // a cancelled edit or rename twice.
    bool fEditEnded = false;
    // Open states are being put back into a new window: nothing is asked.
    bool fRestoring = false;
    // The node whose opening or closing the tree has already allowed.
    TTreeNode* fAllowed = nullptr;
    // The selection while there is no window.
    TTreeNode* fSavedSelection = nullptr;
    // Where the right button last went down, in client coordinates: the
    // control's right-click notification carries no point.
    POINT fRightClickPoint{};
    bool fIndentSet = false;
    bool fShowButtons = true;
    bool fShowLines = true;
    bool fShowRoot = true;
    bool fReadOnly = false;
    bool fHideSelection = true;
    bool fRightClickSelect = false;
    int fIndent = 19;
    int fItemHeight = 0;
    HIMAGELIST fImages = nullptr;
};
