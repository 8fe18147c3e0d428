#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The system icon index of each file type seen since the last Clear, keyed
// by extension with letter case ignored. A type may also be remembered as
// having no common icon, so that its files are asked for one each.
class FileTypeIconCache {
public:
    // The type's remembered answer; on the first request for the type, what
    // `query` gives, remembered. None means: ask the file itself.
    std::optional<int> IndexOf(std::wstring_view extension, const std::function<std::optional<int>()>& query);
    void Clear() noexcept { fIndexes.clear(); }

private:
    std::unordered_map<std::wstring, std::optional<int>> fIndexes;
};
