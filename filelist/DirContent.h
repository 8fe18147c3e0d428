#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/WinHandles.h"

// A cursor over the entries of one folder, in the order the system's
// directory search gives them, that skips what the caller did not ask for.
// It holds the search open from construction to destruction.
class TQvDirContent {
public:
    // `dir` is a search pattern such as "C:\Folder\*.*". A pattern that
    // matches nothing, or a folder that is missing or unreadable, gives an
    // enumerator without entries; nothing is raised.
    TQvDirContent(const std::wstring& dir, bool CheckDirLinks);
    TQvDirContent(const TQvDirContent&) = delete;
    TQvDirContent& operator=(const TQvDirContent&) = delete;

    // Moves to the next entry that passes the filter and gives its bare
    // name; false when there is none left. Hidden means the hidden or the
    // system attribute.
    bool GetItem(std::wstring& sFilename, bool bGetFiles, bool bGetDirs, bool bGetHidden);

    // Every entry of `path` that passes the filter, as bare names or with the
    // pattern's folder before them.
    static void PopulateStrings(const std::wstring& path, std::vector<std::wstring>& strings, bool bGetFiles,
                                bool bGetDirs, bool bGetHidden, bool IncludePath);

    bool IsFolder() const { return fIsDir; }
    bool IsHiddenFile() const { return fIsHidden; }
    long long FileSizeBytes() const { return fFileSizeBytes; }
    // The dates are converted when asked for: most callers never ask, and
    // the conversion costs more than the directory search itself.
    TDateTime CreateDate() const { return FileTimeToLocalDateTime(fCreateTime); }
    TDateTime EditDate() const { return FileTimeToLocalDateTime(fEditTime); }
    TDateTime AccessDate() const { return FileTimeToLocalDateTime(fAccessTime); }
    // Whether shortcut (.lnk) files are looked through: a shortcut to a
    // folder then reports IsFolder.
    bool CheckLinks() const { return fCheckLinks; }
    void SetCheckLinks(bool value) { fCheckLinks = value; }

private:
    bool Accepts(bool bGetFiles, bool bGetDirs, bool bGetHidden) const;
    bool LinkTargetIsFolder(const std::wstring& name) const;

    bool fFirstGot = false;
    UniqueFindHandle fHandle;
    WIN32_FIND_DATAW fFindData{};
    bool fIsDir = false;
    bool fIsHidden = false;
    long long fFileSizeBytes = 0;
    // UTC file times of the current entry; zero ones read as date 0.
    FILETIME fCreateTime{};
    FILETIME fEditTime{};
    FILETIME fAccessTime{};
    std::wstring fDirectory;
    bool fCheckLinks;
};

// The folder part of a search pattern or path, up to and including its last
// separator or drive colon, with a trailing separator ensured; empty when
// there is no folder part.
std::wstring FolderPartOf(const std::wstring& pattern);
