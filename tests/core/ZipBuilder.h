#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Zip archives assembled byte by byte for tests: stored entries (the
// directory reader never looks at data), an optional comment, and optionally
// the zip64 form of every size, offset and count.
class ZipBuilder {
public:
    // `flags` is the general-purpose flag word; bit 11 marks a UTF-8 name.
    ZipBuilder& File(const std::string& name, const std::string& data = "data", std::uint16_t flags = 0);
    ZipBuilder& Comment(const std::string& comment);
    // Writes 0xFFFFFFFF for every size and offset with the values in zip64
    // extra fields, and the end record's counts, size and offset through a
    // zip64 end record and its locator.
    ZipBuilder& Zip64();
    Bytes Build() const;

private:
    struct Entry {
        std::string Name;
        std::string Data;
        std::uint16_t Flags;
    };
    std::vector<Entry> fEntries;
    std::string fComment;
    bool fZip64 = false;
};

// Little-endian fields, written over bytes already there.
void PutLe16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void PutLe32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void PutLe64(Bytes& bytes, std::size_t offset, std::uint64_t value);
std::uint32_t GetLe32(const Bytes& bytes, std::size_t offset);

// Where the records of an archive built without a comment start.
std::size_t EndRecordAt(const Bytes& zip);
std::size_t CentralDirectoryAt(const Bytes& zip);
