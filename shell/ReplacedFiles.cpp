/*
 * Lists the files of a target tree whose size or last-write time differ from the matching file in
 * a source tree, and later checks that each listed file now has its source's size and time.
 * Collect walks both paths side by side and goes into folders. A file is recorded only when it
 * exists on both sides, is not a folder, and differs. FilesReplaced takes the list that
 * FilesToReplace returned.
 */
#include "shell/ReplacedFiles.h"

#include <optional>

#include "core/WinHandles.h"

namespace {

struct FileStamp {
    DWORD Attributes = 0;
    ULONGLONG Size = 0;
    FILETIME Written = {};
};

std::optional<FileStamp> StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // The size is joined from its two halves: nFileSizeHigh 1 and nFileSizeLow 0 give 4294967296.
    return FileStamp{data.dwFileAttributes, (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                     data.ftLastWriteTime};
}

bool IsFolder(const FileStamp& stamp) { return (stamp.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool SameSizeAndTime(const FileStamp& stamp, ULONGLONG size, const FILETIME& written) {
    return stamp.Size == size && CompareFileTime(&stamp.Written, &written) == 0;
}

void Collect(const std::wstring& source, const std::wstring& target, std::vector<ReplacedFile>& files) {
    const std::optional<FileStamp> from = StampOf(source);
    const std::optional<FileStamp> to = StampOf(target);
    // A missing side, or a file facing a folder, adds nothing, and nothing below it is searched.
    if (!from || !to || IsFolder(*from) != IsFolder(*to)) return;
    if (!IsFolder(*from)) {
        if (!SameSizeAndTime(*to, from->Size, from->Written)) files.push_back({target, from->Size, from->Written});
        return;
    }
    WIN32_FIND_DATAW found = {};
    const UniqueFindHandle search(FindFirstFileW((source + L"\\*").c_str(), &found));
    if (!search) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        Collect(source + L'\\' + name, target + L'\\' + name, files);
    } while (FindNextFileW(search.Get(), &found));
}

}  // namespace

std::vector<ReplacedFile> FilesToReplace(const std::wstring& source, const std::wstring& target) {
    std::vector<ReplacedFile> files;
    Collect(source, target, files);
    return files;
}

bool FilesReplaced(const std::vector<ReplacedFile>& files) {
    for (const ReplacedFile& file : files) {
        const std::optional<FileStamp> now = StampOf(file.Target);
        // A listed target that no longer exists counts as not replaced; an empty list gives true.
        if (!now || !SameSizeAndTime(*now, file.SourceSize, file.SourceWritten)) return false;
    }
    return true;
}
