/*
 * Reads the header fields, and the date and XYZ number fields that the header and elements share,
 * and formats and validates dates. Each reader first takes a Sub view of the whole field, so the
 * per-field reads inside it cannot fail and are dereferenced directly.
 */
#include "icc/ProfileHeader.h"

#include <algorithm>
#include <cstdio>

#include "icc/TagDirectory.h"

bool TProfileHeader::HasId() const {
    return std::any_of(Id.begin(), Id.end(), [](std::uint8_t byte) { return byte != 0; });
}

std::optional<TIccDateTime> ReadDateTime(const TIccReader& bytes, std::size_t offset) {
    const auto field = bytes.Sub(offset, 12);
    if (!field) return std::nullopt;
    return TIccDateTime{*field->U16(0), *field->U16(2), *field->U16(4),
                        *field->U16(6), *field->U16(8), *field->U16(10)};
}

std::optional<TXYZ> ReadXyzNumber(const TIccReader& bytes, std::size_t offset) {
    const auto field = bytes.Sub(offset, 12);
    if (!field) return std::nullopt;
    return TXYZ{*field->S15Fixed16(0), *field->S15Fixed16(4), *field->S15Fixed16(8)};
}

std::string DateTimeText(const TIccDateTime& time) {
    char text[64];
    // Widths pad but do not limit: a year of 12345 prints five digits. Six fields at 5 digits with
    // their separators still fit the 64-byte buffer.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{time.Year}, unsigned{time.Month},
                  unsigned{time.Day}, unsigned{time.Hours}, unsigned{time.Minutes}, unsigned{time.Seconds});
    return text;
}

bool IsValidDateTime(const TIccDateTime& time) {
    // February allows 29 here, and the leap test below rejects it in other years. For example,
    // 1900-02-29 fails (divisible by 100 but not 400), while 2000-02-29 passes.
    constexpr std::uint16_t DaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (time.Month < 1 || time.Month > 12 || time.Day < 1) return false;
    if (time.Day > DaysInMonth[time.Month - 1]) return false;
    const bool leap = (time.Year % 4 == 0 && time.Year % 100 != 0) || time.Year % 400 == 0;
    if (time.Month == 2 && time.Day == 29 && !leap) return false;
    // A seconds value of 60 is rejected, so a leap second does not pass.
    return time.Hours < 24 && time.Minutes < 60 && time.Seconds < 60;
}

std::optional<TProfileHeader> ReadProfileHeader(const TIccReader& profile) {
    // The unchecked dereferences below rely on every field, up to the ID ending at byte 100, lying
    // within IccHeaderSize.
    const auto bytes = profile.Sub(0, IccHeaderSize);
    if (!bytes) return std::nullopt;
    TProfileHeader header;
    header.Size = *bytes->U32(0);
    header.PreferredCmm = *bytes->U32(4);
    header.Version = *bytes->U32(8);
    header.DeviceClass = *bytes->U32(12);
    header.ColorSpace = *bytes->U32(16);
    header.ConnectionSpace = *bytes->U32(20);
    header.Created = *ReadDateTime(*bytes, 24);
    header.FileSignature = *bytes->U32(36);
    header.Platform = *bytes->U32(40);
    header.Flags = *bytes->U32(HeaderFlagsOffset);
    header.Manufacturer = *bytes->U32(48);
    header.Model = *bytes->U32(52);
    header.Attributes = *bytes->U64(56);
    header.RenderingIntent = *bytes->U32(HeaderIntentOffset);
    header.Illuminant = *ReadXyzNumber(*bytes, 68);
    header.Creator = *bytes->U32(80);
    std::copy_n(bytes->Data() + HeaderIdOffset, header.Id.size(), header.Id.begin());
    return header;
}
