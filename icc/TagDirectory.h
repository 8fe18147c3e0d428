#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "icc/IccReader.h"

// The tag table that follows a profile's 128-byte header: a count, then one
// 12-byte entry per tag (signature, offset of its element, size).
struct TTagEntry {
    std::uint32_t Signature = 0, Offset = 0, Size = 0;
};

constexpr std::size_t IccHeaderSize = 128;
constexpr std::size_t TagTableStart = 132;
constexpr std::size_t TagEntrySize = 12;

// The four characters of a signature as the big-endian number profiles store:
// IccSignature("desc").
constexpr std::uint32_t IccSignature(const char (&text)[5]) {
    return (std::uint32_t{static_cast<std::uint8_t>(text[0])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(text[1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(text[2])} << 8) | std::uint32_t{static_cast<std::uint8_t>(text[3])};
}

// The tag count as stored; nothing when the profile ends before it.
std::optional<std::uint32_t> StoredTagCount(const TIccReader& profile);

// The entries as stored, in their order: as many as the count says, but never
// more than the bytes after the count hold.
std::vector<TTagEntry> ReadTagDirectory(const TIccReader& profile);

// The element of the first entry with `signature` whose element lies wholly
// inside the profile.
std::optional<TIccReader> TagElement(const TIccReader& profile, std::uint32_t signature);

// The element's type signature (its first four bytes); 0 when shorter than 4 bytes.
std::uint32_t ElementType(const TIccReader& element);
