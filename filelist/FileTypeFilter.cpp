#include "filelist/FileTypeFilter.h"

namespace {

// Every occurrence of `from` replaced, in one pass from the left: what a
// replacement makes is not looked at again.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    std::wstring result;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::wstring_view::npos; start = found + from.size()) {
        result.append(text, start, found - start).append(to);
    }
    return result.append(text, start);
}

}  // namespace

TQvFileTypeSettings PrepareFileTypeFilter(TQvFolderFileTypes fileTypes, std::wstring_view fileTypesMask) {
    TQvFileTypeSettings settings;
    settings.AcceptAllFormats =
        fileTypes == TQvFolderFileTypes::qvfAllFiles || fileTypes == TQvFolderFileTypes::qvfCustom;
    settings.IncludeVideos = fileTypes != TQvFolderFileTypes::qvfAllImages;
    if (fileTypes == TQvFolderFileTypes::qvfCustom) {
        // Masks select by extension only: "*.icc;*.icm" becomes "icc,icm",
        // and "*.*" or "*" become empty, which lets every file through.
        std::wstring text = ReplaceAll(ReplaceAll(fileTypesMask, L";", L","), L"*.", L"");
        if (text == L"*") text.clear();
        settings.ExtensionText = std::move(text);
    }
    return settings;
}
