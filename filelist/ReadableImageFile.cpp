/*
 * Decides from an extension alone whether a file can be shown. Videos are matched against a fixed
 * mask whose entries are split at compile time. Other extensions go to the format registry, with
 * SVG redirected to the plug-in vector format and documents depending on the document plug-in.
 */
#include "filelist/ReadableImageFile.h"

#include <algorithm>
#include <array>

#include "core/AsciiCase.h"
#include "core/SystemFileFormats.h"
#include "filelist/FileExtension.h"

namespace {

constexpr std::wstring_view VideoMask = L"*.AVI;*.MPEG;*.MPG;*.MP4;*.WMV";

// The entries of VideoMask, split once when compiling rather than for
// every file tested.
constexpr std::size_t VideoEntryCount = std::count(VideoMask.begin(), VideoMask.end(), L';') + 1;
constexpr std::array<std::wstring_view, VideoEntryCount> VideoEntries = [] {
    std::array<std::wstring_view, VideoEntryCount> entries;
    std::size_t start = 0;
    for (std::wstring_view& entry : entries) {
        // On the last entry find gives npos, so min clamps end to the size; the loop ends there
        // because the array holds exactly the counted entries.
        const std::size_t end = std::min(VideoMask.find(L';', start), VideoMask.size());
        entry = VideoMask.substr(start, end - start);
        start = end + 1;
    }
    return entries;
}();

// Whether "*" followed by `extension` is one whole entry of VideoMask.
bool IsVideoExtension(std::wstring_view extension) noexcept {
    return std::any_of(VideoEntries.begin(), VideoEntries.end(), [extension](std::wstring_view entry) {
        // The entry must be exactly "*" plus the extension, so ".MP4" matches "*.MP4" but ".MP" is
        // not taken as a prefix.
        return entry.size() == extension.size() + 1 && entry.front() == L'*' &&
               EqualsIgnoringAsciiCase(entry.substr(1), extension);
    });
}

}  // namespace

bool IsReadableImageExtension(std::wstring_view extension, bool includeVideos,
                              const FileFormatRegistry& registry) noexcept {
    // Videos are settled before the registry is asked, so a registry reader for a video extension
    // does not make it count when includeVideos is off.
    if (IsVideoExtension(extension)) return includeVideos;

    const FileFormatEntry* entry = registry.FindByExtension(extension);
    // The SVG entry's own reader is ignored; readability follows the plug-in vector format's
    // entry, and if that entry is absent the result is false.
    if (entry && entry->Code == SvgFormatCode) entry = registry.FindByCode(PluginVectorFormatCode);
    if (entry && entry->Code == DocumentFormatCode) return registry.DocumentPluginActive();
    return entry && entry->ReaderPresent;
}

bool IsReadableImageFile(std::wstring_view path, bool includeVideos, const FileFormatRegistry& registry) noexcept {
    return IsReadableImageExtension(ExtensionWithDot(path), includeVideos, registry);
}

bool IsReadableImageFile(std::wstring_view path, bool includeVideos) {
    return IsReadableImageFile(path, includeVideos, SystemFileFormats());
}
