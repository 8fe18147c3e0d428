#include "filelist/FileTypeIconCache.h"

#include <windows.h>

namespace {

// The form the file system compares names in, so that ".TXT" and ".txt"
// share one entry.
std::wstring CaseFolded(std::wstring_view extension) {
    std::wstring key(extension);
    if (!key.empty()) CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

}  // namespace

std::optional<int> FileTypeIconCache::IndexOf(std::wstring_view extension,
                                              const std::function<std::optional<int>()>& query) {
    std::wstring key = CaseFolded(extension);
    if (const auto found = fIndexes.find(key); found != fIndexes.end()) return found->second;
    const std::optional<int> index = query();
    fIndexes.emplace(std::move(key), index);
    return index;
}
