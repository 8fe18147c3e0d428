/*
 * Keeps the format entries and an open-addressing table of their extensions. The constructor
 * lower-cases each extension and places it through Add and SlotFor; extension lookups probe the
 * same table, and code lookups scan the entries in order. Slots hold indices into the entries, not
 * strings.
 */
#include "core/FileFormatRegistry.h"

#include <algorithm>

#include "core/AsciiCase.h"

namespace {

// FNV-1a over the lower-cased units, so that ".PNG" and ".png" meet.
std::size_t ExtensionHash(std::wstring_view extension) noexcept {
    std::uint32_t hash = 2166136261u;
    for (const wchar_t c : extension) {
        // Each unit is lowered first, so a query in any case starts probing where its stored
        // lower-case form was placed.
        hash ^= static_cast<std::uint32_t>(AsciiLower(c));
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

FileFormatRegistry::FileFormatRegistry(std::vector<FileFormatEntry> entries) : fEntries(std::move(entries)) {
    std::size_t count = 0;
    for (const FileFormatEntry& entry : fEntries) count += entry.Extensions.size();
    // The size is a power of two, so SlotFor can wrap with a mask, and at least twice the
    // extension count: 5 extensions give 16 slots, 0 give 8.
    std::size_t size = 8;
    while (size < 2 * count) size *= 2;
    fSlots.resize(size);

    for (std::uint32_t entry = 0; entry < fEntries.size(); ++entry) {
        std::vector<std::wstring>& extensions = fEntries[entry].Extensions;
        for (std::uint32_t extension = 0; extension < extensions.size(); ++extension) {
            extensions[extension] = AsciiLowered(extensions[extension]);
            Add(entry, extension);
        }
    }
}

const std::wstring& FileFormatRegistry::ExtensionAt(const Slot& slot) const noexcept {
    return fEntries[slot.entry].Extensions[slot.extension];
}

// The slot that holds `extension`, or the empty slot where it would go. The
// table is never more than half full, so the search ends.
std::size_t FileFormatRegistry::SlotFor(std::wstring_view extension) const noexcept {
    const std::size_t mask = fSlots.size() - 1;
    std::size_t index = ExtensionHash(extension) & mask;
    while (fSlots[index].entry != NoEntry && !EqualsIgnoringAsciiCase(ExtensionAt(fSlots[index]), extension)) {
        index = (index + 1) & mask;
    }
    return index;
}

void FileFormatRegistry::Add(std::uint32_t entry, std::uint32_t extension) {
    // A duplicate extension lands on the slot that already holds it; the new entry takes over only
    // when it has a reader and the holder has none.
    Slot& slot = fSlots[SlotFor(fEntries[entry].Extensions[extension])];
    const bool taken = slot.entry != NoEntry;
    if (taken && (fEntries[slot.entry].ReaderPresent || !fEntries[entry].ReaderPresent)) return;
    slot = {entry, extension};
}

const FileFormatEntry* FileFormatRegistry::FindByExtension(std::wstring_view extension) const noexcept {
    // A default-constructed registry has no slots, and SlotFor needs at least one slot to build
    // its mask from.
    if (fSlots.empty()) return nullptr;
    const Slot& slot = fSlots[SlotFor(extension)];
    return slot.entry == NoEntry ? nullptr : &fEntries[slot.entry];
}

const FileFormatEntry* FileFormatRegistry::FindByCode(std::int32_t code) const noexcept {
    const auto found = std::find_if(fEntries.begin(), fEntries.end(),
                                    [code](const FileFormatEntry& entry) { return entry.Code == code; });
    return found == fEntries.end() ? nullptr : &fEntries[found - fEntries.begin()];
}
