// The folder's Explorer menu or the application's popup menu, and the node
// paths under a point.

#include "foldertree/FolderTree.h"
#include "shell/ContextMenu.h"

namespace {

bool SameVerb(const std::wstring& verb, const wchar_t* wanted) {
    return CompareStringOrdinal(verb.c_str(), -1, wanted, -1, TRUE) == CSTR_EQUAL;
}

// The point a quarter of the way into `rect` from its left and its top.
POINT QuarterInto(const RECT& rect) {
    return {rect.left + (rect.right - rect.left) / 4, rect.top + (rect.bottom - rect.top) / 4};
}

}  // namespace

std::wstring TQvFolderTree::GetPathAt(int X, int Y, bool AllowSpecialFolders, bool CheckBounds) {
    if (!HandleAllocated()) return {};
    TVHITTESTINFO hit{};
    hit.pt = {X, Y};
    SendMessageW(WindowHandle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (CheckBounds && !(hit.flags & TVHT_ONITEM)) return {};
    auto* node = static_cast<TQvFolderNode*>(NodeFromItem(hit.hItem));
    if (!node) return {};
    return AllowSpecialFolders ? node->PathEx() : node->Path();
}

void TQvFolderTree::SetPopupMenu(TPopupMenu* value) {
    if (value == fPopupMenu) return;
    if (fPopupMenu) RemoveFreeNotification(fPopupMenu);
    fPopupMenu = value;
    if (value) FreeNotification(value);
}

// https://learn.microsoft.com/windows/win32/menurc/wm-contextmenu
bool TQvFolderTree::ContextPopup(POINT ScreenPoint) {
    TQvFolderNode* node = nullptr;
    POINT point{};
    if (ScreenPoint.x == -1 && ScreenPoint.y == -1) {
        // Asked for from the keyboard: the menu opens over the selected node's text.
        node = Selected();
        if (!node || !node->ItemId()) return true;
        RECT text{};
        if (!TreeView_GetItemRect(WindowHandle(), node->ItemId(), &text, TRUE)) return true;
        point = QuarterInto(text);
    } else {
        point = ScreenPoint;
        ScreenToClient(WindowHandle(), &point);
        const RECT client = ClientRect();
        if (PtInRect(&client, point)) node = static_cast<TQvFolderNode*>(GetNodeAt(point.x, point.y));
        if (!node) return true;
    }
    bool allow = true;
    if (OnPopupMenu) OnPopupMenu(*this, *node, allow);
    if (!allow) return true;
    if (fPopupMenuUseSystem) {
        PopupSystemMenu(node, point, 0);
    } else if (fPopupMenu) {
        fPopupMenu->SetPopupComponent(this);
        ClientToScreen(WindowHandle(), &point);
        fPopupMenu->Popup(point.x, point.y);
    }
    return true;
}

void TQvFolderTree::PopupSystemMenu(TTreeNode* Node, POINT Point, UINT Flags) {
    if (!Node) return;
    std::wstring path = static_cast<TQvFolderNode*>(Node)->Path();
    // The shell names a drive by "C:" in a list of items.
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    // Virtual folders have no menu.
    if (path.empty()) return;
    ShowShellContextMenu({path}, Point, Flags);
}

bool TQvFolderTree::ShowShellContextMenu(const std::vector<std::wstring>& paths, POINT at, UINT flags) {
    return PopupShellContextMenu(Handle(), paths, at.x, at.y, flags,
                                 [this](HWND owner, const std::vector<std::wstring>& items, const std::wstring& verb,
                                        bool& handled) { HandleMenuVerb(owner, items, verb, handled); });
}

void TQvFolderTree::HandleMenuVerb(HWND, const std::vector<std::wstring>&, const std::wstring& verb, bool& handled) {
    TQvFolderNode* node = Selected();
    if (SameVerb(verb, L"RENAME") && node) {
        // The tree's own in-place editing rather than the shell's.
        node->EditText();
        handled = true;
    } else if (SameVerb(verb, L"OPEN") && node) {
        node->Expand(false);
        handled = true;
    } else if (SameVerb(verb, L"DELETE")) {
        DeleteSelectedFolder(false);
        handled = true;
    }
}
