/*
 * The POSIX side of ProfilePaths: paths pass between UTF-16 and UTF-8, and wildcards are expanded
 * by glob.
 */
#include <glob.h>

#include "app/info/ProfilePaths.h"
#include "core/TextConvert.h"
#include "core/UniqueResource.h"

namespace {

void FreeGlob(glob_t* matches) noexcept { globfree(matches); }

}  // namespace

std::filesystem::path FileSystemPath(const std::wstring& text) { return std::filesystem::path(Utf16ToUtf8(text)); }

std::wstring PathText(const std::filesystem::path& path) { return Utf8ToUtf16(path.string()); }

std::vector<std::wstring> ExpandWildcard(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    glob_t matches{};
    const int result = glob(Utf16ToUtf8(pattern).c_str(), 0, nullptr, &matches);
    // `matches` starts zeroed, and the owner runs globfree on it on every return, including the
    // failing one.
    const UniqueResource<glob_t*, &FreeGlob> owner(&matches);
    // Any nonzero result, no match included, gives the empty list.
    if (result != 0) return names;
    for (std::size_t i = 0; i < matches.gl_pathc; ++i) names.push_back(Utf8ToUtf16(matches.gl_pathv[i]));
    return names;
}
