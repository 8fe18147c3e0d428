#include "filelist/FileExtension.h"

namespace {

bool EndsName(wchar_t c) noexcept { return c == L'\\' || c == L'/' || c == L':'; }

}  // namespace

// A plain backward loop: find_last_of calls the C library once per
// character, and the file test runs this for every file of a folder.
std::wstring_view ExtensionWithDot(std::wstring_view path) noexcept {
    for (std::size_t i = path.size(); i > 0; --i) {
        const wchar_t c = path[i - 1];
        if (c == L'.') return path.substr(i - 1);
        if (EndsName(c)) break;
    }
    return {};
}
