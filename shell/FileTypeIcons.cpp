#include "shell/FileTypeIcons.h"

#include <windows.h>

#include <shellapi.h>

#include <array>

#include "shell/SameText.h"

namespace {

// Types whose files carry or point to their own icon, whatever the registry
// says about them.
constexpr std::array<std::wstring_view, 7> OwnIconExtensions = {L".exe", L".scr", L".ico", L".cur",
                                                                L".ani", L".lnk", L".url"};

// The default value of HKEY_CLASSES_ROOT\`subkey` as stored (environment
// variables not expanded); none when the key or the value is missing.
std::optional<std::wstring> ClassesRootText(const std::wstring& subkey) {
    constexpr DWORD Flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CLASSES_ROOT, subkey.c_str(), nullptr, Flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CLASSES_ROOT, subkey.c_str(), nullptr, Flags, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

// Whether the class `key` (an extension or a programmatic identifier)
// registers an icon that depends on the file: "%1" in its DefaultIcon, or an
// icon handler (a key whose default value names the handler's class).
bool ClassIconIsPerFile(const std::wstring& key) {
    const std::optional<std::wstring> icon = ClassesRootText(key + L"\\DefaultIcon");
    if (icon && icon->find(L"%1") != std::wstring::npos) return true;
    return ClassesRootText(key + L"\\ShellEx\\IconHandler").has_value();
}

}  // namespace

bool FileTypeIconIsPerFile(std::wstring_view extension) {
    for (const std::wstring_view own : OwnIconExtensions) {
        if (SameTextIgnoringCase(extension, own)) return true;
    }
    // A name without an extension has no class of its own.
    if (extension.size() < 2) return false;
    const std::wstring key(extension);
    if (ClassIconIsPerFile(key) || ClassIconIsPerFile(L"SystemFileAssociations\\" + key)) return true;
    const std::optional<std::wstring> progId = ClassesRootText(key);
    return progId && !progId->empty() && ClassIconIsPerFile(*progId);
}

std::optional<int> FileTypeIconIndex(const std::wstring& path) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES)) {
        return std::nullopt;
    }
    return info.iIcon;
}
