/*
 * Turns a list of absolute paths into one parent and the names that parent parses. Each path is
 * split into its drive part, folder and last name, and every later path must have the first path's
 * parent kind and folder, or the whole list is refused.
 */
#include "shell/ContextMenuPaths.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "shell/SameText.h"

namespace {

struct SplitPath {
    ContextMenuParent Parent;
    std::wstring FolderPath;
    std::wstring Name;
};

// The drive part: "X:" for a drive letter, "\\server\share" for a UNC path,
// empty otherwise.
std::wstring DrivePart(const std::wstring& path) {
    // The drive letter is tried first. A UNC path then needs a non-empty server and share, so
    // "\\srv\share\a" gives serverEnd 5, shareEnd 11 and "\\srv\share"; with no third delimiter,
    // substr takes the whole rest.
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(path[0])) return path.substr(0, 2);
    if (path.size() < 2 || path[0] != L'\\' || path[1] != L'\\') return {};
    const std::size_t serverEnd = path.find(L'\\', 2);
    if (serverEnd == std::wstring::npos || serverEnd == 2) return {};
    const std::size_t shareEnd = path.find(L'\\', serverEnd + 1);
    if (shareEnd == serverEnd + 1) return {};
    return path.substr(0, shareEnd);
}

std::optional<SplitPath> Split(const std::wstring& given) {
    std::wstring whole = given;
    std::replace(whole.begin(), whole.end(), L'/', L'\\');
    std::wstring path = whole;
    while (path.size() > 1 && path.back() == L'\\') path.pop_back();
    const std::wstring drive = DrivePart(path);
    if (drive.empty()) return std::nullopt;
    // A bare root keeps its trailing delimiters in the name: "C:/" becomes whole "C:\", trimmed
    // "C:", and the item name "C:\".
    if (path == drive) {
        const ContextMenuParent parent = drive[1] == L':' ? ContextMenuParent::Drives : ContextMenuParent::Network;
        return SplitPath{parent, {}, whole};
    }
    const std::size_t delimiter = path.rfind(L'\\');
    if (delimiter == std::wstring::npos || delimiter < 2) return std::nullopt;
    std::wstring folder = path.substr(0, delimiter);
    // "C:" names a current directory, "C:\" the root.
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return SplitPath{ContextMenuParent::Folder, folder, path.substr(delimiter + 1)};
}

}  // namespace

std::optional<ContextMenuItems> SplitContextMenuPaths(const std::vector<std::wstring>& paths) {
    if (paths.empty()) return std::nullopt;
    ContextMenuItems items;
    for (const std::wstring& path : paths) {
        std::optional<SplitPath> split = Split(path);
        if (!split) return std::nullopt;
        // Drive roots and share roots all have an empty FolderPath, so any two roots of one kind
        // compare equal here.
        if (items.Names.empty()) {
            items.Parent = split->Parent;
            items.FolderPath = split->FolderPath;
        } else if (split->Parent != items.Parent || !SameTextIgnoringCase(split->FolderPath, items.FolderPath)) {
            return std::nullopt;
        }
        items.Names.push_back(std::move(split->Name));
    }
    return items;
}
