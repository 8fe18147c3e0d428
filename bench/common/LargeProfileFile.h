#pragma once

#include <cstdint>
#include <string>

#include "bench/common/TemporaryFolder.h"

// A profile file of a given size in a temporary folder of its own: a
// valid-looking header whose size field says the whole file, a tag table
// with a description and a copyright, then filler bytes to the end. The file
// and its folder are removed on destruction.
class LargeProfileFile {
public:
    // The description written in the profile.
    static constexpr const char* Description = "Chromadex benchmark profile";

    // Raises std::runtime_error when the file cannot be written.
    explicit LargeProfileFile(std::uint32_t size);
    ~LargeProfileFile();
    LargeProfileFile(const LargeProfileFile&) = delete;
    LargeProfileFile& operator=(const LargeProfileFile&) = delete;

    const std::wstring& Path() const { return fPath; }
    std::uint32_t Size() const { return fSize; }

private:
    TemporaryFolder fFolder;
    std::wstring fPath;
    std::uint32_t fSize;
};
