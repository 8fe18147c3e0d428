#include <windows.h>

#include "app/info/ProfilePaths.h"
#include "core/WinHandles.h"

std::filesystem::path FileSystemPath(const std::wstring& text) { return std::filesystem::path(text); }

std::wstring PathText(const std::filesystem::path& path) { return path.wstring(); }

// As the C runtime of Windows console programs expands its arguments: the
// last part of the path is matched, the folder part is kept as written.
std::vector<std::wstring> ExpandWildcard(const std::wstring& pattern) {
    const std::size_t lastSeparator = pattern.find_last_of(L"\\/:");
    const std::wstring folder = lastSeparator == std::wstring::npos ? L"" : pattern.substr(0, lastSeparator + 1);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &found));
    if (!search) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(folder + name);
    } while (FindNextFileW(search.Get(), &found));
    return names;
}
