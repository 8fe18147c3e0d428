#include "shell/ShellPaths.h"

#include <cwchar>
#include <vector>

std::optional<std::wstring> PidlToPath(PidlView absoluteList) {
    if (!absoluteList) return std::nullopt;
    // One more than MAX_PATH, so the text always ends in a NUL.
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListW(absoluteList.Get(), buffer)) return std::nullopt;
    return std::wstring(buffer, wcsnlen(buffer, MAX_PATH + 1));
}

UniquePidl PathToPidl(HWND owner, IShellFolder& folder, const std::wstring& path) {
    UniquePidl list;
    if (path.empty()) return list;
    // ParseDisplayName takes a writable string. The whole path goes in: a
    // path cut to a fixed buffer could name a different, existing item.
    std::vector<wchar_t> text(path.begin(), path.end());
    text.push_back(L'\0');
    ULONG eaten = 0;
    ULONG attributes = SFGAO_VALIDATE;
    if (folder.ParseDisplayName(owner, nullptr, text.data(), &eaten, list.Put(), &attributes) != S_OK) list.Reset();
    return list;
}

UniquePidl ParseNameOrThrow(HWND owner, IShellFolder& folder, const std::wstring& name) {
    // ParseDisplayName takes a writable string.
    std::wstring text = name;
    ULONG eaten = 0;
    UniquePidl list;
    ThrowIfFailed(folder.ParseDisplayName(owner, nullptr, text.data(), &eaten, list.Put(), nullptr));
    if (!list) throw ComError(E_UNEXPECTED);
    return list;
}
