#include "shell/ShellNamespace.h"

#include <new>

ComPtr<IShellFolder> DesktopFolder() {
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Put())) || !desktop) throw std::bad_alloc();
    return desktop;
}

ComPtr<IMalloc> ShellAllocator() {
    ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.Put())) || !allocator) throw std::bad_alloc();
    return allocator;
}

ComPtr<IShellFolder> BindToFolder(IShellFolder& parent, PidlView list) {
    if (list.begin() == list.end()) return ComPtr<IShellFolder>::CopyFrom(&parent);
    ComPtr<IShellFolder> folder;
    if (FAILED(parent.BindToObject(list.Get(), nullptr, IID_PPV_ARGS(folder.Put())))) folder.Reset();
    return folder;
}

ComPtr<IEnumIDList> EnumerateItems(HWND owner, IShellFolder& folder, SHCONTF flags) {
    ComPtr<IEnumIDList> items;
    // S_FALSE also means "nothing to enumerate"; an enumerator that comes
    // with it is released here rather than handed out.
    if (folder.EnumObjects(owner, flags, items.Put()) != S_OK) items.Reset();
    return items;
}

void FetchEachItem(IEnumIDList& items, const std::function<void(UniquePidl item)>& take) {
    items.Reset();
    for (;;) {
        UniquePidl item;
        ULONG fetched = 0;
        if (items.Next(1, item.Put(), &fetched) != S_OK) break;
        // One item was asked for: S_OK with any other count is an enumerator
        // that has lost its way, and with none the loop would never end.
        if (fetched != 1 || !item) break;
        take(std::move(item));
    }
}
