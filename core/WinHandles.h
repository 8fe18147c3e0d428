#pragma once

// Owners of the Win32 handles the library uses, each released with the
// function that matches how it was made.

#include <windows.h>

#include "core/UniqueResource.h"

// Handles whose failure value is INVALID_HANDLE_VALUE rather than null
// (CreateFile, FindFirstFile, FindFirstChangeNotification).
struct InvalidHandleValue {
    static HANDLE Value() noexcept { return INVALID_HANDLE_VALUE; }
};

namespace winhandles_detail {
inline void CloseKernelHandle(HANDLE handle) noexcept { CloseHandle(handle); }
inline void CloseFind(HANDLE handle) noexcept { FindClose(handle); }
inline void CloseChangeNotification(HANDLE handle) noexcept { FindCloseChangeNotification(handle); }
inline void DestroyWindowHandle(HWND window) noexcept { DestroyWindow(window); }
inline void DestroyMenuHandle(HMENU menu) noexcept { DestroyMenu(menu); }
inline void DestroyIconHandle(HICON icon) noexcept { DestroyIcon(icon); }
}  // namespace winhandles_detail

// Events, threads and other kernel objects that are null when absent.
using UniqueHandle = UniqueResource<HANDLE, &winhandles_detail::CloseKernelHandle>;
// Files and directories opened with CreateFileW.
using UniqueFileHandle = UniqueResource<HANDLE, &winhandles_detail::CloseKernelHandle, InvalidHandleValue>;
using UniqueFindHandle = UniqueResource<HANDLE, &winhandles_detail::CloseFind, InvalidHandleValue>;
using UniqueChangeNotification =
    UniqueResource<HANDLE, &winhandles_detail::CloseChangeNotification, InvalidHandleValue>;
using UniqueWindow = UniqueResource<HWND, &winhandles_detail::DestroyWindowHandle>;
// Menus from CreatePopupMenu or CreateMenu that no window holds as its menu bar.
using UniqueMenu = UniqueResource<HMENU, &winhandles_detail::DestroyMenuHandle>;
// Icons the caller owns, such as the one SHGetFileInfoW gives for SHGFI_ICON.
using UniqueIcon = UniqueResource<HICON, &winhandles_detail::DestroyIconHandle>;
