/*
 * Plans and checks shell file operations before the shell runs, then checks the disk afterwards.
 * PlanFileOperation resolves every source and the target with FullFileSystemPath. It works out
 * where each source lands, gives colliding targets numbered free names, and collects the files to
 * be replaced. The plan's Targets grow one source at a time and double as the reserved list, so no
 * two sources get the same target. FileOperationDone, called after the shell, compares that same
 * plan with the disk.
 */
#include "shell/FileOperationPlan.h"

#include <shellapi.h>

#include <algorithm>
#include <cwctype>

#include "shell/SameText.h"

namespace {

// FreeName tries only the numbers 2 to 9999; when all of them are taken the plan is refused.
constexpr int kMostCollisionNumbers = 10000;

// Whether `path` lies below `folder`.
bool IsInside(const std::wstring& path, const std::wstring& folder) {
    // The delimiter check at folder.size() keeps "C:\AB" from counting as inside "C:\A", while
    // "C:\A\B" does count.
    return path.size() > folder.size() && path[folder.size()] == L'\\' &&
           SamePath(path.substr(0, folder.size()), folder);
}

// Matches are found without regard to letter case, among the targets claimed so far.
bool Reserved(const std::vector<std::wstring>& reserved, const std::wstring& path) {
    return std::any_of(reserved.begin(), reserved.end(),
                       [&](const std::wstring& other) { return SamePath(other, path); });
}

// Exists treats any failure of GetFileAttributesW as absence.
std::optional<DWORD> AttributesOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

bool Exists(const std::wstring& path) { return AttributesOf(path).has_value(); }

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// The length of the root part ("C:" or "\\server\share") of an absolute
// path with backslashes; 0 for anything else.
std::size_t RootLength(const std::wstring& path) {
    // "C:\x" gives 2, so the backslash after the colon starts the rest of the path.
    if (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\') return 2;
    if (path.size() < 3 || path[0] != L'\\' || path[1] != L'\\') return 0;
    // For "\\server\share\dir", serverEnd is 8 and shareEnd is 14, the length of "\\server\share";
    // an empty server or share name gives 0.
    const std::size_t serverEnd = path.find(L'\\', 2);
    if (serverEnd == std::wstring::npos || serverEnd == 2) return 0;
    const std::size_t shareEnd = std::min(path.find(L'\\', serverEnd + 1), path.size());
    return shareEnd > serverEnd + 1 ? shareEnd : 0;
}

// Whether a path holds something the shell or the file system would read
// differently from what it shows: a device prefix ("\\?\", "\\.\"), an
// empty part, or a part ending in a dot or blank, which Windows drops when
// it opens the item. "." and ".." parts pass when `dotParts` allows them.
bool LooksOdd(const std::wstring& path, bool dotParts) {
    if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.') &&
        path[3] == L'\\') {
        return true;
    }
    // Once trailing delimiters are trimmed, a nonempty rest starts with the delimiter after the
    // root, which is dropped before the parts are read.
    std::wstring_view rest = std::wstring_view(path).substr(RootLength(path));
    while (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
    // A root alone, such as "C:\", has no parts to check.
    if (rest.empty()) return false;
    rest.remove_prefix(1);
    for (;;) {
        const std::size_t end = std::min(rest.find(L'\\'), rest.size());
        const std::wstring_view part = rest.substr(0, end);
        const bool dotPart = part == L"." || part == L"..";
        // "C:\a\\b" has an empty part and "C:\dir." has a trailing dot, so both are odd; "." and
        // ".." skip the trailing-dot test.
        if (part.empty() || (dotPart && !dotParts) || (!dotPart && (part.back() == L'.' || part.back() == L' '))) {
            return true;
        }
        if (end == rest.size()) return false;
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<std::wstring> FullFileSystemPath(const std::wstring& given) {
    std::wstring path = given;
    // Slashes become backslashes first, so that "C:/x" passes every later check exactly as "C:\x"
    // does.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
    // A bare "C:" is too short for RootLength; as "C:\" it names the drive root.
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    // Only absolute paths: a relative one would depend on the current folder.
    if (RootLength(path) == 0 || LooksOdd(path, true)) return std::nullopt;
    // The first call gives the size including the NUL. The second gives the length without it, so
    // a length not below that size means the result no longer fits, and the path is refused.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return std::nullopt;
    full.resize(length);
    const std::size_t root = RootLength(full);
    if (root == 0) return std::nullopt;
    while (full.size() > root && full.back() == L'\\') full.pop_back();
    if (full.size() == 2) full += L'\\';
    // After resolution no "." or ".." part may remain, and the other odd forms are checked again
    // on the resolved text.
    if (LooksOdd(full, false)) return std::nullopt;
    return full;
}

bool ResolvesToExistingFolder(const std::wstring& path) {
    const std::optional<std::wstring> full = FullFileSystemPath(path);
    if (!full) return false;
    const std::optional<DWORD> attributes = AttributesOf(*full);
    return attributes && IsFolder(*attributes);
}

namespace {

// True for "C:\" (3 <= 2 + 1) and for "\\server\share" as FullFileSystemPath returns them.
bool IsRoot(const std::wstring& fullPath) { return fullPath.size() <= RootLength(fullPath) + 1; }

std::wstring NameOf(const std::wstring& fullPath) { return fullPath.substr(fullPath.rfind(L'\\') + 1); }

// For "C:\a" this gives "C:", and Child then still puts a delimiter back between folder and name.
std::wstring FolderOf(const std::wstring& fullPath) { return fullPath.substr(0, fullPath.rfind(L'\\')); }

std::wstring Child(const std::wstring& folder, const std::wstring& name) {
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// The first "stem (n).ext" beside `target` that neither exists nor is
// taken by another item of the operation. Folders have no extension.
std::optional<std::wstring> FreeName(const std::wstring& target, bool folder,
                                     const std::vector<std::wstring>& reserved) {
    const std::wstring name = NameOf(target);
    // "report.txt" becomes "report (2).txt". ".profile" has its dot at 0, so it becomes ".profile
    // (2)", and a folder "a.b" becomes "a.b (2)".
    const std::size_t dot = folder ? std::wstring::npos : name.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && dot > 0;
    const std::wstring stem = hasExtension ? name.substr(0, dot) : name;
    const std::wstring extension = hasExtension ? name.substr(dot) : std::wstring();
    for (int number = 2; number < kMostCollisionNumbers; ++number) {
        const std::wstring candidate =
            Child(FolderOf(target), stem + L" (" + std::to_wstring(number) + L")" + extension);
        // Checking the reserved list keeps two same-named sources copied into one folder from both
        // getting "(2)".
        if (!Exists(candidate) && !Reserved(reserved, candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<std::wstring> TargetsOf(UINT operation, const std::vector<std::wstring>& sources, const std::wstring& to) {
    const std::optional<DWORD> toAttributes = AttributesOf(to);
    // Several sources, or an existing folder as `to`, mean copying into a folder. A single source
    // to a missing path, or any rename, takes `to` as the new full path.
    const bool intoFolder = operation != FO_RENAME && (sources.size() > 1 || (toAttributes && IsFolder(*toAttributes)));
    if (!intoFolder) return {to};
    std::vector<std::wstring> targets;
    for (const std::wstring& source : sources) targets.push_back(Child(to, NameOf(source)));
    return targets;
}

}  // namespace

bool SamePath(const std::wstring& a, const std::wstring& b) { return SameTextIgnoringCase(a, b); }

// "a\0b\0\0c" gives "a" and "b"; a last path without a closing NUL is still taken.
std::vector<std::wstring> SplitPathList(const std::wstring& text) {
    std::vector<std::wstring> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(L'\0', start), text.size());
        if (end == start) break;
        paths.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

std::optional<FileOperationPlan> PlanFileOperation(UINT operation, const std::vector<std::wstring>& sources,
                                                   const std::wstring& to, bool renameOnCollision, bool confirm) {
    if (sources.empty()) return std::nullopt;
    FileOperationPlan plan;
    plan.Operation = operation;
    for (const std::wstring& given : sources) {
        // Any source that fails to resolve, is a root or is missing refuses the whole plan, so the
        // shell never runs on part of a list.
        const std::optional<std::wstring> source = FullFileSystemPath(given);
        if (!source || IsRoot(*source) || !Exists(*source)) return std::nullopt;
        plan.Sources.push_back(*source);
    }
    if (operation == FO_DELETE) return plan;
    if (operation == FO_RENAME && plan.Sources.size() != 1) return std::nullopt;
    const std::optional<std::wstring> cleanTo = FullFileSystemPath(to);
    if (!cleanTo) return std::nullopt;
    plan.To = *cleanTo;

    // Targets line up with Sources by index, which FileOperationDone relies on.
    std::vector<std::wstring> targets = TargetsOf(operation, plan.Sources, *cleanTo);
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const std::wstring& source = plan.Sources[index];
        std::wstring& target = targets[index];
        // Copying "C:\a" into "C:\a\b" gives target "C:\a\b\a", inside the source, so it is
        // refused.
        if (IsInside(target, source)) return std::nullopt;
        const DWORD sourceAttributes = AttributesOf(source).value_or(0);
        const std::optional<DWORD> existing = AttributesOf(target);
        // A move or rename onto the item itself (a change of letter case)
        // is no collision; a copy onto itself is.
        const bool itself = SamePath(source, target);
        // A target that an earlier source claimed counts as occupied even though nothing is on
        // disk there yet.
        const bool occupied = (existing && (!itself || operation == FO_COPY)) || Reserved(plan.Targets, target);
        if (occupied) {
            if (renameOnCollision) {
                const std::optional<std::wstring> free = FreeName(target, IsFolder(sourceAttributes), plan.Targets);
                if (!free) return std::nullopt;
                target = *free;
                plan.TargetsRenamed = true;
            } else if (itself || Reserved(plan.Targets, target) || !existing ||
                       IsFolder(*existing) != IsFolder(sourceAttributes) ||
                       (!confirm && (*existing & FILE_ATTRIBUTE_READONLY))) {
                return std::nullopt;
            }
        }
        // An item moved or renamed onto itself replaces nothing.
        if (!itself) {
            for (ReplacedFile& file : FilesToReplace(source, target)) plan.Replaced.push_back(std::move(file));
        }
        // The target is added only after its own checks, so Reserved above sees only earlier
        // sources.
        plan.Targets.push_back(target);
    }
    if (plan.TargetsRenamed) plan.To.clear();
    return plan;
}

bool FileOperationDone(const FileOperationPlan& plan) {
    for (std::size_t index = 0; index < plan.Sources.size(); ++index) {
        const std::wstring& source = plan.Sources[index];
        // A deletion passes only when each source is gone.
        if (plan.Operation == FO_DELETE) {
            if (Exists(source)) return false;
            continue;
        }
        const std::wstring& target = plan.Targets[index];
        if (!Exists(target)) return false;
        // A copy keeps its source, and a case-only rename has source and target as one path, so
        // the source still existing is expected there.
        if (plan.Operation != FO_COPY && !SamePath(source, target) && Exists(source)) return false;
    }
    // Targets all in place still fail when a file meant to be replaced kept its old contents.
    return FilesReplaced(plan.Replaced);
}
