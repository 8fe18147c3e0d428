#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "icc/IccReader.h"
#include "icc/ProfileHeader.h"

// Decoded values of the common tag element types. Every text is cut to the
// element's bytes and to a fixed number of characters, so that no count in
// the element decides how much is read.

// A version 2 text description (`desc`).
struct TTextDescriptionValue {
    std::string Ascii;
    std::uint32_t UnicodeLanguage = 0;
    std::wstring Unicode;
    std::uint16_t ScriptCode = 0;
    std::uint8_t ScriptCount = 0;
};

// A `text` element.
struct TTextValue {
    std::string Text;
};

// One record of a multi-localised Unicode element (`mluc`): a two-letter
// language ("en") and country ("US").
struct TLocalizedRecord {
    std::string Language;
    std::string Country;
    std::wstring Text;
};

struct TLocalizedValue {
    std::uint32_t StoredCount = 0;
    std::vector<TLocalizedRecord> Records;
};

// A `sig ` element.
struct TSignatureValue {
    std::uint32_t Signature = 0;
};

// A `dtim` element.
struct TDateTimeValue {
    TIccDateTime Time;
};

// A `meas` element; codes as stored (see IccNames.h for their names).
struct TMeasurementValue {
    std::uint32_t Observer = 0;
    TXYZ Backing;
    std::uint32_t Geometry = 0;
    double Flare = 0;
    std::uint32_t Illuminant = 0;
};

// A `view` element.
struct TViewingConditionsValue {
    TXYZ Illuminant;
    TXYZ Surround;
    std::uint32_t IlluminantType = 0;
};

// A `chrm` element: the colorant encoding and each channel's xy as far as the
// element holds them.
struct TChromaticityValue {
    std::uint16_t StoredChannels = 0;
    std::uint16_t Encoding = 0;
    std::vector<TChromaticity> Channels;
};

// A `ncl2` element: its counts and name affixes, not its colours.
struct TNamedColorsValue {
    std::uint32_t Flags = 0;
    std::uint32_t Count = 0;
    std::uint32_t DeviceChannels = 0;
    std::string Prefix;
    std::string Suffix;
};

using TTagValue =
    std::variant<std::monostate, TTextDescriptionValue, TTextValue, TLocalizedValue, TSignatureValue, TDateTimeValue,
                 TMeasurementValue, TViewingConditionsValue, TChromaticityValue, TNamedColorsValue>;

// The value of an element by its type; nothing (monostate) for another type
// or an element too short for its fixed fields.
TTagValue DecodeTagValue(const TIccReader& element);

// Texts longer than this many characters are cut; for a `mluc` element it is
// the total of all its records.
constexpr std::size_t MaxDecodedTextLength = 65536;
