/*
 * Decodes one tag element into a TTagValue. DecodeTagValue reads the element's type signature and
 * passes the element to one decoder per type. Each decoder reads fixed offsets from the element's
 * start through TIccReader accessors that return optionals, and gives monostate when a required
 * fixed field is missing. Texts go through ElementText or Utf16Units with their lengths capped at
 * MaxDecodedTextLength. Numeric types reuse the element decoders (DecodeXYZ, DecodeCurve,
 * DecodeLut and others) and keep only their shape.
 */
#include "icc/TagValues.h"

#include <algorithm>

#include "icc/IccText.h"
#include "icc/TagDirectory.h"

namespace {

// The 8-bit text of at most `count` bytes from `offset`, ending at its first
// NUL and at the element's end.
std::string ElementText(const TIccReader& element, std::size_t offset, std::uint64_t count) {
    // The count is capped before clipping, so a stored count of four billion still reads at most
    // MaxDecodedTextLength bytes.
    return TextUpToNul(element.Clipped(offset, IccPosition(std::min<std::uint64_t>(count, MaxDecodedTextLength))));
}

TTagValue DecodeText(const TIccReader& element) {
    // The first 8 bytes are the ICC type signature and the reserved field, so a shorter element
    // has no text and gives monostate.
    if (element.Size() < 8) return {};
    return TTextValue{ElementText(element, 8, element.Size())};
}

TTagValue DecodeTextDescription(const TIccReader& element) {
    const auto asciiCount = element.U32(8);
    if (!asciiCount) return {};
    TTextDescriptionValue value;
    value.Ascii = ElementText(element, 12, *asciiCount);
    // Offsets are summed in 64 bits, so a count near 2^32 cannot wrap back into the element. With
    // an ASCII count of 5, the language is at 17, the Unicode count at 21 and its text at 25.
    const std::uint64_t unicodePart = 12 + std::uint64_t{*asciiCount};
    const auto language = element.U32(IccPosition(unicodePart));
    const auto unicodeCount = element.U32(IccPosition(unicodePart + 4));
    // When the Unicode header is missing, the value still carries the ASCII part rather than
    // becoming monostate.
    if (!language || !unicodeCount) return value;
    value.UnicodeLanguage = *language;
    value.Unicode = Utf16Units(element, unicodePart + 8, std::min<std::uint64_t>(*unicodeCount, MaxDecodedTextLength));
    DropTrailingNuls(value.Unicode);
    // The script part is found from the stored Unicode count, not the capped one: a count of 3
    // after unicodePart 17 puts the script code at 31 and its count at 33.
    const std::uint64_t scriptPart = unicodePart + 8 + std::uint64_t{*unicodeCount} * 2;
    const auto scriptCode = element.U16(IccPosition(scriptPart));
    const auto scriptCount = element.U8(IccPosition(scriptPart + 2));
    // The script fields stay 0 unless both of them can be read.
    if (scriptCode && scriptCount) {
        value.ScriptCode = *scriptCode;
        value.ScriptCount = *scriptCount;
    }
    return value;
}

TTagValue DecodeLocalized(const TIccReader& element) {
    const auto count = element.U32(8);
    const auto recordSize = element.U32(12);
    if (!count || !recordSize) return {};
    TLocalizedValue value;
    // StoredCount keeps the element's count even when fewer records are decoded below.
    value.StoredCount = *count;
    // Records shorter than 12 bytes would overlap; none is read then.
    if (*recordSize < 12) return value;
    // Every record draws on one shared budget of UTF-16 units; once it is spent, later records are
    // still added, asked for 0 units.
    std::size_t budget = MaxDecodedTextLength;
    for (std::uint32_t i = 0; i < *count; ++i) {
        // Record i lies at 16 + i * recordSize (16, 28 and so on for size 12). The loop ends at
        // the first record whose 12 bytes are not all inside the element, so a huge count cannot
        // run on.
        const auto record = element.Sub(IccPosition(16 + std::uint64_t{i} * *recordSize), 12);
        if (!record) break;
        TLocalizedRecord decoded;
        // Bytes 0-1 of the record are the language and bytes 2-3 the country; every read here
        // falls inside the 12 bytes already obtained.
        decoded.Language = TextUpToNul(*record->Sub(0, 2));
        decoded.Country = TextUpToNul(*record->Sub(2, 2));
        // The record stores its text length in bytes, which is halved to UTF-16 units, so an odd
        // length loses its last byte. The offset at byte 8 is measured from the element's start,
        // not the record's.
        const std::uint64_t units = std::min<std::uint64_t>(*record->U32(4) / 2, budget);
        decoded.Text = Utf16Units(element, *record->U32(8), units);
        // The min keeps the unsigned budget from wrapping below zero. Trailing NULs count against
        // the budget because they are dropped only afterwards.
        budget -= std::min(budget, decoded.Text.size());
        DropTrailingNuls(decoded.Text);
        value.Records.push_back(std::move(decoded));
    }
    return value;
}

TTagValue DecodeSignature(const TIccReader& element) {
    const auto signature = element.U32(8);
    if (!signature) return {};
    return TSignatureValue{*signature};
}

TTagValue DecodeDateTime(const TIccReader& element) {
    const auto time = ReadDateTime(element, 8);
    if (!time) return {};
    return TDateTimeValue{*time};
}

TTagValue DecodeMeasurement(const TIccReader& element) {
    if (!element.Has(8, 28)) return {};
    // Has(8, 28) covers bytes 8 to 35, so every field read here lies inside it: observer at 8,
    // backing XYZ at 12, geometry at 24, flare at 28 and illuminant at 32.
    return TMeasurementValue{*element.U32(8), *ReadXyzNumber(element, 12), *element.U32(24), *element.U16Fixed16(28),
                             *element.U32(32)};
}

TTagValue DecodeViewingConditions(const TIccReader& element) {
    if (!element.Has(8, 28)) return {};
    // The illuminant XYZ is at 8, the surround XYZ at 20 and the illuminant type at 32, all within
    // the 28 bytes checked above.
    return TViewingConditionsValue{*ReadXyzNumber(element, 8), *ReadXyzNumber(element, 20), *element.U32(32)};
}

TTagValue DecodeChromaticity(const TIccReader& element) {
    const auto channels = element.U16(8);
    const auto encoding = element.U16(10);
    if (!channels || !encoding) return {};
    TChromaticityValue value;
    value.StoredChannels = *channels;
    value.Encoding = *encoding;
    // Each channel takes 8 bytes from offset 12: channel i has x at 12 + 8i and y at 16 + 8i, so
    // the second channel reads 20 and 24. Decoding stops at the first pair past the element's end,
    // which can leave fewer Channels than StoredChannels.
    for (std::size_t i = 0; i < *channels; ++i) {
        const auto x = element.U16Fixed16(12 + 8 * i);
        const auto y = element.U16Fixed16(16 + 8 * i);
        if (!x || !y) break;
        value.Channels.push_back({*x, *y});
    }
    return value;
}

TTagValue DecodeNamedColors(const TIccReader& element) {
    if (!element.Has(8, 76)) return {};
    // Flags, count and device channels are at 8, 12 and 16, followed by a 32-byte prefix at 20 and
    // a 32-byte suffix at 52, all within the 76 bytes checked above.
    return TNamedColorsValue{*element.U32(8), *element.U32(12), *element.U32(16), ElementText(element, 20, 32),
                             ElementText(element, 52, 32)};
}

TTagValue DecodeXyzValue(const TIccReader& element) {
    const auto xyz = DecodeXYZ(element);
    if (!xyz) return {};
    return TXyzValue{*xyz};
}

TTagValue DecodeCurveValue(const TIccReader& element) {
    const auto curve = DecodeCurve(element);
    if (!curve) return {};
    // Only the table's length is kept, not its entries.
    return TCurveValue{curve->Kind, curve->Gamma, curve->Table.size(), curve->FunctionType, curve->Parameters};
}

TTagValue DecodeMatrixValue(const TIccReader& element) {
    const auto matrix = DecodeChromaticAdaptation(element);
    if (!matrix) return {};
    return TMatrixValue{*matrix};
}

TTagValue DecodeLutValue(const TIccReader& element) {
    const auto lut = DecodeLut(element, TLutDetail::Structure);
    if (!lut) return {};
    return TLutValue{lut->Form, lut->Inputs, lut->Outputs, lut->GridPoints, LutStageOrder(*lut)};
}

TTagValue DecodeVideoCardGammaValue(const TIccReader& element) {
    const auto gamma = DecodeVideoCardGamma(element);
    if (!gamma) return {};
    // Entries is the first channel's table length; a formula, or an element with no channels,
    // gives 0.
    const std::size_t entries = gamma->Formula || gamma->Channels.empty() ? 0 : gamma->Channels.front().Table.size();
    return TVideoCardGammaValue{gamma->Formula, gamma->Channels.size(), entries};
}

}  // namespace

TTagValue DecodeTagValue(const TIccReader& element) {
    // curv and para share one decoder, as do the four lookup forms; any other type gives
    // monostate.
    switch (ElementType(element)) {
        case IccSignature("desc"):
            return DecodeTextDescription(element);
        case IccSignature("text"):
            return DecodeText(element);
        case IccSignature("mluc"):
            return DecodeLocalized(element);
        case IccSignature("sig "):
            return DecodeSignature(element);
        case IccSignature("dtim"):
            return DecodeDateTime(element);
        case IccSignature("meas"):
            return DecodeMeasurement(element);
        case IccSignature("view"):
            return DecodeViewingConditions(element);
        case IccSignature("chrm"):
            return DecodeChromaticity(element);
        case IccSignature("ncl2"):
            return DecodeNamedColors(element);
        case IccSignature("XYZ "):
            return DecodeXyzValue(element);
        case IccSignature("curv"):
        case IccSignature("para"):
            return DecodeCurveValue(element);
        case IccSignature("sf32"):
            return DecodeMatrixValue(element);
        case IccSignature("mft1"):
        case IccSignature("mft2"):
        case IccSignature("mAB "):
        case IccSignature("mBA "):
            return DecodeLutValue(element);
        case IccSignature("vcgt"):
            return DecodeVideoCardGammaValue(element);
        default:
            return {};
    }
}
