/*
 * Builds stored-entry zip archives in memory for tests, and gives tests little-endian field access
 * to damage them. Build writes each entry's local header, name and data to the archive while
 * collecting its central header in a second buffer. It then appends that buffer as the central
 * directory, followed by the zip64 end record and its locator in zip64 mode, and last the end
 * record with the comment. For example, one entry "a.txt" holding "data" takes 30+5+4 = 39 bytes,
 * the directory starts at 39 and takes 46+5 = 51 bytes, and the end record sits at 90 in a
 * 112-byte archive.
 */
#include "core/ZipBuilder.h"

namespace {

// Written into 32-bit size and offset fields to send the reader to the zip64 values.
constexpr std::uint32_t Marker = 0xFFFFFFFF;

// Appends the lowest byte first: AddLe(b, 0x1234, 2) appends 0x34 then 0x12.
void AddLe(Bytes& bytes, std::uint64_t value, std::size_t width) {
    // Widths past 8 bytes pad with zeros, for runs of unused fields.
    for (std::size_t i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(i < 8 ? value >> (8 * i) : 0));
}

void AddText(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

}  // namespace

ZipBuilder& ZipBuilder::File(const std::string& name, const std::string& data, std::uint16_t flags) {
    fEntries.push_back({name, data, flags});
    return *this;
}

ZipBuilder& ZipBuilder::Comment(const std::string& comment) {
    fComment = comment;
    return *this;
}

ZipBuilder& ZipBuilder::Zip64() {
    fZip64 = true;
    return *this;
}

Bytes ZipBuilder::Build() const {
    Bytes zip;
    Bytes directory;
    // The version needed to extract is 4.5 for zip64 and 2.0 otherwise, and it is written into
    // both version fields.
    const std::uint16_t version = fZip64 ? 45 : 20;
    for (const Entry& entry : fEntries) {
        // The local header's offset is the archive length just before it is written.
        const std::uint64_t offset = zip.size();
        const std::uint64_t size = entry.Data.size();
        Bytes extra;
        // The zip64 extra field goes only into the central header. It holds id 1 and 24 data
        // bytes: the size twice, because stored data has equal packed and unpacked sizes, then the
        // offset, 28 bytes in all.
        if (fZip64) {
            AddLe(extra, 0x0001, 2);
            AddLe(extra, 24, 2);
            AddLe(extra, size, 8);
            AddLe(extra, size, 8);
            AddLe(extra, offset, 8);
        }
        // In zip64 mode every size and offset is marked, however small, so the reader must use the
        // extra field.
        const std::uint32_t size32 = fZip64 ? Marker : static_cast<std::uint32_t>(size);
        const std::uint32_t offset32 = fZip64 ? Marker : static_cast<std::uint32_t>(offset);

        AddLe(zip, 0x04034B50, 4);
        AddLe(zip, version, 2);
        AddLe(zip, entry.Flags, 2);
        AddLe(zip, 0, 2 + 2 + 2 + 4);  // stored; time, date, CRC unused here
        AddLe(zip, size32, 4);
        AddLe(zip, size32, 4);
        AddLe(zip, entry.Name.size(), 2);
        AddLe(zip, 0, 2);
        AddText(zip, entry.Name);
        AddText(zip, entry.Data);

        AddLe(directory, 0x02014B50, 4);
        AddLe(directory, version, 2);
        AddLe(directory, version, 2);
        AddLe(directory, entry.Flags, 2);
        AddLe(directory, 0, 2 + 2 + 2 + 4);
        AddLe(directory, size32, 4);
        AddLe(directory, size32, 4);
        AddLe(directory, entry.Name.size(), 2);
        AddLe(directory, extra.size(), 2);
        AddLe(directory, 0, 2 + 2 + 2 + 4);  // comment length, disk, attributes
        AddLe(directory, offset32, 4);
        AddText(directory, entry.Name);
        directory.insert(directory.end(), extra.begin(), extra.end());
    }
    // The central directory starts right after the last entry's data.
    const std::uint64_t directoryOffset = zip.size();
    zip.insert(zip.end(), directory.begin(), directory.end());
    if (fZip64) {
        // Kept for the locator, which points back to the zip64 end record.
        const std::uint64_t recordOffset = zip.size();
        AddLe(zip, 0x06064B50, 4);
        // The record's size, not counting its signature and this field: 56 - 12 = 44.
        AddLe(zip, 44, 8);
        AddLe(zip, version, 2);
        AddLe(zip, version, 2);
        AddLe(zip, 0, 4 + 4);
        AddLe(zip, fEntries.size(), 8);
        AddLe(zip, fEntries.size(), 8);
        AddLe(zip, directory.size(), 8);
        AddLe(zip, directoryOffset, 8);
        // The locator holds disk number 0, the record's offset and a total of one disk.
        AddLe(zip, 0x07064B50, 4);
        AddLe(zip, 0, 4);
        AddLe(zip, recordOffset, 8);
        AddLe(zip, 1, 4);
    }
    AddLe(zip, 0x06054B50, 4);
    AddLe(zip, 0, 2 + 2);
    // In zip64 mode the 16-bit counts hold 0xFFFF and the size and offset hold Marker, so the
    // reader takes them from the zip64 end record.
    AddLe(zip, fZip64 ? 0xFFFF : fEntries.size(), 2);
    AddLe(zip, fZip64 ? 0xFFFF : fEntries.size(), 2);
    AddLe(zip, fZip64 ? Marker : directory.size(), 4);
    AddLe(zip, fZip64 ? Marker : directoryOffset, 4);
    AddLe(zip, fComment.size(), 2);
    AddText(zip, fComment);
    return zip;
}

// Writes through at(), so an offset past the end throws std::out_of_range instead of writing
// outside the buffer.
void PutLe16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    for (std::size_t i = 0; i < 2; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutLe32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutLe64(Bytes& bytes, std::size_t offset, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLe32(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Counts down from the highest byte, so the byte at offset ends up lowest.
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | bytes.at(offset + i);
    return value;
}

// The end record is 22 bytes, so this holds only when the comment is empty.
std::size_t EndRecordAt(const Bytes& zip) { return zip.size() - 22; }

// The directory offset is the 32-bit field 16 bytes into the end record.
std::size_t CentralDirectoryAt(const Bytes& zip) { return GetLe32(zip, EndRecordAt(zip) + 16); }
