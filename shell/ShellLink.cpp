#include "shell/ShellLink.h"

#include <shlobj.h>

#include <cwchar>
#include <string_view>

#include "core/ComPtr.h"
#include "shell/SameText.h"

namespace {

constexpr int kTextBufferLength = MAX_PATH;

// Reads one text of the link through a buffer of kTextBufferLength characters.
template <typename Getter>
std::wstring ReadLinkText(Getter getter) {
    wchar_t buffer[kTextBufferLength] = {};
    ThrowIfFailed(getter(buffer, kTextBufferLength));
    return std::wstring(buffer, wcsnlen(buffer, kTextBufferLength));
}

// The extension of the path's last component, from its last dot; empty
// when that component has none.
std::wstring_view ExtensionOf(std::wstring_view path) {
    const std::size_t nameStart = path.find_last_of(L"\\/:");
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring_view::npos || (nameStart != std::wstring_view::npos && dot < nameStart)) return {};
    return path.substr(dot);
}

bool IsLinkFileName(std::wstring_view path) { return SameTextIgnoringCase(ExtensionOf(path), L".lnk"); }

}  // namespace

TShellLinkInfo ReadShellLink(const std::wstring& path) {
    ComPtr<IShellLinkW> link;
    ThrowIfFailed(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put())));
    ThrowIfFailed(link.Query<IPersistFile>()->Load(path.c_str(), STGM_READ));
    ThrowIfFailed(link->Resolve(nullptr, SLR_NO_UI | SLR_ANY_MATCH));

    TShellLinkInfo info;
    info.PathName = ReadLinkText([&](wchar_t* buffer, int length) {
        WIN32_FIND_DATAW found{};
        return link->GetPath(buffer, length, &found, SLGP_SHORTPATH);
    });
    info.Arguments = ReadLinkText([&](wchar_t* buffer, int length) { return link->GetArguments(buffer, length); });
    info.Description = ReadLinkText([&](wchar_t* buffer, int length) { return link->GetDescription(buffer, length); });
    info.WorkingDirectory =
        ReadLinkText([&](wchar_t* buffer, int length) { return link->GetWorkingDirectory(buffer, length); });
    info.IconLocation = ReadLinkText(
        [&](wchar_t* buffer, int length) { return link->GetIconLocation(buffer, length, &info.IconIndex); });
    ThrowIfFailed(link->GetShowCmd(&info.ShowCmd));
    ThrowIfFailed(link->GetHotkey(&info.HotKey));
    return info;
}

std::wstring ResolveLinkTarget(const std::wstring& path) {
    if (!IsLinkFileName(path)) return path;
    try {
        return ReadShellLink(path).PathName;
    } catch (...) {
        // Deliberate: a link that cannot be read, whatever stopped the read
        // (a shell failure, no memory), stands for itself.
        return path;
    }
}
