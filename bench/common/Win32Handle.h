#pragma once

#include <windows.h>

#include "core/UniqueResource.h"

namespace win32handle_detail {
inline void Close(HANDLE handle) noexcept { CloseHandle(handle); }
}  // namespace win32handle_detail

// A kernel handle such as an open file. CreateFileW's INVALID_HANDLE_VALUE
// must be checked before a handle is given to one.
using Win32Handle = UniqueResource<HANDLE, &win32handle_detail::Close>;
