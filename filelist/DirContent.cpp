/*
 * Walks one folder with the system's FindFirstFileW and FindNextFileW. The constructor's first
 * find already fills `fFindData`, so GetItem uses `fFirstGot` to hand out that entry before
 * advancing. Each call to GetItem skips entries that Accepts rejects and copies the accepted
 * entry's attributes, size and times into fields. With link checking on, a ".lnk" entry is marked
 * a folder by its target, and PopulateStrings drains a fresh cursor into a list.
 */
#include "filelist/DirContent.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "shell/ShellLink.h"

namespace {

bool IsDotEntry(const wchar_t* name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }

bool EndsWithLnk(const std::wstring& name) {
    return name.size() >= 4 && EqualsIgnoringAsciiCase(std::wstring_view(name).substr(name.size() - 4), L".lnk");
}

}  // namespace

std::wstring FolderPartOf(const std::wstring& pattern) {
    // For example, "C:\Dir\*.*" has its last separator at index 6, so the result is "C:\Dir\".
    const std::size_t end = pattern.find_last_of(L"\\/:");
    if (end == std::wstring::npos) return {};
    std::wstring folder = pattern.substr(0, end + 1);
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

TQvDirContent::TQvDirContent(const std::wstring& dir, bool CheckDirLinks)
    : fDirectory(dir), fCheckLinks(CheckDirLinks) {
    fHandle.Reset(FindFirstFileW(dir.c_str(), &fFindData));
}

bool TQvDirContent::Accepts(bool bGetFiles, bool bGetDirs, bool bGetHidden) const {
    if (IsDotEntry(fFindData.cFileName)) return false;
    const DWORD attributes = fFindData.dwFileAttributes;
    const bool isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // An entry passes only as a file when files are wanted, or as a directory when directories
    // are.
    if (!(bGetFiles && !isDirectory) && !(bGetDirs && isDirectory)) return false;
    return bGetHidden || (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool TQvDirContent::GetItem(std::wstring& sFilename, bool bGetFiles, bool bGetDirs, bool bGetHidden) {
    sFilename.clear();
    fFileSizeBytes = 0;
    // These are cleared first, so a false return leaves no values from the previous entry.
    fCreateTime = fEditTime = fAccessTime = FILETIME{};
    bool ok = static_cast<bool>(fHandle);
    if (!ok) return false;

    do {
        // The first pass takes the entry the constructor's find gave, and every later pass
        // advances.
        if (fFirstGot) ok = FindNextFileW(fHandle.Get(), &fFindData) != FALSE;
        fFirstGot = true;
    } while (ok && !Accepts(bGetFiles, bGetDirs, bGetHidden));
    if (!ok) return false;

    sFilename = fFindData.cFileName;
    const DWORD attributes = fFindData.dwFileAttributes;
    fIsDir = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    fIsHidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    // The high and low 32-bit halves are joined: a high of 1 and a low of 5 give 4294967301.
    fFileSizeBytes = (static_cast<long long>(fFindData.nFileSizeHigh) << 32) | fFindData.nFileSizeLow;
    fEditTime = fFindData.ftLastWriteTime;
    fCreateTime = fFindData.ftCreationTime;
    fAccessTime = fFindData.ftLastAccessTime;

    if (fCheckLinks && EndsWithLnk(sFilename)) fIsDir = LinkTargetIsFolder(sFilename);
    return true;
}

bool TQvDirContent::LinkTargetIsFolder(const std::wstring& name) const {
    // `fDirectory` is the search pattern, so its folder part placed before the name gives the
    // shortcut's path.
    const std::wstring target = ResolveLinkTarget(FolderPartOf(fDirectory) + name);
    if (target.empty()) return false;
    // The attributes of the target itself: unlike a directory search, this
    // also answers for a drive root ("D:\"), which a search cannot find.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void TQvDirContent::PopulateStrings(const std::wstring& path, std::vector<std::wstring>& strings, bool bGetFiles,
                                    bool bGetDirs, bool bGetHidden, bool IncludePath) {
    strings.clear();
    const std::wstring folder = IncludePath ? FolderPartOf(path) : std::wstring();
    // Links are not looked through here, since only names are collected.
    TQvDirContent content(path, false);
    std::wstring name;
    while (content.GetItem(name, bGetFiles, bGetDirs, bGetHidden)) strings.push_back(folder + name);
}
