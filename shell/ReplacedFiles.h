#pragma once

// The existing files that a copy or move is to replace, so that a replace
// the user declined in the shell's own prompt is not taken for done: the
// old file is still there, and only its size and time tell it apart.

#include <windows.h>

#include <string>
#include <vector>

struct ReplacedFile {
    std::wstring Target;
    // Size and last write time of the source: the shell's copy and move keep
    // the time, so a replaced target shows both.
    ULONGLONG SourceSize = 0;
    FILETIME SourceWritten = {};
};

// The files below `target` that copying or moving `source` onto it would
// replace: `target` itself when both are files, and within two folders (a
// merge) every file of `source` whose counterpart exists, at any depth.
// Files whose size and time already equal the source's are left out, since
// nothing could tell whether they were replaced.
std::vector<ReplacedFile> FilesToReplace(const std::wstring& source, const std::wstring& target);

// Whether every file of the list now shows its source's size and time.
bool FilesReplaced(const std::vector<ReplacedFile>& files);
