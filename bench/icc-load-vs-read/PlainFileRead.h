#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t length = 0;
};

// The baseline: what reading a whole file takes at the least. CreateFileW
// with the flags TFileStream uses, one allocation of the file's size, ReadFile
// into it. Raises std::runtime_error on failure.
FileBytes ReadWholeFile(const std::wstring& path);
