#include "shell/ContextMenuObject.h"

#include <vector>

#include "shell/Pidl.h"
#include "shell/PidlCopy.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"
#include "shell/SpecialFolders.h"
#include "shell/UniquePidl.h"

namespace {

UniquePidl SpecialFolderList(int folderId) {
    SpecialFolderLocationResult location = SpecialFolderLocation(nullptr, folderId);
    ThrowIfFailed(location.Result);
    if (!location.List) throw ComError(E_UNEXPECTED);
    return std::move(location.List);
}

// The menu object of `children`, direct children of `parent`.
ComPtr<IContextMenu> MenuOfChildren(HWND owner, IShellFolder& parent, const std::vector<UniquePidl>& children) {
    std::vector<LPCITEMIDLIST> lists;
    for (const UniquePidl& child : children) lists.push_back(child.Get());
    // Taken over only on success: a failing call may leave anything in the slot.
    void* menu = nullptr;
    if (FAILED(parent.GetUIObjectOf(owner, static_cast<UINT>(lists.size()), lists.data(), IID_IContextMenu, nullptr,
                                    &menu))) {
        return {};
    }
    return ComPtr<IContextMenu>::Attach(static_cast<IContextMenu*>(menu));
}

// A share root ("\\server\share") parses to several items below the
// network folder (the server, then the share), so it is parsed whole from
// the desktop and its menu comes from the folder that really holds it.
// Shares of different servers have no common parent and no menu.
ComPtr<IContextMenu> ShareRootsMenuOf(HWND owner, IShellFolder& desktop, const ContextMenuItems& items) {
    const ComPtr<IMalloc> allocator = ShellAllocator();
    ComPtr<IShellFolder> parent;
    UniquePidl parentList;
    std::vector<UniquePidl> children;
    for (const std::wstring& name : items.Names) {
        const UniquePidl whole = ParseNameOrThrow(owner, desktop, name);
        UniquePidl folderList = PidlClone(allocator, whole.Get());
        if (!PidlRemoveLastItem(folderList.Get())) return {};
        if (!parent) {
            LPCITEMIDLIST last = nullptr;
            ThrowIfFailed(SHBindToParent(whole.Get(), IID_PPV_ARGS(parent.Put()), &last));
            parentList = std::move(folderList);
        } else {
            const HRESULT order = desktop.CompareIDs(0, parentList.Get(), folderList.Get());
            if (FAILED(order) || static_cast<short>(HRESULT_CODE(order)) != 0) return {};
        }
        children.push_back(PidlClone(allocator, PidlLastItem(whole.Get())));
    }
    return MenuOfChildren(owner, *parent, children);
}

UniquePidl ParentList(HWND owner, IShellFolder& desktop, const ContextMenuItems& items) {
    if (items.Parent == ContextMenuParent::Drives) return SpecialFolderList(CSIDL_DRIVES);
    return ParseNameOrThrow(owner, desktop, items.FolderPath);
}

}  // namespace

ComPtr<IContextMenu> ShellContextMenuOf(HWND owner, const ContextMenuItems& items) {
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    if (items.Parent == ContextMenuParent::Network) return ShareRootsMenuOf(owner, *desktop, items);
    const ComPtr<IShellFolder> parent = BindToFolder(*desktop, ParentList(owner, *desktop, items).Get());
    if (!parent) throw ComError(E_FAIL);

    std::vector<UniquePidl> children;
    for (const std::wstring& name : items.Names) {
        children.push_back(ParseNameOrThrow(owner, *parent, name));
        // GetUIObjectOf takes direct children only; a deeper list would be
        // read as a different item.
        if (PidlItemCount(children.back().Get()) != 1) return {};
    }
    return MenuOfChildren(owner, *parent, children);
}
