#pragma once

#include <string>

// One entry of a zip archive's directory, as the folder tree shows it.
struct ZipEntry {
    // The entry's name with "\" between its parts, never empty, never with
    // an empty part, a leading "\" or a trailing "\".
    std::wstring Path;
    bool IsFolder = false;

    bool operator==(const ZipEntry&) const = default;
};
