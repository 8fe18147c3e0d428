#include "ui/TreeView.h"

#include <windowsx.h>

#include <utility>

#include "core/QvException.h"
#include "ui/ExceptionHandling.h"

namespace {

// Raises a counter for one scope, also when it is left by an exception.
class CountScope {
public:
    explicit CountScope(int& count) : fCount(count) { ++fCount; }
    ~CountScope() { --fCount; }
    CountScope(const CountScope&) = delete;
    CountScope& operator=(const CountScope&) = delete;

private:
    int& fCount;
};

// Calls `visit` on every node below and including `node`, parents first.
template <typename Visit>
void ForSubtree(TTreeNode& node, const Visit& visit) {
    visit(node);
    for (int index = 0; index < node.Count(); ++index) ForSubtree(node.Item(index), visit);
}

}  // namespace

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner), fItems(*this) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() {
    // The window goes while this tree still handles its messages, which keep
    // the nodes in step with it.
    DestroyHandle();
}

std::unique_ptr<TTreeNode> TCustomTreeView::CreateNode() { return std::make_unique<TTreeNode>(fItems); }

bool TCustomTreeView::CanExpand(TTreeNode& Node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(*this, Node, allow);
    return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode& Node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(*this, Node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
    if (OnChange) OnChange(*this, Node);
}

bool TCustomTreeView::CanEdit(TTreeNode& Node) {
    // Checked here too: the control may be asked to edit without
    // TVS_EDITLABELS.
    if (fReadOnly) return false;
    bool allow = true;
    if (OnEditing) OnEditing(*this, Node, allow);
    return allow;
}

void TCustomTreeView::Edit(const TVITEMW& Item) {
    if (!Item.pszText) return;
    std::wstring text = Item.pszText;
    TTreeNode* node = NodeFromItem(Item.hItem);
    if (OnEdited) OnEdited(*this, node, text);
    if (node) node->SetText(std::move(text));
}

void TCustomTreeView::GetDispInfo(TTreeNode& Node, TVITEMW& Item) {
    if (!(Item.mask & TVIF_TEXT) || !Item.pszText || Item.cchTextMax <= 0) return;
    lstrcpynW(Item.pszText, Node.Text().c_str(), Item.cchTextMax);
}

bool TCustomTreeView::IsEditing() const { return HandleAllocated() && Send(TVM_GETEDITCONTROL) != 0; }

void TCustomTreeView::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(*this, Key, Shift);
}

void TCustomTreeView::KeyPress(wchar_t& Key) {
    if (OnKeyPress) OnKeyPress(*this, Key);
}

void TCustomTreeView::MouseDown(TMouseButton, TShiftState, int, int) {}

void TCustomTreeView::MouseMove(TShiftState, int, int) {}

void TCustomTreeView::MouseUp(TMouseButton, TShiftState, int, int) {}

bool TCustomTreeView::ContextPopup(POINT) { return false; }

TTreeNode* TCustomTreeView::NodeFromItem(HTREEITEM item) const {
    if (!item || !HandleAllocated()) return nullptr;
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
    return reinterpret_cast<TTreeNode*>(data.lParam);
}

TTreeNode* TCustomTreeView::Selected() const {
    if (!HandleAllocated()) return fSavedSelection;
    return NodeFromItem(reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

void TCustomTreeView::SetSelected(TTreeNode* Node) {
    if (!HandleAllocated()) {
        fSavedSelection = Node;
        return;
    }
    Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Node ? Node->fItemId : nullptr));
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
    if (!HandleAllocated()) return nullptr;
    TVHITTESTINFO hit{};
    hit.pt = {X, Y};
    return NodeFromItem(reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))));
}

void TCustomTreeView::SetShowButtons(bool value) {
    if (value == fShowButtons) return;
    fShowButtons = value;
    RecreateWnd();
}

void TCustomTreeView::SetShowLines(bool value) {
    if (value == fShowLines) return;
    fShowLines = value;
    RecreateWnd();
}

void TCustomTreeView::SetShowRoot(bool value) {
    if (value == fShowRoot) return;
    fShowRoot = value;
    RecreateWnd();
}

void TCustomTreeView::SetReadOnly(bool value) {
    if (value == fReadOnly) return;
    fReadOnly = value;
    RecreateWnd();
}

void TCustomTreeView::SetHideSelection(bool value) {
    if (value == fHideSelection) return;
    fHideSelection = value;
    RecreateWnd();
}

void TCustomTreeView::SetRightClickSelect(bool value) { fRightClickSelect = value; }

int TCustomTreeView::Indent() const {
    if (HandleAllocated()) return static_cast<int>(Send(TVM_GETINDENT));
    return fIndent;
}

void TCustomTreeView::SetIndent(int value) {
    fIndent = value;
    fIndentSet = true;
    HandleNeeded();
    Send(TVM_SETINDENT, static_cast<WPARAM>(value));
}

int TCustomTreeView::ItemHeight() const {
    if (HandleAllocated()) return static_cast<int>(Send(TVM_GETITEMHEIGHT));
    return fItemHeight;
}

void TCustomTreeView::SetItemHeight(int value) {
    fItemHeight = value;
    if (HandleAllocated()) Send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(value));
}

void TCustomTreeView::SetImages(HIMAGELIST value) {
    fImages = value;
    if (HandleAllocated()) Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(value));
}

void TCustomTreeView::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = WC_TREEVIEWW;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    if (fShowButtons) Params.Style |= TVS_HASBUTTONS;
    if (fShowLines) Params.Style |= TVS_HASLINES;
    if (fShowRoot) Params.Style |= TVS_LINESATROOT;
    if (!fReadOnly) Params.Style |= TVS_EDITLABELS;
    if (!fHideSelection) Params.Style |= TVS_SHOWSELALWAYS;
}

void TCustomTreeView::CreateWnd() {
    TWinControl::CreateWnd();
    fWindowGoing = false;
    // The notifications this tree reads are the wide ones.
    Send(TVM_SETUNICODEFORMAT, TRUE);
    if (fIndentSet) Send(TVM_SETINDENT, static_cast<WPARAM>(fIndent));
    if (fItemHeight > 0) Send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(fItemHeight));
    if (fImages) Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(fImages));
    if (fItems.Updating()) Send(WM_SETREDRAW, FALSE);
    RestoreItems();
}

void TCustomTreeView::RestoreItems() {
    // The selection is the one the tree had: it is not reported as a change.
    const CountScope quiet(fQuiet);
    for (const auto& node : fItems.fTopNodes) InsertItems(*node);
    TTreeNode* const selection = std::exchange(fSavedSelection, nullptr);
    if (selection) Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selection->fItemId));
}

void TCustomTreeView::InsertItems(TTreeNode& node) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = node.fParent ? node.fParent->fItemId : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    TVITEMW& item = insert.item;
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
    item.pszText = TextsOnRequest() ? LPSTR_TEXTCALLBACKW : const_cast<LPWSTR>(node.fText.c_str());
    item.iImage = node.fImageIndex;
    item.iSelectedImage = node.fSelectedIndex;
    item.cChildren = node.fHasChildren ? 1 : 0;
    item.stateMask = TVIS_OVERLAYMASK;
    item.state = INDEXTOOVERLAYMASK(static_cast<UINT>(node.fOverlayIndex + 1));
    item.lParam = reinterpret_cast<LPARAM>(&node);
    node.fItemId = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!node.fItemId) throw EQvException(L"The tree view cannot take another item");
    for (const auto& child : node.fChildren) InsertItems(*child);
    // Opened once its children are in; fRestoring keeps the tree from being asked.
    if (node.fExpanded) {
        const bool wasRestoring = std::exchange(fRestoring, true);
        Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node.fItemId));
        fRestoring = wasRestoring;
        UINT state = 0;
        node.fExpanded = node.GetState(TVIS_EXPANDED, state) && state != 0;
    }
}

LRESULT TCustomTreeView::ItemExpanding(TTreeNode& node, UINT action) {
    if (fRestoring || fWindowGoing || fAllowed == &node) return FALSE;
    // An exception must not let the node open: it is reported and the opening refused.
    try {
        const bool allow = (action & (TVE_COLLAPSE | TVE_EXPAND)) == TVE_COLLAPSE ? CanCollapse(node) : CanExpand(node);
        return allow ? FALSE : TRUE;
    } catch (...) {
        HandleException();
        return TRUE;
    }
}

LRESULT TCustomTreeView::Notify(NMHDR& header) {
    switch (header.code) {
        case TVN_SELCHANGEDW: {
            if (fQuiet > 0 || fWindowGoing) return 0;
            const auto& info = reinterpret_cast<const NMTREEVIEWW&>(header);
            Change(info.itemNew.hItem ? reinterpret_cast<TTreeNode*>(info.itemNew.lParam) : nullptr);
            return 0;
        }
        case TVN_ITEMEXPANDINGW: {
            const auto& info = reinterpret_cast<const NMTREEVIEWW&>(header);
            auto* node = reinterpret_cast<TTreeNode*>(info.itemNew.lParam);
            return node ? ItemExpanding(*node, info.action) : FALSE;
        }
        case TVN_ITEMEXPANDEDW: {
            const auto& info = reinterpret_cast<const NMTREEVIEWW&>(header);
            if (auto* node = reinterpret_cast<TTreeNode*>(info.itemNew.lParam)) {
                UINT state = 0;
                node->fExpanded = node->GetState(TVIS_EXPANDED, state) && state != 0;
            }
            return 0;
        }
        case TVN_GETDISPINFOW: {
            auto& info = reinterpret_cast<NMTVDISPINFOW&>(header);
            auto* node = reinterpret_cast<TTreeNode*>(info.item.lParam);
            if (!node) node = NodeFromItem(info.item.hItem);
            if (node) GetDispInfo(*node, info.item);
            return 0;
        }
        case TVN_BEGINLABELEDITW: {
            const auto& info = reinterpret_cast<const NMTVDISPINFOW&>(header);
            TTreeNode* node = NodeFromItem(info.item.hItem);
            fEditEnded = false;
            // An exception refuses the edit; it is reported, not let through the control.
            try {
                return node && CanEdit(*node) ? FALSE : TRUE;
            } catch (...) {
                HandleException();
                return TRUE;
            }
        }
        case TVN_ENDLABELEDITW: {
            // FALSE: the control keeps no text of its own; Edit gave the node its new one.
            if (std::exchange(fEditEnded, true)) return FALSE;
            Edit(reinterpret_cast<const NMTVDISPINFOW&>(header).item);
            return FALSE;
        }
        case NM_RCLICK: {
            // https://learn.microsoft.com/windows/win32/controls/nm-rclick-tree-view
            // Wine's control never follows it with WM_CONTEXTMENU, as
            // Windows' does for a zero answer: the menu opens here, and a
            // nonzero answer keeps Windows from asking for a second one.
            POINT at = fRightClickPoint;
            ClientToScreen(WindowHandle(), &at);
            return ContextPopup(at) ? TRUE : FALSE;
        }
        case TVN_DELETEITEMW: {
            // The node is still alive: only this tree frees nodes, after the
            // control has let go of their items.
            const auto& info = reinterpret_cast<const NMTREEVIEWW&>(header);
            if (auto* node = reinterpret_cast<TTreeNode*>(info.itemOld.lParam)) node->fItemId = nullptr;
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT TCustomTreeView::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case ReflectedMessage(WM_NOTIFY):
            return Notify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_RBUTTONDOWN:
            // Selected before the control's own handling, which waits for the
            // button's release and then asks for the context menu.
            fRightClickPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (fRightClickSelect) {
                if (TTreeNode* node = GetNodeAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) SetSelected(node);
            }
            MouseDown(TMouseButton::mbRight, MouseShiftState(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_LBUTTONDOWN:
            // Told before the control's own handling, which holds the
            // message until the button is released or a drag begins.
            MouseDown(TMouseButton::mbLeft, MouseShiftState(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_MOUSEMOVE: {
            const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
            MouseMove(MouseShiftState(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return result;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
            const TMouseButton button = message == WM_LBUTTONUP ? TMouseButton::mbLeft : TMouseButton::mbRight;
            MouseUp(button, MouseShiftState(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return result;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            auto key = static_cast<WORD>(wParam);
            TShiftState shift = KeyboardShiftState();
            // Bit 29: Alt was down, also when the message did not come
            // through the input queue.
            if (message == WM_SYSKEYDOWN && (lParam & (1 << 29))) shift |= ssAlt;
            KeyDown(key, shift);
            if (key == 0) return 0;
            // Shift+F10 asks for the context menu as the menu key does; Wine's
            // default handling makes nothing of it.
            if (key == VK_F10 && shift == ssShift && ContextPopup({-1, -1})) return 0;
            wParam = key;
            break;
        }
        case WM_CHAR: {
            auto key = static_cast<wchar_t>(wParam);
            KeyPress(key);
            if (key == 0) return 0;
            wParam = key;
            break;
        }
        case WM_CONTEXTMENU:
            if (ContextPopup({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return 0;
            break;
        case WM_DESTROY: {
            // Also when the parent's destruction takes the window: the
            // selection is kept for CreateWnd and no item stays linked.
            fSavedSelection = Selected();
            fWindowGoing = true;
            const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
            for (const auto& node : fItems.fTopNodes) {
                ForSubtree(*node, [](TTreeNode& each) { each.fItemId = nullptr; });
            }
            return result;
        }
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
