#pragma once

// What a shell file operation is to do, worked out and checked before the
// shell is called, and compared with the file system afterwards.
//
// The shell cannot be trusted to refuse what would lose data on every
// platform we run on: Wine ignores FOF_RENAMEONCOLLISION and overwrites,
// replaces a read-only file by a folder of the same name, and reports
// success for a move that moved nothing. So the plan names every item and
// its target itself, picks new names for collisions, refuses what would
// replace an item silently by one of another kind, and the outcome is read
// back from the disk rather than taken from the shell's word.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/ReplacedFiles.h"

struct FileOperationPlan {
    UINT Operation = 0;
    // Absolute paths of existing items, without trailing delimiters.
    std::vector<std::wstring> Sources;
    // The full path each source ends up at; empty for a deletion.
    std::vector<std::wstring> Targets;
    // The text the shell gets as its target: the caller's, or, when a
    // collision was renamed, none, and the shell is given Targets one by
    // one (FOF_MULTIDESTFILES).
    std::wstring To;
    bool TargetsRenamed = false;
    // Existing files the operation is to replace (FilesToReplace).
    std::vector<ReplacedFile> Replaced;
};

// The plan for `operation` (FO_*) of `sources` to `to` (a folder, or for a
// single source or a rename the new full path; ignored by a deletion). Every
// path is resolved (FullFileSystemPath) before anything is checked. None,
// and the shell is not to be called, for: no sources; a path that does not
// resolve, a drive or share root, or an item that does not exist; a folder
// copied or moved into itself; a rename of more than one item; and a target
// that exists when it may not be replaced: by an item of the other kind
// (file and folder), a read-only file when nobody is asked, or the source
// itself in a copy. With `renameOnCollision`, an existing target, or one
// that an earlier source of the same operation takes, gets the first free
// name "name (2).ext", "name (3).ext", ... instead.
std::optional<FileOperationPlan> PlanFileOperation(UINT operation, const std::vector<std::wstring>& sources,
                                                   const std::wstring& to, bool renameOnCollision, bool confirm);

// `given` resolved to its full path ("." and ".." parts worked out), with
// backslashes and without trailing delimiters (a drive root keeps the one of
// "C:\\"). None for a relative path, a wildcard, a device path ("\\\\?\\"),
// or a part that the file system would read as another name (a trailing dot
// or blank).
std::optional<std::wstring> FullFileSystemPath(const std::wstring& given);

// Whether `path`, resolved as above, names an existing folder.
bool ResolvesToExistingFolder(const std::wstring& path);

// Whether the disk shows the plan carried out: every target present, every
// moved, renamed or deleted source gone, and every file to be replaced
// replaced (a replace declined in the shell's prompt leaves the old one).
bool FileOperationDone(const FileOperationPlan& plan);

// Whether two paths are the same, without regard to letter case.
bool SamePath(const std::wstring& a, const std::wstring& b);

// The paths of a NUL-separated text, up to its end or the first empty one
// (where the shell's own reading of such a list stops).
std::vector<std::wstring> SplitPathList(const std::wstring& text);
