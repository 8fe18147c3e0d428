#include "shell/ContextMenuObject.h"

#include <vector>

#include "shell/Pidl.h"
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

UniquePidl ParentList(HWND owner, IShellFolder& desktop, const ContextMenuItems& items) {
    switch (items.Parent) {
        case ContextMenuParent::Drives:
            return SpecialFolderList(CSIDL_DRIVES);
        case ContextMenuParent::Network:
            return SpecialFolderList(CSIDL_NETWORK);
        case ContextMenuParent::Folder:
            break;
    }
    return ParseNameOrThrow(owner, desktop, items.FolderPath);
}

}  // namespace

ComPtr<IContextMenu> ShellContextMenuOf(HWND owner, const ContextMenuItems& items) {
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const ComPtr<IShellFolder> parent = BindToFolder(*desktop, ParentList(owner, *desktop, items).Get());
    if (!parent) throw ComError(E_FAIL);

    std::vector<UniquePidl> lists;
    std::vector<LPCITEMIDLIST> children;
    for (const std::wstring& name : items.Names) {
        lists.push_back(ParseNameOrThrow(owner, *parent, name));
        // GetUIObjectOf takes direct children only; a deeper list would be
        // read as a different item.
        if (PidlItemCount(lists.back().Get()) != 1) return {};
        children.push_back(lists.back().Get());
    }

    // Taken over only on success: a failing call may leave anything in the slot.
    void* menu = nullptr;
    if (FAILED(parent->GetUIObjectOf(owner, static_cast<UINT>(children.size()), children.data(), IID_IContextMenu,
                                     nullptr, &menu))) {
        return {};
    }
    return ComPtr<IContextMenu>::Attach(static_cast<IContextMenu*>(menu));
}
