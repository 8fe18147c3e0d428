#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "icc/ColorMath.h"
#include "icc/CurveElement.h"
#include "icc/IccReader.h"
#include "icc/ProfileHeader.h"
#include "icc/TagElements.h"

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

// The numeric elements, as far as a tag table shows them: their first XYZ,
// the kind of curve, the matrix, and the shape of lookup and calibration
// elements (their tables are not kept).
struct TXyzValue {
    TXYZ Xyz;
};

struct TCurveValue {
    TCurveElement::TKind Kind = TCurveElement::TKind::Identity;
    double Gamma = 1.0;
    std::size_t TableEntries = 0;
    int FunctionType = 0;
    std::array<double, 7> Parameters{};
};

struct TMatrixValue {
    TMatrix3 Matrix{};
};

struct TLutValue {
    TLutElement::TForm Form = TLutElement::TForm::Lut16;
    int Inputs = 0;
    int Outputs = 0;
    std::vector<int> GridPoints;
    std::vector<TLutStage> Stages;
};

struct TVideoCardGammaValue {
    bool Formula = false;
    std::size_t Channels = 0;
    std::size_t Entries = 0;
};

using TTagValue =
    std::variant<std::monostate, TTextDescriptionValue, TTextValue, TLocalizedValue, TSignatureValue, TDateTimeValue,
                 TMeasurementValue, TViewingConditionsValue, TChromaticityValue, TNamedColorsValue, TXyzValue,
                 TCurveValue, TMatrixValue, TLutValue, TVideoCardGammaValue>;

// The value of an element by its type; nothing (monostate) for another type
// or an element too short for its fixed fields.
TTagValue DecodeTagValue(const TIccReader& element);

// Texts longer than this many characters are cut; for a `mluc` element it is
// the total of all its records.
constexpr std::size_t MaxDecodedTextLength = 65536;
