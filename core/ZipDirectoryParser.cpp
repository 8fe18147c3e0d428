#include "core/ZipDirectoryParser.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/QvException.h"
#include "core/ZipName.h"
#include "core/ZipRegionReader.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t EndSignature = 0x06054B50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t Zip64EndSignature = 0x06064B50;
constexpr std::uint32_t CentralSignature = 0x02014B50;
constexpr std::size_t EndSize = 22;
constexpr std::size_t Zip64LocatorSize = 20;
constexpr std::size_t Zip64EndSize = 56;
constexpr std::size_t CentralHeaderSize = 46;
constexpr std::uint64_t LocalHeaderSize = 30;
constexpr std::size_t MaxCommentSize = 0xFFFF;
constexpr std::uint16_t Utf8NameFlag = 0x0800;
constexpr std::uint16_t Zip64ExtraId = 0x0001;
constexpr std::uint32_t Zip64Marker = 0xFFFFFFFF;

std::uint64_t Le(Bytes bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[at + i];
    return value;
}
std::uint16_t Le16(Bytes bytes, std::size_t at) { return static_cast<std::uint16_t>(Le(bytes, at, 2)); }
std::uint32_t Le32(Bytes bytes, std::size_t at) { return static_cast<std::uint32_t>(Le(bytes, at, 4)); }
std::uint64_t Le64(Bytes bytes, std::size_t at) { return Le(bytes, at, 8); }

// Where the central directory is, as the end records say, and where it must
// end at the latest: at the record that follows it.
struct DirectoryPlace {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
    std::uint64_t Count = 0;
    std::uint64_t Limit = 0;
};

// The fields of one central header that the directory needs.
struct CentralHeader {
    std::uint32_t Signature = 0;
    std::uint16_t Flags = 0;
    std::uint32_t PackedSize = 0;
    std::uint32_t Size = 0;
    std::uint16_t NameLength = 0;
    std::uint16_t ExtraLength = 0;
    std::uint16_t CommentLength = 0;
    std::uint32_t LocalOffset = 0;
};

class DirectoryReader {
public:
    DirectoryReader(TStream& archive, std::wstring_view archiveName) : fArchive(archive), fName(archiveName) {}

    std::vector<ZipEntry> Read() {
        const DirectoryPlace place = Locate();
        if (place.Offset > place.Limit || place.Size > place.Limit - place.Offset) {
            RaiseDamaged(L"the central directory lies outside the file");
        }
        if (place.Count > place.Size / CentralHeaderSize) {
            RaiseDamaged(L"the central directory is too short for its " + std::to_wstring(place.Count) + L" entries");
        }
        // No reserve: the vector grows only with entries actually read.
        std::vector<ZipEntry> entries;
        ZipRegionReader reader(fArchive, place.Offset, place.Offset + place.Size);
        for (std::uint64_t index = 1; index <= place.Count; ++index) {
            if (auto entry = ReadEntry(reader, place.Offset, index)) entries.push_back(std::move(*entry));
        }
        return entries;
    }

private:
    [[noreturn]] void RaiseNotZip() const {
        throw EQvException(L"The file \"" + std::wstring(fName) + L"\" is not a zip archive.");
    }
    [[noreturn]] void RaiseDamaged(const std::wstring& reason) const {
        throw EQvException(L"The zip archive \"" + std::wstring(fName) + L"\" is damaged: " + reason + L".");
    }
    [[noreturn]] void RaiseEntryDamaged(std::uint64_t index, const std::wstring& reason) const {
        RaiseDamaged(L"entry " + std::to_wstring(index) + L" " + reason);
    }

    // Reads `count` bytes at `offset`; the caller has checked that they lie in the file.
    std::vector<std::uint8_t> ReadAt(std::uint64_t offset, std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        fArchive.SetPosition(static_cast<std::int64_t>(offset));
        if (fArchive.ReadFully(bytes.data(), static_cast<std::int32_t>(count)) != static_cast<std::int32_t>(count)) {
            RaiseDamaged(L"the file ends before its reported size");
        }
        return bytes;
    }

    DirectoryPlace Locate() {
        const auto fileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(0, fArchive.Size()));
        // The locator of a zip64 archive sits right before the end record, so
        // the tail reaches that far before the longest comment.
        const auto tailSize =
            static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, EndSize + MaxCommentSize + Zip64LocatorSize));
        if (tailSize < EndSize) RaiseNotZip();
        const std::uint64_t tailOffset = fileSize - tailSize;
        const std::vector<std::uint8_t> tailBytes = ReadAt(tailOffset, tailSize);
        const Bytes tail(tailBytes);

        const std::optional<std::size_t> found = FindEndRecord(tail);
        if (!found) RaiseNotZip();
        const std::size_t end = *found;
        const std::uint64_t endOffset = tailOffset + end;
        if (end >= Zip64LocatorSize && Le32(tail, end - Zip64LocatorSize) == Zip64LocatorSignature) {
            return LocateZip64(Le64(tail, end - Zip64LocatorSize + 8), endOffset - Zip64LocatorSize);
        }
        return {Le32(tail, end + 16), Le32(tail, end + 12), Le16(tail, end + 10), endOffset};
    }

    // The end record nearest the end whose comment ends exactly at the end
    // of the file: a signature that merely occurs inside a comment would also
    // need a length field that ends there.
    static std::optional<std::size_t> FindEndRecord(Bytes tail) {
        for (std::size_t end = tail.size() - EndSize + 1; end-- > 0;) {
            if (Le32(tail, end) == EndSignature && end + EndSize + Le16(tail, end + 20) == tail.size()) return end;
        }
        return std::nullopt;
    }

    DirectoryPlace LocateZip64(std::uint64_t recordOffset, std::uint64_t locatorOffset) {
        if (recordOffset > locatorOffset || locatorOffset - recordOffset < Zip64EndSize) {
            RaiseDamaged(L"the zip64 end record lies outside the file");
        }
        const std::vector<std::uint8_t> recordBytes = ReadAt(recordOffset, Zip64EndSize);
        const Bytes record(recordBytes);
        if (Le32(record, 0) != Zip64EndSignature) RaiseDamaged(L"the zip64 end record is missing");
        return {Le64(record, 48), Le64(record, 40), Le64(record, 32), recordOffset};
    }

    std::optional<ZipEntry> ReadEntry(ZipRegionReader& reader, std::uint64_t directoryOffset, std::uint64_t index) {
        const auto headerBytes = reader.Next(CentralHeaderSize);
        if (!headerBytes) RaiseEntryDamaged(index, L"is cut off");
        const Bytes bytes = *headerBytes;
        const CentralHeader header{Le32(bytes, 0),  Le16(bytes, 8),  Le32(bytes, 20), Le32(bytes, 24),
                                   Le16(bytes, 28), Le16(bytes, 30), Le16(bytes, 32), Le32(bytes, 42)};
        if (header.Signature != CentralSignature) RaiseEntryDamaged(index, L"has no central header");
        const auto variable = reader.Next(std::size_t{header.NameLength} + header.ExtraLength);
        if (!variable) RaiseEntryDamaged(index, L"is cut off");
        const Bytes nameBytes = variable->first(header.NameLength);
        const std::string name(nameBytes.begin(), nameBytes.end());
        CheckDataPlace(header, variable->subspan(header.NameLength), directoryOffset, index);
        if (!reader.Skip(header.CommentLength)) RaiseEntryDamaged(index, L"is cut off");
        return ZipEntryFromName(name, (header.Flags & Utf8NameFlag) != 0);
    }

    // The entry's local header and data must lie before the central directory. A 32-bit size
    // or offset of 0xFFFFFFFF means that the zip64 extra field holds it, in
    // the order size, packed size, offset, each only when so marked.
    void CheckDataPlace(const CentralHeader& header, Bytes extra, std::uint64_t directoryOffset, std::uint64_t index) {
        const Bytes zip64 = FindZip64Extra(extra);
        std::size_t used = 0;
        auto resolve = [&](std::uint32_t value) -> std::uint64_t {
            if (value != Zip64Marker) return value;
            if (used + 8 > zip64.size()) RaiseEntryDamaged(index, L"lacks its zip64 sizes");
            used += 8;
            return Le64(zip64, used - 8);
        };
        resolve(header.Size);
        const std::uint64_t packedSize = resolve(header.PackedSize);
        const std::uint64_t localOffset = resolve(header.LocalOffset);
        if (packedSize > directoryOffset || directoryOffset - packedSize < LocalHeaderSize ||
            localOffset > directoryOffset - packedSize - LocalHeaderSize) {
            RaiseEntryDamaged(index, L"has its data outside the file");
        }
    }

    // The data of the zip64 extra field; empty when there is none. A broken
    // field list ends the search: the sizes it might hold are then missing.
    static Bytes FindZip64Extra(Bytes extra) {
        std::size_t at = 0;
        while (at + 4 <= extra.size()) {
            const std::size_t length = Le16(extra, at + 2);
            if (at + 4 + length > extra.size()) break;
            if (Le16(extra, at) == Zip64ExtraId) return extra.subspan(at + 4, length);
            at += 4 + length;
        }
        return {};
    }

    TStream& fArchive;
    std::wstring_view fName;
};

}  // namespace

std::vector<ZipEntry> ReadZipDirectory(TStream& archive, std::wstring_view archiveName) {
    return DirectoryReader(archive, archiveName).Read();
}
