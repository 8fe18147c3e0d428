/*
 * Decodes the numeric tag element types (curves, XYZ numbers, sf32 matrices, the four lookup forms
 * and `vcgt`) into value types. Each decoder checks the element's type signature and the bounds of
 * every read, returning nothing instead of reading past the element. Lookup decoders fill a
 * TLutElement whose present parts LutStageOrder puts in the order they apply, for the pipeline
 * builder and for DescribeLut. TLutDetail::Structure skips reading CLUT values, so the summaries
 * can describe large tables cheaply. SummariseNumericElement routes each type to its decoder and
 * formats a one-line text.
 */
#include "icc/TagElements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "icc/ProfileHeader.h"
#include "icc/TagDirectory.h"

namespace {

constexpr std::uint32_t CurveType = IccSignature("curv");
constexpr std::uint32_t ParametricType = IccSignature("para");
constexpr std::uint32_t XYZType = IccSignature("XYZ ");
constexpr std::uint32_t Fixed32ArrayType = IccSignature("sf32");
constexpr std::uint32_t Lut8Type = IccSignature("mft1");
constexpr std::uint32_t Lut16Type = IccSignature("mft2");
constexpr std::uint32_t AToBType = IccSignature("mAB ");
constexpr std::uint32_t BToAType = IccSignature("mBA ");
constexpr std::uint32_t VideoCardGammaType = IccSignature("vcgt");

// The number of parameters for each `para` function type 0 to 4, indexed by the type.
constexpr int ParameterCounts[] = {1, 3, 4, 5, 7};
// Samples of a `vcgt` formula, as many as the common table form holds.
constexpr int FormulaSamples = 256;

// `count` unsigned entries of `bytes` bytes each from `offset`, normalised
// to 0..1; nothing unless all of them are inside.
std::optional<std::vector<double>> ReadNormalised(const TIccReader& element, std::size_t offset, std::uint64_t count,
                                                  int bytes) {
    // Checking count against the element size first keeps count × bytes from overflowing. Any
    // count that fits would need at least that many bytes anyway.
    if (count > element.Size() || !element.Has(offset, IccPosition(count * bytes))) return std::nullopt;
    std::vector<double> values(static_cast<std::size_t>(count));
    const std::uint8_t* data = element.Data() + offset;
    if (bytes == 1) {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = data[i] / 255.0;
    } else {
        // Two-byte entries are big-endian: 0x8000 gives 32768/65535 ≈ 0.50001.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = ((data[2 * i] << 8) | data[2 * i + 1]) / 65535.0;
    }
    return values;
}

TCurveElement TableCurve(std::vector<double> table) {
    TCurveElement curve;
    curve.Kind = TCurveElement::TKind::Table;
    curve.Table = std::move(table);
    return curve;
}

// The product of the grid counts times `outputs`, or nothing once it passes
// `limit`: the loop stops before any count the element cannot hold.
std::optional<std::uint64_t> TableEntries(const std::vector<int>& gridPoints, int outputs, std::uint64_t limit) {
    // Three outputs on a 17×17×17 grid give 51, then 867, then 14739 entries. Checking after each
    // factor stops a hostile grid before the product can overflow.
    std::uint64_t entries = static_cast<std::uint64_t>(outputs);
    for (int points : gridPoints) {
        entries *= static_cast<std::uint64_t>(points);
        if (entries > limit) return std::nullopt;
    }
    return entries;
}

// Reads the CLUT into `lut` (its grid, and its values unless only the
// structure is asked for); false when the element does not hold it whole.
// `bytes` receives the CLUT's size.
bool ReadTable(const TIccReader& element, std::size_t offset, std::vector<int> gridPoints, int precision,
               TLutDetail detail, TLutElement& lut, std::size_t& bytes) {
    // The limit counts entries, not bytes. An offset past the end allows none, so any table fails
    // there.
    const std::size_t available = offset <= element.Size() ? (element.Size() - offset) / precision : 0;
    const std::optional<std::uint64_t> entries = TableEntries(gridPoints, lut.Outputs, available);
    if (!entries) return false;
    // Set even in Structure mode, so the caller can still step past the CLUT to the data that
    // follows it.
    bytes = static_cast<std::size_t>(*entries) * precision;
    lut.GridPoints = gridPoints;
    // The grid is recorded but Clut stays empty; LutPipeline refuses such an element.
    if (detail == TLutDetail::Structure) return true;
    std::optional<std::vector<double>> values = ReadNormalised(element, offset, *entries, precision);
    if (!values) return false;
    lut.Clut = TColorLookupTable(std::move(gridPoints), lut.Outputs, std::move(*values));
    return true;
}

bool ValidChannels(int channels) { return channels >= 1 && channels <= TColorLookupTable::MaxChannels; }

// Without offsets the last three values stay 0 from the value-initialised array.
std::optional<std::array<double, 12>> ReadMatrix(const TIccReader& element, std::size_t offset, bool withOffsets) {
    std::array<double, 12> matrix{};
    for (std::size_t i = 0; i < (withOffsets ? 12u : 9u); ++i) {
        const std::optional<double> value = element.S15Fixed16(offset + 4 * i);
        if (!value) return std::nullopt;
        matrix[i] = *value;
    }
    return matrix;
}

// `mft1` and `mft2`: matrix, input tables, grid, output tables, all at fixed
// places after the header.
std::optional<TLutElement> DecodeFixedLut(const TIccReader& element, bool sixteenBit, TLutDetail detail) {
    TLutElement lut;
    lut.Form = sixteenBit ? TLutElement::TForm::Lut16 : TLutElement::TForm::Lut8;
    // Bytes 8, 9 and 10 hold the input count, output count and grid points; a grid under 2 points
    // cannot interpolate.
    const auto inputs = element.U8(8), outputs = element.U8(9), grid = element.U8(10);
    if (!inputs || !outputs || !grid || !ValidChannels(*inputs) || !ValidChannels(*outputs) || *grid < 2) {
        return std::nullopt;
    }
    lut.Inputs = *inputs;
    lut.Outputs = *outputs;
    // Nine s15Fixed16 values at bytes 12 to 47.
    lut.Matrix = ReadMatrix(element, 12, false);
    if (!lut.Matrix) return std::nullopt;

    std::size_t position = 48;
    // `mft1` always has 256-entry tables starting at byte 48. `mft2` stores its two entry counts
    // at bytes 48 and 50, and its tables begin at byte 52.
    std::uint16_t inputEntries = 256, outputEntries = 256;
    const int bytes = sixteenBit ? 2 : 1;
    if (sixteenBit) {
        const auto in = element.U16(48), out = element.U16(50);
        if (!in || !out || *in < 2 || *out < 2) return std::nullopt;
        inputEntries = *in;
        outputEntries = *out;
        position = 52;
    }
    for (int i = 0; i < lut.Inputs; ++i) {
        std::optional<std::vector<double>> table = ReadNormalised(element, position, inputEntries, bytes);
        if (!table) return std::nullopt;
        lut.ACurves.push_back(TableCurve(std::move(*table)));
        position += static_cast<std::size_t>(inputEntries) * bytes;
    }
    std::size_t clutBytes = 0;
    // The grid has the same point count on every input. Its entries are stored with the same byte
    // width as the curves.
    if (!ReadTable(element, position, std::vector<int>(lut.Inputs, *grid), bytes, detail, lut, clutBytes)) {
        return std::nullopt;
    }
    position += clutBytes;
    for (int i = 0; i < lut.Outputs; ++i) {
        std::optional<std::vector<double>> table = ReadNormalised(element, position, outputEntries, bytes);
        if (!table) return std::nullopt;
        lut.BCurves.push_back(TableCurve(std::move(*table)));
        position += static_cast<std::size_t>(outputEntries) * bytes;
    }
    return lut;
}

// `count` curves stored one after another from `offset`, each padded to four bytes.
std::optional<std::vector<TCurveElement>> ReadCurveSet(const TIccReader& element, std::uint32_t offset, int count) {
    std::vector<TCurveElement> curves;
    std::size_t position = offset;
    for (int i = 0; i < count; ++i) {
        // Curves follow one another, so a set that runs past the end fails here or in DecodeCurve.
        if (position > element.Size()) return std::nullopt;
        std::size_t length = 0;
        std::optional<TCurveElement> curve = DecodeCurve(element.Clipped(position, element.Size() - position), &length);
        if (!curve) return std::nullopt;
        curves.push_back(std::move(*curve));
        // Each curve is padded to a multiple of four bytes. A one-entry `curv` uses 14 bytes and
        // takes 16, and a type-3 `para` uses 40 and takes 40.
        position += (length + 3) & ~std::size_t{3};
    }
    return curves;
}

bool ReadVariableGrid(const TIccReader& element, std::uint32_t offset, TLutDetail detail, TLutElement& lut) {
    std::vector<int> gridPoints;
    for (int i = 0; i < lut.Inputs; ++i) {
        // One grid count per input, read from the CLUT header's 16-byte grid field.
        const std::optional<std::uint8_t> points = element.U8(static_cast<std::size_t>(offset) + i);
        if (!points || *points < 2) return false;
        gridPoints.push_back(*points);
    }
    // The precision byte is 1 or 2 bytes per entry, and the values start 20 bytes after the CLUT
    // offset.
    const std::optional<std::uint8_t> precision = element.U8(static_cast<std::size_t>(offset) + 16);
    if (!precision || (*precision != 1 && *precision != 2)) return false;
    std::size_t bytes = 0;
    return ReadTable(element, static_cast<std::size_t>(offset) + 20, std::move(gridPoints), *precision, detail, lut,
                     bytes);
}

// `mAB ` and `mBA `: five optional parts, each found by its offset.
std::optional<TLutElement> DecodeVariableLut(const TIccReader& element, bool aToB, TLutDetail detail) {
    TLutElement lut;
    lut.Form = aToB ? TLutElement::TForm::AToB : TLutElement::TForm::BToA;
    const auto inputs = element.U8(8), outputs = element.U8(9);
    const auto offsetB = element.U32(12), offsetMatrix = element.U32(16), offsetM = element.U32(20),
               offsetClut = element.U32(24), offsetA = element.U32(28);
    // Offset A sits last, at byte 28, so if it is readable the four earlier offsets are readable
    // too. That makes their dereferences below safe.
    if (!inputs || !outputs || !offsetA || !ValidChannels(*inputs) || !ValidChannels(*outputs)) return std::nullopt;
    lut.Inputs = *inputs;
    lut.Outputs = *outputs;
    // In mAB the A curves face the device side (inputs); in mBA they face it too (outputs).
    const int aCount = aToB ? lut.Inputs : lut.Outputs;
    const int bCount = aToB ? lut.Outputs : lut.Inputs;
    // The M curves sit between the matrix and the B curves, on the PCS side, so they share the B
    // count.
    const int mCount = bCount;
    const auto readCurves = [&](std::uint32_t offset, int count, std::vector<TCurveElement>& into) {
        // A zero offset means the part is absent and leaves its list empty.
        if (offset == 0) return true;
        std::optional<std::vector<TCurveElement>> curves = ReadCurveSet(element, offset, count);
        if (!curves) return false;
        into = std::move(*curves);
        return true;
    };
    if (!readCurves(*offsetA, aCount, lut.ACurves) || !readCurves(*offsetM, mCount, lut.MCurves) ||
        !readCurves(*offsetB, bCount, lut.BCurves)) {
        return std::nullopt;
    }
    if (*offsetMatrix != 0) {
        // The matrix is 3×3 plus offsets, so it needs three channels where the M curves sit.
        if (mCount != 3) return std::nullopt;
        lut.Matrix = ReadMatrix(element, *offsetMatrix, true);
        if (!lut.Matrix) return std::nullopt;
    }
    if (*offsetClut != 0 && !ReadVariableGrid(element, *offsetClut, detail, lut)) return std::nullopt;
    return lut;
}

bool IsIdentity(const std::array<double, 12>& matrix) {
    // Exact equality on all twelve values, offsets included; a matrix that is only close to
    // identity still counts as a stage.
    static constexpr std::array<double, 12> Identity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    return matrix == Identity;
}

std::string Format(const char* format, auto... values) {
    char text[160];
    // snprintf cuts anything longer than 159 characters.
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string DescribeCurve(const TCurveElement& curve) {
    switch (curve.Kind) {
        case TCurveElement::TKind::Identity:
            return "identity";
        case TCurveElement::TKind::Gamma:
            return Format("gamma %.2f", curve.Gamma);
        case TCurveElement::TKind::Table:
            return Format("table of %zu entries", curve.Table.size());
        case TCurveElement::TKind::Parametric:
            // For a parametric curve the first parameter is its gamma.
            return Format("parametric type %d, gamma %.2f", curve.FunctionType, curve.Parameters[0]);
    }
    return {};
}

std::string DescribeLut(const TLutElement& lut) {
    std::string text = Format("%d inputs, %d outputs", lut.Inputs, lut.Outputs);
    if (!lut.GridPoints.empty()) {
        text += ", grid ";
        const std::vector<int>& grid = lut.GridPoints;
        // A uniform grid prints one count, as in "grid 17", and a mixed one prints every count, as
        // in "17x9x9".
        const bool uniform = std::all_of(grid.begin(), grid.end(), [&](int points) { return points == grid[0]; });
        for (std::size_t i = 0; i < (uniform ? 1 : grid.size()); ++i) {
            if (i) text += 'x';
            text += std::to_string(grid[i]);
        }
    }
    text += "; ";
    bool first = true;
    // The stage names follow apply order, so a typical `mft2` reads "3 inputs, 3 outputs, grid 17;
    // input curves, CLUT, output curves".
    for (TLutStage stage : LutStageOrder(lut)) {
        text += first ? "" : ", ";
        text += LutStageName(stage, lut.Form);
        first = false;
    }
    return text;
}

}  // namespace

std::optional<TXYZ> DecodeXYZ(const TIccReader& element) {
    if (ElementType(element) != XYZType) return std::nullopt;
    // Only the first XYZ number, at byte 8, is read.
    return ReadXyzNumber(element, 8);
}

std::optional<TCurveElement> DecodeCurve(const TIccReader& element, std::size_t* length) {
    TCurveElement curve;
    std::size_t used = 0;
    const std::uint32_t type = ElementType(element);
    if (type == CurveType) {
        const std::optional<std::uint32_t> count = element.U32(8);
        if (!count) return std::nullopt;
        // A `curv` count of 0 means identity, 1 means a u8Fixed8 gamma at byte 12, and more means
        // a table of that many 16-bit entries.
        if (*count == 0) {
            curve.Kind = TCurveElement::TKind::Identity;
        } else if (*count == 1) {
            const std::optional<double> gamma = element.U8Fixed8(12);
            if (!gamma) return std::nullopt;
            curve.Kind = TCurveElement::TKind::Gamma;
            curve.Gamma = *gamma;
        } else {
            std::optional<std::vector<double>> table = ReadNormalised(element, 12, *count, 2);
            if (!table) return std::nullopt;
            curve = TableCurve(std::move(*table));
        }
        // The bytes used, 12 plus two per entry, let ReadCurveSet step to the next curve.
        used = 12 + 2 * static_cast<std::size_t>(*count);
    } else if (type == ParametricType) {
        const std::optional<std::uint16_t> function = element.U16(8);
        if (!function || *function > 4) return std::nullopt;
        curve.Kind = TCurveElement::TKind::Parametric;
        curve.FunctionType = *function;
        // The function type is checked to be at most 4 before it indexes the table.
        const int count = ParameterCounts[*function];
        for (int i = 0; i < count; ++i) {
            const std::optional<double> value = element.S15Fixed16(12 + 4 * i);
            if (!value) return std::nullopt;
            curve.Parameters[i] = *value;
        }
        // Twelve header bytes plus four per parameter: type 3 with 7 parameters uses 40.
        used = 12 + 4 * static_cast<std::size_t>(count);
    } else {
        return std::nullopt;
    }
    if (length) *length = used;
    return curve;
}

std::optional<TMatrix3> DecodeChromaticAdaptation(const TIccReader& element) {
    if (ElementType(element) != Fixed32ArrayType) return std::nullopt;
    TMatrix3 matrix{};
    // Nine s15Fixed16 values from byte 8, stored in the order they appear.
    for (std::size_t i = 0; i < 9; ++i) {
        const std::optional<double> value = element.S15Fixed16(8 + 4 * i);
        if (!value) return std::nullopt;
        matrix[i] = *value;
    }
    return matrix;
}

std::optional<TLutElement> DecodeLut(const TIccReader& element, TLutDetail detail) {
    // The four lookup signatures choose between the fixed and the variable layout and set the
    // direction.
    switch (ElementType(element)) {
        case Lut8Type:
            return DecodeFixedLut(element, false, detail);
        case Lut16Type:
            return DecodeFixedLut(element, true, detail);
        case AToBType:
            return DecodeVariableLut(element, true, detail);
        case BToAType:
            return DecodeVariableLut(element, false, detail);
        default:
            return std::nullopt;
    }
}

std::vector<TLutStage> LutStageOrder(const TLutElement& lut) {
    std::vector<TLutStage> order;
    const auto add = [&](bool present, TLutStage stage) {
        if (present) order.push_back(stage);
    };
    // Every part is listed only when present, so an element missing a part simply skips that
    // stage.
    switch (lut.Form) {
        case TLutElement::TForm::Lut8:
        case TLutElement::TForm::Lut16:
            // The matrix applies only to three inputs (identity elsewhere by
            // rule), and only where it does something.
            add(lut.Matrix && lut.Inputs == 3 && !IsIdentity(*lut.Matrix), TLutStage::Matrix);
            add(!lut.ACurves.empty(), TLutStage::ACurves);
            add(!lut.GridPoints.empty(), TLutStage::Clut);
            add(!lut.BCurves.empty(), TLutStage::BCurves);
            break;
        case TLutElement::TForm::AToB:
            // A to B runs A curves, CLUT, M curves, matrix, then B curves.
            add(!lut.ACurves.empty(), TLutStage::ACurves);
            add(!lut.GridPoints.empty(), TLutStage::Clut);
            add(!lut.MCurves.empty(), TLutStage::MCurves);
            add(lut.Matrix.has_value(), TLutStage::Matrix);
            add(!lut.BCurves.empty(), TLutStage::BCurves);
            break;
        case TLutElement::TForm::BToA:
            // B to A runs the same parts in reverse.
            add(!lut.BCurves.empty(), TLutStage::BCurves);
            add(lut.Matrix.has_value(), TLutStage::Matrix);
            add(!lut.MCurves.empty(), TLutStage::MCurves);
            add(!lut.GridPoints.empty(), TLutStage::Clut);
            add(!lut.ACurves.empty(), TLutStage::ACurves);
            break;
    }
    return order;
}

const char* LutStageName(TLutStage stage, TLutElement::TForm form) {
    // The `mft1` and `mft2` curves take the input and output names, and the other forms use A and
    // B.
    const bool fixed = form == TLutElement::TForm::Lut8 || form == TLutElement::TForm::Lut16;
    switch (stage) {
        case TLutStage::ACurves:
            return fixed ? "input curves" : "A curves";
        case TLutStage::Clut:
            return "CLUT";
        case TLutStage::MCurves:
            return "M curves";
        case TLutStage::Matrix:
            return "matrix";
        case TLutStage::BCurves:
            return fixed ? "output curves" : "B curves";
    }
    return "";
}

std::optional<TVideoCardGamma> DecodeVideoCardGamma(const TIccReader& element) {
    if (ElementType(element) != VideoCardGammaType) return std::nullopt;
    const std::optional<std::uint32_t> form = element.U32(8);
    if (!form) return std::nullopt;
    TVideoCardGamma gamma;
    if (*form == 0) {
        // The table form keeps 1 or 3 channels at byte 12, entries at byte 14 and entry size at
        // byte 16, with the data starting at byte 18.
        const auto channels = element.U16(12), entries = element.U16(14), size = element.U16(16);
        if (!channels || !entries || !size || (*channels != 1 && *channels != 3) || *entries < 2 ||
            (*size != 1 && *size != 2)) {
            return std::nullopt;
        }
        std::size_t position = 18;
        for (int channel = 0; channel < *channels; ++channel) {
            std::optional<std::vector<double>> table = ReadNormalised(element, position, *entries, *size);
            if (!table) return std::nullopt;
            gamma.Channels.push_back(TableCurve(std::move(*table)));
            position += static_cast<std::size_t>(*entries) * *size;
        }
        return gamma;
    }
    if (*form != 1) return std::nullopt;
    gamma.Formula = true;
    // The formula form holds three channels of 12 bytes each: exponent, minimum and maximum.
    for (int channel = 0; channel < 3; ++channel) {
        const auto exponent = element.S15Fixed16(12 + 12 * channel), low = element.S15Fixed16(16 + 12 * channel),
                   high = element.S15Fixed16(20 + 12 * channel);
        if (!exponent || !low || !high) return std::nullopt;
        std::vector<double> table(FormulaSamples);
        for (int i = 0; i < FormulaSamples; ++i) {
            const double x = static_cast<double>(i) / (FormulaSamples - 1);
            // Samples low + (high − low)·x^exponent, clamped to 0..1. With exponent 2.2, low 0 and
            // high 1, sample 128 has x ≈ 0.502 and gives about 0.220.
            table[i] = std::clamp(*low + (*high - *low) * std::pow(x, *exponent), 0.0, 1.0);
        }
        gamma.Channels.push_back(TableCurve(std::move(table)));
    }
    return gamma;
}

std::optional<std::string> SummariseNumericElement(const TIccReader& element) {
    switch (ElementType(element)) {
        case XYZType:
            if (const auto xyz = DecodeXYZ(element)) return Format("X %.4f Y %.4f Z %.4f", xyz->X, xyz->Y, xyz->Z);
            break;
        case CurveType:
        case ParametricType:
            if (const auto curve = DecodeCurve(element)) return DescribeCurve(*curve);
            break;
        case Fixed32ArrayType:
            if (const auto m = DecodeChromaticAdaptation(element)) {
                return Format("matrix %.4f %.4f %.4f / %.4f %.4f %.4f / %.4f %.4f %.4f", (*m)[0], (*m)[1], (*m)[2],
                              (*m)[3], (*m)[4], (*m)[5], (*m)[6], (*m)[7], (*m)[8]);
            }
            break;
        case Lut8Type:
        case Lut16Type:
        case AToBType:
        case BToAType:
            // Decodes structure only, so the CLUT values are never read for a summary.
            if (const auto lut = DecodeLut(element, TLutDetail::Structure)) return DescribeLut(*lut);
            break;
        case VideoCardGammaType:
            if (const auto gamma = DecodeVideoCardGamma(element)) {
                if (gamma->Formula) return std::string("formula, 3 channels");
                // The table form always decodes with 1 or 3 channels, so front() has a value.
                return Format("table, %zu channels of %zu entries", gamma->Channels.size(),
                              gamma->Channels.front().Table.size());
            }
            break;
    }
    return std::nullopt;
}
