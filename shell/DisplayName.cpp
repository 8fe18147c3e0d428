#include "shell/DisplayName.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "core/TextConvert.h"
#include "core/UniqueResource.h"
#include "shell/Pidl.h"

namespace {

void FreeTaskText(LPWSTR text) noexcept { CoTaskMemFree(text); }

// A wide string the shell allocated for a STRRET.
using UniqueTaskText = UniqueResource<LPWSTR, &FreeTaskText>;

// 8-bit text of at most `capacity` bytes, up to its NUL.
std::wstring AnsiUpToNul(const char* text, std::size_t capacity) {
    const void* nul = std::memchr(text, 0, capacity);
    const std::size_t length = nul ? static_cast<const char*>(nul) - text : capacity;
    return AnsiToUtf16(std::string_view(text, length));
}

// The name a STRRET holds, or none when it holds none: a null wide string
// or a type this code does not know.
std::optional<std::wstring> NameFromStrRet(STRRET& name, PidlView item) {
    switch (name.uType) {
        case STRRET_WSTR: {
            // Freed also when the copy cannot be made.
            const UniqueTaskText text(name.pOleStr);
            if (!text) return std::nullopt;
            return std::wstring(text.Get());
        }
        case STRRET_OFFSET: {
            // The text lies inside the item's own bytes; reading stops at
            // their end even when the shell's data has no NUL there.
            const std::size_t size = PidlSize(item);
            if (name.uOffset >= size) return std::wstring();
            return AnsiUpToNul(reinterpret_cast<const char*>(item.Get()) + name.uOffset, size - name.uOffset);
        }
        case STRRET_CSTR:
            return AnsiUpToNul(name.cStr, sizeof name.cStr);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::wstring ShellDisplayName(IShellFolder& folder, PidlView item, SHGDNF flags) {
    for (;;) {
        STRRET name{};
        // A failed call is taken as "no name" without reading the STRRET:
        // what a failing implementation left in it is not to be trusted.
        if (SUCCEEDED(folder.GetDisplayNameOf(item.Get(), flags, &name))) {
            if (auto text = NameFromStrRet(name, item)) return *std::move(text);
        }
        if (flags != SHGDN_NORMAL) return std::wstring();
        flags = SHGDN_FORPARSING;
    }
}
