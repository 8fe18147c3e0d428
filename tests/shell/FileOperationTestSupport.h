/*
 * Records a folder tree as a map from relative path to a string of kind, read-only mark and
 * contents, so two snapshots are equal only when no item was added, removed, changed or had its
 * read-only flag changed. ClearReadOnly walks the same snapshot to reset every item's attributes
 * so the tree can be deleted afterwards.
 */
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "core/WinHandles.h"

// Everything below a folder: each item's relative path with its kind,
// read-only flag and, for files, contents. Two equal snapshots mean that an
// operation changed nothing there.
inline std::map<std::wstring, std::string> SnapshotFolder(const std::wstring& folder,
                                                          const std::wstring& relative = {}) {
    std::map<std::wstring, std::string> items;
    WIN32_FIND_DATAW found = {};
    // Recursion passes the same root with a longer relative part, so every key stays relative to
    // the root.
    const std::wstring base = relative.empty() ? folder : folder + L"\\" + relative;
    const UniqueFindHandle search(FindFirstFileW((base + L"\\*").c_str(), &found));
    // A missing folder gives an empty map rather than an error.
    if (!search) return items;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring itemRelative = relative.empty() ? name : relative + L"\\" + name;
        const bool readOnly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            items[itemRelative] = "<folder>";
            // Keys of the sub-folder all start with its own path, so merge drops none of them.
            items.merge(SnapshotFolder(folder, itemRelative));
            continue;
        }
        std::string contents;
        // A file that cannot be opened, such as one held exclusively, is recorded with empty
        // contents.
        const UniqueFileHandle file(CreateFileW((folder + L"\\" + itemRelative).c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                nullptr));
        char buffer[256];
        DWORD read = 0;
        while (file && ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read)
            contents.append(buffer, read);
        // E.g. a read-only file holding "abc" is recorded as "<read-only>abc"; folders get no
        // read-only mark.
        items[itemRelative] = (readOnly ? "<read-only>" : "") + contents;
    } while (FindNextFileW(search.Get(), &found));
    return items;
}

// Read-only files cannot be removed with the folder that holds them.
inline void ClearReadOnly(const std::wstring& folder) {
    for (const auto& [relative, contents] : SnapshotFolder(folder)) {
        // Folders are reset too, since the snapshot lists them along with files.
        SetFileAttributesW((folder + L"\\" + relative).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}
