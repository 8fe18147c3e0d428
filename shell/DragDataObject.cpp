#include "shell/DragDataObject.h"

#include <shlobj.h>

#include <optional>

#include "shell/SameText.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"
#include "shell/UniquePidl.h"

namespace {

struct SplitName {
    std::wstring Folder;
    std::wstring FileName;
};

// The folder part keeps its trailing delimiter, as "C:\" must for a root.
SplitName Split(const std::wstring& name) {
    const std::size_t delimiter = name.find_last_of(L"\\:");
    if (delimiter == std::wstring::npos) return {{}, name};
    return {name.substr(0, delimiter + 1), name.substr(delimiter + 1)};
}

// The folder every name lies in, when there is one. A name without a file
// part (a drive root, a folder given with a trailing delimiter) has no
// parent that could parse it, so it makes the names count as mixed.
std::optional<std::wstring> SharedFolder(const std::vector<std::wstring>& names) {
    const SplitName first = Split(names.front());
    for (const std::wstring& name : names) {
        const SplitName split = Split(name);
        if (split.FileName.empty() || !SameTextIgnoringCase(split.Folder, first.Folder)) return std::nullopt;
    }
    return first.Folder;
}

}  // namespace

ComPtr<IDataObject> ShellDataObjectFor(const std::vector<std::wstring>& names) {
    if (names.empty()) return {};
    const ComPtr<IShellFolder> desktop = DesktopFolder();

    const std::optional<std::wstring> shared = SharedFolder(names);
    ComPtr<IShellFolder> parent = desktop;
    if (shared) {
        parent = BindToFolder(*desktop, ParseNameOrThrow(nullptr, *desktop, *shared).Get());
        if (!parent) throw ComError(E_FAIL);
    }

    std::vector<UniquePidl> lists;
    std::vector<LPCITEMIDLIST> items;
    for (const std::wstring& name : names) {
        lists.push_back(ParseNameOrThrow(nullptr, *parent, shared ? Split(name).FileName : name));
        items.push_back(lists.back().Get());
    }

    // Taken over only on success: a failing call may leave anything in the slot.
    void* data = nullptr;
    ThrowIfFailed(
        parent->GetUIObjectOf(nullptr, static_cast<UINT>(items.size()), items.data(), IID_IDataObject, nullptr, &data));
    if (!data) throw ComError(E_UNEXPECTED);
    return ComPtr<IDataObject>::Attach(static_cast<IDataObject*>(data));
}
