#include "shell/NodeImages.h"

#include <shellapi.h>

#include <optional>

#include "shell/Pidl.h"

namespace {

int IconIndex(LPCWSTR pathOrList, DWORD fileAttributes, UINT flags) {
    SHFILEINFOW info{};
    SHGetFileInfoW(pathOrList, fileAttributes, &info, sizeof info, flags);
    return info.iIcon;
}

// Whether `item` is a directory that can only show the generic folder icons.
// The shell reads a folder's own icon from its desktop.ini only when the
// folder is marked read-only or system; an icon lookup by identifier list
// costs milliseconds each (under Wine), the generic icons nothing.
bool IsPlainDirectory(IShellFolder& parent, PidlView item) {
    if (PidlItemCount(item) != 1) return false;
    WIN32_FIND_DATAW data{};
    if (FAILED(SHGetDataFromIDListW(&parent, item.Get(), SHGDFIL_FINDDATA, &data, sizeof data))) return false;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM));
}

NodeImageIndexes ListImageIndexes(PidlView absoluteList, bool isFolder) {
    const auto list = reinterpret_cast<LPCWSTR>(absoluteList.Get());
    // File attributes mean nothing with SHGFI_PIDL.
    const int image = IconIndex(list, 0, SHGFI_SYSICONINDEX | SHGFI_PIDL);
    if (!isFolder) return {image, image};
    return {image, IconIndex(list, 0, SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_OPENICON)};
}

// The images every plain directory shows, learned once from the first one
// whose image is the generic folder's: Wine gives no open-folder image for
// SHGFI_USEFILEATTRIBUTES, so the generic pair cannot stand in for them. The
// system image list and its indexes live as long as the process.
NodeImageIndexes PlainDirectoryImageIndexes(PidlView absoluteList) {
    static std::optional<NodeImageIndexes> learned;
    if (learned) return *learned;
    const NodeImageIndexes own = ListImageIndexes(absoluteList, true);
    if (own.Image == FolderImageIndexes().Image) learned = own;
    return own;
}

}  // namespace

NodeImageIndexes FolderImageIndexes() {
    // Any name does: with SHGFI_USEFILEATTRIBUTES only the directory attribute counts.
    constexpr UINT kFlags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES;
    return {IconIndex(L"ZIP", FILE_ATTRIBUTE_DIRECTORY, kFlags),
            IconIndex(L"ZIP", FILE_ATTRIBUTE_DIRECTORY, kFlags | SHGFI_OPENICON)};
}

NodeImageIndexes ItemImageIndexes(IShellFolder* parent, PidlView item, PidlView absoluteList, bool isFolder) {
    if (parent && IsPlainDirectory(*parent, item)) return PlainDirectoryImageIndexes(absoluteList);
    return ListImageIndexes(absoluteList, isFolder);
}

int NodeOverlayIndex(SFGAOF attributes, bool showOverlays) noexcept {
    if (!showOverlays) return -1;
    if (attributes & SFGAO_SHARE) return 0;
    if (attributes & SFGAO_LINK) return 1;
    return -1;
}
