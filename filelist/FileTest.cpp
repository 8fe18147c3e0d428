/*
 * Builds the per-file filter once: the constructor reduces the file-type class, the masks and the
 * name pattern to lowered extension lists and a prepared pattern. Passes then checks a bare name
 * against them in order (format, exclusion, custom list, name pattern) and stops at the first
 * failure.
 */
#include "filelist/FileTest.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "filelist/CommaText.h"
#include "filelist/FileExtension.h"
#include "filelist/ReadableImageFile.h"

namespace {

bool ListHas(const std::vector<std::wstring>& list, std::wstring_view extension) noexcept {
    return std::any_of(list.begin(), list.end(),
                       [extension](const std::wstring& item) { return EqualsIgnoringAsciiCase(item, extension); });
}

}  // namespace

FileTest::FileTest(TQvFolderFileTypes fileTypes, std::wstring_view fileTypesMask, std::wstring_view exclusionMask,
                   std::wstring_view namePattern, const FileFormatRegistry& registry)
    : fRegistry(&registry) {
    const TQvFileTypeSettings settings = PrepareFileTypeFilter(fileTypes, fileTypesMask);
    fAcceptAllFormats = settings.AcceptAllFormats;
    fIncludeVideos = settings.IncludeVideos;
    fExclusionList = SplitCommaText(AsciiLowered(exclusionMask));
    fCustomExtensionList = SplitCommaText(AsciiLowered(settings.ExtensionText));
    PrepareNamePattern(namePattern, fNamePattern, fNameMatchKind);
}

bool FileTest::Passes(std::wstring_view name) const noexcept {
    const std::wstring_view extensionWithDot = ExtensionWithDot(name);
    if (!fAcceptAllFormats && !IsReadableImageExtension(extensionWithDot, fIncludeVideos, *fRegistry)) return false;
    // The dot is dropped so "photo.JPG" gives "JPG", matching bare list entries like "jpg"; a name
    // without an extension gives an empty view.
    const std::wstring_view extension = extensionWithDot.empty() ? extensionWithDot : extensionWithDot.substr(1);
    if (ListHas(fExclusionList, extension)) return false;
    // An empty custom list means no restriction, not that nothing passes.
    if (!fCustomExtensionList.empty() && !ListHas(fCustomExtensionList, extension)) return false;
    return MatchNamePattern(name, fNamePattern, fNameMatchKind);
}
