#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Which files of a folder the file list shows (the exclusion mask applies
// to every class).
enum class TQvFolderFileTypes : std::uint8_t {
    qvfAllImages = 0,           // files whose format can be read; no videos
    qvfAllImagesAndVideos = 1,  // as above, and videos
    qvfAllFiles = 2,            // every file
    qvfCustom = 3,              // files whose extension is in the custom mask
};

struct TQvFileTypeSettings {
    // True for the classes that take every format: the registry is not asked.
    bool AcceptAllFormats = false;
    // The custom mask reduced to bare extensions, "icc,icm" for
    // "*.icc;*.icm"; empty for every class but qvfCustom.
    std::wstring ExtensionText;
    bool IncludeVideos = false;
};

// The working values of one refill of the list for a file type class and
// its custom mask.
TQvFileTypeSettings PrepareFileTypeFilter(TQvFolderFileTypes fileTypes, std::wstring_view fileTypesMask);
