/*
 * Path helpers for the file list: joining a folder and a name with exactly one backslash, taking
 * the bare name after the last separator or drive colon, comparing names ordinally with case
 * ignored, and testing for a folder inside a scoped guard that holds off the thread's
 * critical-error dialogs.
 */
#include "filelist/FileListPaths.h"

#include <windows.h>

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Suppresses the critical-error dialogs of this thread for one scope.
class NoCriticalErrorDialogs {
public:
    // The previous mode is saved in fPrevious so the destructor restores exactly what the caller
    // had, whatever flags it held.
    NoCriticalErrorDialogs() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &fPrevious); }
    ~NoCriticalErrorDialogs() { SetThreadErrorMode(fPrevious, nullptr); }
    NoCriticalErrorDialogs(const NoCriticalErrorDialogs&) = delete;
    NoCriticalErrorDialogs& operator=(const NoCriticalErrorDialogs&) = delete;

private:
    DWORD fPrevious = 0;
};

}  // namespace

std::wstring WithTrailingSeparator(std::wstring_view folder) {
    std::wstring result(folder);
    if (!result.empty() && !IsSeparator(result.back())) result += L'\\';
    return result;
}

std::wstring_view BareFileName(std::wstring_view path) noexcept {
    // The colon counts as well, so "C:photo.jpg" gives "photo.jpg".
    const std::size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring_view::npos ? path : path.substr(end + 1);
}

bool SameFileName(std::wstring_view a, std::wstring_view b) noexcept {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsExistingFolder(const std::wstring& path) {
    const NoCriticalErrorDialogs quiet;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
