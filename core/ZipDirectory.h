#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/ZipEntry.h"

// The directory of a zip archive file: its entries in the archive's order,
// with the folders that their paths imply (AddImpliedFolders). Opening reads
// only the file's tail and its central directory, so archives of any size
// open quickly, and closes the file again.
class TQvZipDirectory {
public:
    // Raises EQvException when the file cannot be opened or read, is not a
    // zip archive, or is damaged (see ReadZipDirectory).
    explicit TQvZipDirectory(const std::wstring& fileName);

    std::size_t Count() const { return fEntries.size(); }
    const std::vector<ZipEntry>& Entries() const { return fEntries; }

private:
    std::vector<ZipEntry> fEntries;
};
