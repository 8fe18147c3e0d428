/*
 * Reads the byte range from `begin` to `end` of a stream through one growing buffer. `fStart`
 * marks how much of the buffer is already consumed, `fNext` is the stream position just past the
 * buffered bytes, and `fEnd` is where the region stops. Next refills only when fewer than `count`
 * bytes are buffered, while Skip first drops buffered bytes and then moves `fNext` without
 * reading.
 */
#include "core/ZipRegionReader.h"

#include <algorithm>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

}  // namespace

ZipRegionReader::ZipRegionReader(TStream& stream, std::uint64_t begin, std::uint64_t end)
    : fStream(stream), fNext(begin), fEnd(std::max(begin, end)) {}

std::optional<std::span<const std::uint8_t>> ZipRegionReader::Next(std::size_t count) {
    if (Buffered() < count) Fill(count);
    if (Buffered() < count) return std::nullopt;
    const std::span<const std::uint8_t> bytes(fBuffer.data() + fStart, count);
    fStart += count;
    return bytes;
}

bool ZipRegionReader::Skip(std::uint64_t count) {
    if (count <= Buffered()) {
        fStart += static_cast<std::size_t>(count);
        return true;
    }
    count -= Buffered();
    fStart = fBuffer.size();
    if (count > fEnd - fNext) return false;
    fNext += count;
    return true;
}

void ZipRegionReader::Fill(std::size_t count) {
    const std::uint64_t left = fEnd - fNext;
    // When the region cannot supply `count` bytes, nothing is read, so Next then returns none.
    if (Buffered() + left < count) return;
    fBuffer.erase(fBuffer.begin(), fBuffer.begin() + static_cast<std::ptrdiff_t>(fStart));
    fStart = 0;
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(count, BlockSize) - fBuffer.size()));
    const std::size_t kept = fBuffer.size();
    fBuffer.resize(kept + wanted);
    fStream.SetPosition(static_cast<std::int64_t>(fNext));
    const std::int32_t read = fStream.ReadFully(fBuffer.data() + kept, static_cast<std::int32_t>(wanted));
    fBuffer.resize(kept + static_cast<std::size_t>(read));
    fNext += static_cast<std::uint64_t>(read);
    // A file that ends before the size it reported has nothing more to give.
    if (static_cast<std::size_t>(read) < wanted) fEnd = fNext;
}
