#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Stream.h"

// Reads a region of a stream front to back in blocks, so that a central
// directory of any claimed size costs one block of memory at a time and a
// file read costs one call per block rather than per record.
class ZipRegionReader {
public:
    ZipRegionReader(TStream& stream, std::uint64_t begin, std::uint64_t end);

    // The next `count` bytes, valid until the next call; none when fewer are left.
    std::optional<std::span<const std::uint8_t>> Next(std::size_t count);
    // Passes over `count` bytes; false when fewer are left.
    bool Skip(std::uint64_t count);

private:
    std::size_t Buffered() const { return fBuffer.size() - fStart; }
    void Fill(std::size_t count);

    TStream& fStream;
    std::vector<std::uint8_t> fBuffer;
    std::size_t fStart = 0;
    std::uint64_t fNext;
    std::uint64_t fEnd;
};
