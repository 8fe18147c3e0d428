#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "icc/ColorMath.h"
#include "icc/IccReader.h"

struct TIccDateTime {
    std::uint16_t Year = 0, Month = 0, Day = 0, Hours = 0, Minutes = 0, Seconds = 0;
};

using TProfileId = std::array<std::uint8_t, 16>;

// The 128-byte header of a profile, every field as stored. Signatures are the
// big-endian numbers of their four characters (see IccSignature).
struct TProfileHeader {
    std::uint32_t Size = 0;
    std::uint32_t PreferredCmm = 0;
    // Byte 8 is the major version, byte 9 the minor version (high nibble) and
    // the bug-fix level (low nibble); bytes 10 and 11 are reserved.
    std::uint32_t Version = 0;
    std::uint32_t DeviceClass = 0;
    std::uint32_t ColorSpace = 0;
    std::uint32_t ConnectionSpace = 0;
    TIccDateTime Created;
    std::uint32_t FileSignature = 0;
    std::uint32_t Platform = 0;
    std::uint32_t Flags = 0;
    std::uint32_t Manufacturer = 0;
    std::uint32_t Model = 0;
    std::uint64_t Attributes = 0;
    std::uint32_t RenderingIntent = 0;
    TXYZ Illuminant;
    std::uint32_t Creator = 0;
    TProfileId Id{};

    int VersionMajor() const { return static_cast<int>(Version >> 24); }
    int VersionMinor() const { return static_cast<int>((Version >> 20) & 0xF); }
    int VersionBugFix() const { return static_cast<int>((Version >> 16) & 0xF); }
    bool HasId() const;
};

// Header bytes at which the profile ID's MD5 sees zeros instead of the stored
// values: the flags, the rendering intent and the ID itself.
constexpr std::size_t HeaderFlagsOffset = 44;
constexpr std::size_t HeaderIntentOffset = 64;
constexpr std::size_t HeaderIdOffset = 84;

// Flag and attribute bits.
constexpr std::uint32_t FlagEmbedded = 1;
constexpr std::uint32_t FlagNotIndependent = 2;
constexpr std::uint64_t AttributeTransparency = 1;
constexpr std::uint64_t AttributeMatte = 2;
constexpr std::uint64_t AttributeNegative = 4;
constexpr std::uint64_t AttributeBlackAndWhite = 8;

// Nothing when the profile is shorter than its header.
std::optional<TProfileHeader> ReadProfileHeader(const TIccReader& profile);

// "2024-02-29 13:05:00".
std::string DateTimeText(const TIccDateTime& time);

// A date and time that the calendar knows (the year is not judged).
bool IsValidDateTime(const TIccDateTime& time);

// The date and time field of 12 bytes at `offset` (header and `dtim` elements).
std::optional<TIccDateTime> ReadDateTime(const TIccReader& bytes, std::size_t offset);
// An XYZ number of 12 bytes at `offset`.
std::optional<TXYZ> ReadXyzNumber(const TIccReader& bytes, std::size_t offset);
