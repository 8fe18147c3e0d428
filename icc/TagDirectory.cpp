/*
 * Reads the tag table of an ICC profile: a count at byte 128, then 12-byte entries from byte 132.
 * It finds tag elements by signature.
 */
#include "icc/TagDirectory.h"

#include <algorithm>

std::optional<std::uint32_t> StoredTagCount(const TIccReader& profile) { return profile.U32(IccHeaderSize); }

std::vector<TTagEntry> ReadTagDirectory(const TIccReader& profile) {
    std::vector<TTagEntry> entries;
    const auto count = StoredTagCount(profile);
    if (!count) return entries;
    // A stored count exists only when the profile holds at least 132 bytes, so this does not
    // underflow. A 200-byte profile holds (200 − 132) / 12 = 5 entries at most.
    const std::size_t held = (profile.Size() - TagTableStart) / TagEntrySize;
    const std::size_t stored = std::min<std::size_t>(*count, held);
    entries.reserve(stored);
    for (std::size_t i = 0; i < stored; ++i) {
        const std::size_t entry = TagTableStart + TagEntrySize * i;
        // Entries are limited to `held`, so every one of these reads lies inside the profile.
        entries.push_back({*profile.U32(entry), *profile.U32(entry + 4), *profile.U32(entry + 8)});
    }
    return entries;
}

std::optional<TIccReader> TagElement(const TIccReader& profile, std::uint32_t signature) {
    for (const TTagEntry& entry : ReadTagDirectory(profile)) {
        if (entry.Signature != signature) continue;
        // An entry whose range falls outside the profile is skipped, and a later duplicate entry
        // may still supply the element.
        if (auto element = profile.Sub(entry.Offset, entry.Size)) return element;
    }
    return std::nullopt;
}

std::uint32_t ElementType(const TIccReader& element) { return element.U32(0).value_or(0); }
