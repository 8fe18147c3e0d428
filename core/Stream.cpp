/*
 * Gives TStream its helpers built on the three virtual calls, and implements the memory stream
 * over an owned byte vector.
 */
#include "core/Stream.h"

#include <algorithm>
#include <cstring>

std::int64_t TStream::Size() {
    // The position is restored after the seek to the end, so asking the size does not move the
    // stream.
    const std::int64_t position = Position();
    const std::int64_t size = Seek(0, TSeekOrigin::End);
    SetPosition(position);
    return size;
}

std::int32_t TStream::ReadFully(void* buffer, std::int32_t count) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::int32_t total = 0;
    while (total < count) {
        const std::int32_t read = Read(bytes + total, count - total);
        if (read <= 0) break;
        total += read;
    }
    return total;
}

std::int32_t TMemoryStream::Read(void* buffer, std::int32_t count) {
    const auto size = static_cast<std::int64_t>(fBytes.size());
    if (count <= 0 || fPosition >= size) return 0;
    const auto length = static_cast<std::int32_t>(std::min<std::int64_t>(count, size - fPosition));
    std::memcpy(buffer, fBytes.data() + fPosition, static_cast<std::size_t>(length));
    fPosition += length;
    return length;
}

void TMemoryStream::Write(const void* buffer, std::int32_t count) {
    if (count <= 0) return;
    const auto end = static_cast<std::size_t>(fPosition) + static_cast<std::size_t>(count);
    // Writing past the end grows the vector and zero-fills any gap: 2 bytes written at position 10
    // of a 4-byte stream give 12 bytes, 4 to 9 zero.
    if (end > fBytes.size()) fBytes.resize(end);
    std::memcpy(fBytes.data() + fPosition, buffer, static_cast<std::size_t>(count));
    fPosition = static_cast<std::int64_t>(end);
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == TSeekOrigin::Current) base = fPosition;
    if (origin == TSeekOrigin::End) base = static_cast<std::int64_t>(fBytes.size());
    // A negative result clamps to 0; a position past the end is kept, and Read there returns 0.
    fPosition = std::max<std::int64_t>(0, base + offset);
    return fPosition;
}
