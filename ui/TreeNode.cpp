#include <algorithm>
#include <cassert>
#include <utility>

#include "ui/TreeView.h"

namespace {

UINT OverlayState(int overlayIndex) { return INDEXTOOVERLAYMASK(static_cast<UINT>(overlayIndex + 1)); }

int CALLBACK CompareByPosition(LPARAM a, LPARAM b, LPARAM /*unused*/) {
    const int first = reinterpret_cast<const TTreeNode*>(a)->Index();
    const int second = reinterpret_cast<const TTreeNode*>(b)->Index();
    return first < second ? -1 : (first > second ? 1 : 0);
}

// Suspends the control's redrawing for one scope, also when it is left by an exception.
class UpdateBatch {
public:
    explicit UpdateBatch(TTreeNodes& nodes) : fNodes(nodes) { fNodes.BeginUpdate(); }
    ~UpdateBatch() { fNodes.EndUpdate(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

private:
    TTreeNodes& fNodes;
};

}  // namespace

// TTreeNode

TTreeNode::TTreeNode(TTreeNodes& AOwner) : fOwner(AOwner) {}

TTreeNode::~TTreeNode() = default;

TCustomTreeView& TTreeNode::TreeView() const { return fOwner.Owner(); }

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* node = fParent; node; node = node->fParent) ++level;
    return level;
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
    return fParent ? fParent->fChildren : fOwner.fTopNodes;
}

int TTreeNode::Index() const {
    const auto& siblings = Siblings();
    const std::size_t count = siblings.size();
    const std::size_t hint = std::min(fIndexHint, count == 0 ? 0 : count - 1);
    // Searching outward from the last place finds a node that moved by a few
    // places in as many steps.
    for (std::size_t distance = 0; distance < count; ++distance) {
        if (hint + distance < count && siblings[hint + distance].get() == this) {
            fIndexHint = hint + distance;
            return static_cast<int>(fIndexHint);
        }
        if (distance <= hint && siblings[hint - distance].get() == this) {
            fIndexHint = hint - distance;
            return static_cast<int>(fIndexHint);
        }
    }
    assert(!"a node is among its siblings");
    return -1;
}

bool TTreeNode::Contains(const TTreeNode* node) const {
    for (; node; node = node->fParent) {
        if (node == this) return true;
    }
    return false;
}

TTreeNode* TTreeNode::GetFirstChild() const { return fChildren.empty() ? nullptr : fChildren.front().get(); }

TTreeNode* TTreeNode::GetLastChild() const { return fChildren.empty() ? nullptr : fChildren.back().get(); }

TTreeNode* TTreeNode::GetNextSibling() const {
    const int index = Index();
    // Not the first sibling for a node that is not among them.
    if (index < 0) return nullptr;
    const auto& siblings = Siblings();
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const int index = Index();
    return index > 0 ? Siblings()[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

void TTreeNode::UpdateItem(TVITEMW item) {
    if (!fItemId) return;
    item.mask |= TVIF_HANDLE;
    item.hItem = fItemId;
    TreeView().Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The setters leave the control alone when nothing changes: a refresh writes
// every node's text and images again, mostly the same.

void TTreeNode::SetText(std::wstring value) {
    if (value == fText) return;
    fText = std::move(value);
    // Given on request, the control asks for the text again and measures it anew.
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.pszText = TreeView().TextsOnRequest() ? LPSTR_TEXTCALLBACKW : const_cast<LPWSTR>(fText.c_str());
    UpdateItem(item);
}

bool TTreeNode::EditText() {
    if (!fItemId) return false;
    TCustomTreeView& tree = TreeView();
    // The control edits only while it has the focus.
    SetFocus(tree.WindowHandle());
    return tree.Send(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(fItemId)) != 0;
}

void TTreeNode::EndEdit(bool Cancel) {
    if (!fItemId) return;
    TreeView().Send(TVM_ENDEDITLABELNOW, Cancel ? TRUE : FALSE, 0);
}

void TTreeNode::SetImageIndex(int value) {
    if (value == fImageIndex) return;
    fImageIndex = value;
    TVITEMW item{};
    item.mask = TVIF_IMAGE;
    item.iImage = value;
    UpdateItem(item);
}

void TTreeNode::SetSelectedIndex(int value) {
    if (value == fSelectedIndex) return;
    fSelectedIndex = value;
    TVITEMW item{};
    item.mask = TVIF_SELECTEDIMAGE;
    item.iSelectedImage = value;
    UpdateItem(item);
}

void TTreeNode::SetOverlayIndex(int value) {
    if (value == fOverlayIndex) return;
    fOverlayIndex = value;
    SetState(TVIS_OVERLAYMASK, OverlayState(value));
}

void TTreeNode::SetHasChildren(bool value) {
    fHasChildren = value;
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.cChildren = value ? 1 : 0;
    UpdateItem(item);
}

bool TTreeNode::GetState(UINT mask, UINT& state) const {
    if (!fItemId) return false;
    TVITEMW item{};
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = fItemId;
    item.stateMask = mask;
    if (!TreeView().Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return false;
    state = item.state & mask;
    return true;
}

bool TTreeNode::SetState(UINT mask, UINT state) {
    if (!fItemId) return false;
    TVITEMW item{};
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = fItemId;
    item.stateMask = mask;
    item.state = state;
    return TreeView().Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

void TTreeNode::ExpandItem(UINT action) {
    TCustomTreeView& tree = TreeView();
    if (!fItemId) {
        fExpanded = action == TVE_EXPAND && !fChildren.empty();
        return;
    }
    // The control asks again (TVN_ITEMEXPANDING) only on the first opening;
    // the tree asked before, whichever way the control goes.
    TTreeNode* const previous = std::exchange(tree.fAllowed, this);
    tree.Send(TVM_EXPAND, action, reinterpret_cast<LPARAM>(fItemId));
    tree.fAllowed = previous;
    UINT state = 0;
    fExpanded = GetState(TVIS_EXPANDED, state) && state != 0;
}

void TTreeNode::SetExpanded(bool value) {
    if (value == fExpanded) return;
    TCustomTreeView& tree = TreeView();
    if (value) {
        // Without a button there is nothing to open and nobody is asked.
        if (!fHasChildren && fChildren.empty()) return;
        if (!tree.CanExpand(*this)) return;
        ExpandItem(TVE_EXPAND);
    } else {
        if (!tree.CanCollapse(*this)) return;
        ExpandItem(TVE_COLLAPSE);
    }
}

void TTreeNode::Expand(bool Recurse) {
    SetExpanded(true);
    if (!Recurse) return;
    // Opening a child may fill it, never its siblings; the count is read anew.
    for (std::size_t index = 0; index < fChildren.size(); ++index) fChildren[index]->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    SetExpanded(false);
    if (!Recurse) return;
    for (std::size_t index = 0; index < fChildren.size(); ++index) fChildren[index]->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView().Selected() == this; }

void TTreeNode::SetSelected(bool value) {
    if (value) {
        TreeView().SetSelected(this);
    } else if (Selected()) {
        TreeView().SetSelected(nullptr);
    }
}

void TTreeNode::MakeVisible() {
    // Opened from the top, each through its tree's consent.
    std::vector<TTreeNode*> ancestors;
    for (TTreeNode* node = fParent; node; node = node->fParent) ancestors.push_back(node);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) (*it)->SetExpanded(true);
    if (fItemId) TreeView().Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(fItemId));
}

void TTreeNode::Delete() { fOwner.DeleteNode(*this); }

void TTreeNode::DeleteChildren() {
    if (fChildren.empty()) return;
    const UpdateBatch batch(fOwner);
    TTreeNodes::SelectionWatch watch(fOwner.Owner());
    // From the last: the control then renumbers fewer visible rows each time.
    while (!fChildren.empty()) {
        watch.Removing(*fChildren.back());
        fOwner.RemoveNode(*fChildren.back());
    }
    watch.Report();
}

void TTreeNode::CustomSort(const TCompare& compare, bool Recurse) {
    const auto before = [&](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
        return compare(*a, *b) < 0;
    };
    // Children already in order, as after most refreshes, cost one comparison each.
    if (!std::is_sorted(fChildren.begin(), fChildren.end(), before)) SortChildrenNow(before);
    if (!Recurse) return;
    for (const auto& child : fChildren) child->CustomSort(compare, true);
}

void TTreeNode::SortChildrenNow(
    const std::function<bool(const std::unique_ptr<TTreeNode>&, const std::unique_ptr<TTreeNode>&)>& before) {
    std::stable_sort(fChildren.begin(), fChildren.end(), before);
    for (std::size_t index = 0; index < fChildren.size(); ++index) fChildren[index]->fIndexHint = index;
    if (fItemId) {
        TVSORTCB sort{};
        sort.hParent = fItemId;
        sort.lpfnCompare = &CompareByPosition;
        TreeView().Send(TVM_SORTCHILDRENCB, FALSE, reinterpret_cast<LPARAM>(&sort));
    }
}

// TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView& AOwner) : fOwner(AOwner) {}

TTreeNodes::~TTreeNodes() {
    // The store is empty before the first node's destructor runs.
    auto doomed = std::move(fTopNodes);
    fTopNodes.clear();
}

TTreeNode& TTreeNodes::AddChild(TTreeNode* Parent, const std::wstring& Text) { return AddChild(Parent, Text, {}); }

TTreeNode& TTreeNodes::AddChild(TTreeNode* Parent, const std::wstring& Text,
                                const std::function<void(TTreeNode&)>& fill) {
    fOwner.HandleNeeded();
    std::unique_ptr<TTreeNode> made = fOwner.CreateNode();
    TTreeNode& node = *made;
    node.fParent = Parent;
    node.fText = Text;
    auto& siblings = node.Siblings();
    node.fIndexHint = siblings.size();
    siblings.push_back(std::move(made));
    try {
        if (fill) fill(node);
        if (fOwner.HandleAllocated()) fOwner.InsertItems(node);
    } catch (...) {
        siblings.pop_back();
        throw;
    }
    if (Parent && !Parent->fHasChildren) Parent->SetHasChildren(true);
    return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return fTopNodes.empty() ? nullptr : fTopNodes.front().get(); }

int TTreeNodes::Count() const {
    int count = 0;
    std::vector<const TTreeNode*> pending;
    for (const auto& node : fTopNodes) pending.push_back(node.get());
    while (!pending.empty()) {
        const TTreeNode* node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : node->fChildren) pending.push_back(child.get());
    }
    return count;
}

TTreeNodes::SelectionWatch::SelectionWatch(TCustomTreeView& tree) : fTree(tree), fBefore(tree.Selected()) {}

void TTreeNodes::SelectionWatch::Removing(const TTreeNode& node) {
    if (node.Contains(fBefore)) fGone = true;
}

void TTreeNodes::SelectionWatch::Report() {
    if (!fTree.HandleAllocated()) return;
    TTreeNode* const after = fTree.Selected();
    if (fGone || after != fBefore) fTree.Change(after);
}

void TTreeNodes::DeleteNode(TTreeNode& node) {
    SelectionWatch watch(fOwner);
    watch.Removing(node);
    RemoveNode(node);
    watch.Report();
}

void TTreeNodes::RemoveNode(TTreeNode& node) {
    TCustomTreeView& tree = fOwner;
    if (node.fItemId) {
        // The control moves the selection away and reports it while the item
        // is half gone: the watch of the caller reports it once it is out.
        ++tree.fQuiet;
        tree.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node.fItemId));
        --tree.fQuiet;
    }
    if (node.Contains(tree.fSavedSelection)) tree.fSavedSelection = nullptr;
    if (node.Contains(tree.fAllowed)) tree.fAllowed = nullptr;
    TTreeNode* const parent = node.fParent;
    auto& siblings = node.Siblings();
    const int index = node.Index();
    if (index < 0) return;
    const auto place = siblings.begin() + index;
    // Out of the store before its destructor runs.
    const std::unique_ptr<TTreeNode> doomed = std::move(*place);
    siblings.erase(place);
    if (parent && parent->fChildren.empty()) {
        // A parent that lost its last child shows no button and is closed;
        // the control would keep it open, and show its next children open.
        parent->SetState(TVIS_EXPANDED, 0);
        parent->fExpanded = false;
        parent->SetHasChildren(false);
    }
}

void TTreeNodes::Clear() {
    if (fOwner.HandleAllocated()) {
        ++fOwner.fQuiet;
        fOwner.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        --fOwner.fQuiet;
    }
    fOwner.fSavedSelection = nullptr;
    fOwner.fAllowed = nullptr;
    auto doomed = std::move(fTopNodes);
    fTopNodes.clear();
}

void TTreeNodes::BeginUpdate() {
    if (fUpdateCount++ == 0 && fOwner.HandleAllocated()) fOwner.Send(WM_SETREDRAW, FALSE);
}

void TTreeNodes::EndUpdate() {
    if (fUpdateCount == 0 || --fUpdateCount > 0 || !fOwner.HandleAllocated()) return;
    fOwner.Send(WM_SETREDRAW, TRUE);
    InvalidateRect(fOwner.WindowHandle(), nullptr, TRUE);
}
