#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The numeric codes of the formats that the file filter treats apart.
constexpr std::int32_t DocumentFormatCode = 18;
constexpr std::int32_t SvgFormatCode = 31;
// The vector graphics reader that a plug-in can register in place of the
// built-in SVG entry.
constexpr std::int32_t PluginVectorFormatCode = 8214;

// One file format: its numeric code, its extensions (ASCII lower-case, dot
// included: ".png") and whether this machine has a reader for it.
struct FileFormatEntry {
    std::int32_t Code = 0;
    std::vector<std::wstring> Extensions;
    bool ReaderPresent = false;
};

// The formats the program knows, looked up by extension or by code. An
// empty registry knows no format. The lookups never allocate, so the file
// filter can ask once per listed file.
class FileFormatRegistry {
public:
    FileFormatRegistry() = default;
    // Extensions are stored lower-cased. When two entries claim the same
    // extension, the first with a reader wins, else the first: a file is
    // readable when any reader on the machine takes its extension.
    explicit FileFormatRegistry(std::vector<FileFormatEntry> entries);

    // The entry registered for `extension` (dot included; ASCII letters in
    // any case), or null when there is none.
    const FileFormatEntry* FindByExtension(std::wstring_view extension) const noexcept;
    // The first entry with `code`, or null when there is none.
    const FileFormatEntry* FindByCode(std::int32_t code) const noexcept;

    // This program loads no plug-ins, so a document reader is never active.
    bool DocumentPluginActive() const noexcept { return false; }

    const std::vector<FileFormatEntry>& Entries() const noexcept { return fEntries; }

private:
    // Where an extension is: its entry and its place in the entry's list.
    struct Slot {
        std::uint32_t entry = NoEntry;
        std::uint32_t extension = 0;
    };
    static constexpr std::uint32_t NoEntry = UINT32_MAX;

    const std::wstring& ExtensionAt(const Slot& slot) const noexcept;
    std::size_t SlotFor(std::wstring_view extension) const noexcept;
    void Add(std::uint32_t entry, std::uint32_t extension);

    std::vector<FileFormatEntry> fEntries;
    // A hash table of the extensions, open addressing, at most half full.
    std::vector<Slot> fSlots;
};
