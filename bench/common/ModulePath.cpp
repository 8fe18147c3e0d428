/*
 * Gets the running executable's path and cuts a path at its last backslash.
 */
#include "bench/common/ModulePath.h"

#include <windows.h>

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

// With no backslash, npos makes substr return the whole path.
std::wstring DirectoryOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }
