/*
 * Creates a new folder named temp path + prefix + process id, and tries "-1" up to "-99" after it
 * while the name is taken.
 */
#include "bench/common/TemporaryFolder.h"

#include <windows.h>

#include "bench/common/Win32Failure.h"

TemporaryFolder::TemporaryFolder(const std::wstring& prefix) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // Zero means failure; a value above MAX_PATH is the size the path would need, so the buffer
    // holds nothing usable.
    if (length == 0 || length > MAX_PATH) RaiseLastWin32Error("cannot find the temporary folder");
    // A folder left behind by a killed run may carry the same process id.
    const std::wstring base = std::wstring(temp, length) + prefix + std::to_wstring(GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring path = attempt == 0 ? base : base + L"-" + std::to_wstring(attempt);
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            fPath = path;
            return;
        }
        // Any error other than an existing name ends the tries at once.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    RaiseLastWin32Error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder() { RemoveDirectoryW(fPath.c_str()); }
