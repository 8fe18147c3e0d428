#pragma once

// Path operations shared by the folder tree's root and its navigation. They
// work on text only; what they need of the file system is passed in.

#include <functional>
#include <optional>
#include <string>

// The root of `path`: for "\\server\share\..." the server part "\\server\"
// (or "\\" and the rest when no "\" follows the server), for "C:..." its
// first two characters "C:", otherwise empty.
std::wstring PathRoot(const std::wstring& path);

struct ZipPathParts {
    // The archive's own path, up to and including ".zip".
    std::wstring Archive;
    // The rest, starting with "\" when there is one; may be empty.
    std::wstring Inner;
};

// Splits a path that names an archive or a folder inside one at the first
// ".zip" (any letter case) that ends a path component. A name that merely
// contains ".zip" (backup.zip.old) is no archive.
std::optional<ZipPathParts> SplitZipPath(const std::wstring& path);
bool IsZipPath(const std::wstring& path);

// What NormalizePath asks of the file system.
struct PathSystem {
    std::function<bool(const std::wstring& path)> IsDirectory;
    std::function<std::wstring()> CurrentDirectory;
};

// The deepest existing folder of `path`, without a trailing "\" (a drive
// root comes back as "C:"); a drive-relative path ("C:photos") is made
// absolute against the current directory. Empty when `path` has no root or
// not even its root exists.
std::wstring NormalizePath(std::wstring path, const PathSystem& system);

// `path` with a trailing "\" added unless it ends with one.
std::wstring IncludeTrailingBackslash(std::wstring path);
// `path` without one trailing "\".
std::wstring ExcludeTrailingBackslash(std::wstring path);
// Whether two paths are the same once both end with "\", letter case ignored.
bool SameFolderPath(const std::wstring& a, const std::wstring& b);
// Whether two texts are equal, letter case ignored.
bool SameText(const std::wstring& a, const std::wstring& b);
