#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/FileFormatRegistry.h"
#include "filelist/FileTypeFilter.h"
#include "filelist/NamePattern.h"

// The file list's test of one file, built once per refill from the list's
// settings. A file passes when its format is accepted (every format, or a
// readable image), its extension is not excluded, it is among the custom
// extensions when there are any, and its name matches the name pattern.
// Extensions are compared without regard to ASCII letter case.
class FileTest {
public:
    // `registry` is asked about image classes only and must outlive the
    // test; the list passes SystemFileFormats(), which lives as long as the
    // process. `exclusionMask` lists bare extensions ("tmp,bak").
    FileTest(TQvFolderFileTypes fileTypes, std::wstring_view fileTypesMask, std::wstring_view exclusionMask,
             std::wstring_view namePattern, const FileFormatRegistry& registry);

    // `name` is the bare name of a file (folders are never tested). The
    // full path is not needed: its extension is the name's. Never allocates.
    bool Passes(std::wstring_view name) const noexcept;

private:
    const FileFormatRegistry* fRegistry;
    bool fAcceptAllFormats;
    bool fIncludeVideos;
    std::vector<std::wstring> fExclusionList;
    std::vector<std::wstring> fCustomExtensionList;
    std::wstring fNamePattern;
    NameMatchKind fNameMatchKind = NameMatchKind::Contains;
};
