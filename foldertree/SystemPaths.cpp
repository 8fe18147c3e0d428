/*
 * Answers NormalizePath's questions with Win32 calls, for file attributes and for the current
 * directory.
 */
#include "foldertree/SystemPaths.h"

#include <windows.h>

bool DirectoryExists(const std::wstring& path) {
    DWORD previousMode = 0;
    // The previous error mode is restored only if setting the new one succeeded.
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (quiet) SetThreadErrorMode(previousMode, nullptr);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const PathSystem& SystemPaths() {
    static const PathSystem system{
        DirectoryExists,
        [] {
            std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
            // The first call returns the size including the terminating null; this call returns
            // the length without it, so the resize drops the null.
            directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
            return directory;
        },
    };
    return system;
}
