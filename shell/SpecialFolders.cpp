/*
 * Wraps the shell's special-folder calls: the location comes back as an owned list together with
 * the call's HRESULT, and paths are read through a fixed buffer.
 */
#include "shell/SpecialFolders.h"

#include <cwchar>

namespace {

constexpr int kPathBufferLength = 1024;

}  // namespace

SpecialFolderLocationResult SpecialFolderLocation(HWND owner, int folderId) {
    SpecialFolderLocationResult location{};
    location.Result = SHGetSpecialFolderLocation(owner, folderId, location.List.Put());
    if (FAILED(location.Result)) location.List.Reset();
    return location;
}

std::wstring SpecialFolderPath(int folderId) {
    wchar_t buffer[kPathBufferLength] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, folderId, FALSE)) return std::wstring();
    return std::wstring(buffer, wcsnlen(buffer, kPathBufferLength));
}

std::wstring DesktopFolderPath() {
    std::wstring path = SpecialFolderPath(CSIDL_DESKTOP);
    // A path that already ends in a backslash, such as "C:\", gets no second one; an empty path
    // stays empty.
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path;
}
