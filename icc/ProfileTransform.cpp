/*
 * Builds a profile's forward pipeline from device values to the profile connection space. It reads
 * the data and connection colour spaces from the header. It then takes the first `A2B1` or `A2B0`
 * tag listed in the directory, and otherwise the gray tone curve or the RGB matrix and tone
 * curves. A lookup element becomes stages through LutPipeline; a legacy 16-bit Lab table on a Lab
 * device gets a scaling stage in front. The connection space and the element's form choose the PCS
 * encoding that TForwardTransform::Create is given. Every path returns nothing rather than a
 * partial pipeline.
 */
#include "icc/ProfileTransform.h"

#include <algorithm>
#include <utility>

#include "icc/IccNames.h"
#include "icc/TagDirectory.h"

namespace {

constexpr std::uint32_t LabSpace = IccSignature("Lab ");
constexpr std::uint32_t XYZSpace = IccSignature("XYZ ");
constexpr std::uint32_t GraySpace = IccSignature("GRAY");

// The legacy 16-bit Lab of `mft2` tables puts 100 at 0xFF00: a Lab device
// value in the version 4 encoding is scaled down before such a table.
constexpr double LabV4ToV2 = 65280.0 / 65535.0;

// Copies the decoded curves into one curves stage, keeping their order, so curve i applies to
// channel i.
TCurvesStage CurvesStage(const std::vector<TCurveElement>& curves) {
    TCurvesStage stage;
    for (const TCurveElement& curve : curves) stage.Curves.emplace_back(curve);
    return stage;
}

// A three-channel matrix with `factor` on the diagonal and no offsets, so each channel is scaled
// by the same factor. With LabV4ToV2, an input of 1.0 becomes 65280/65535, about 0.99611.
TMatrixStage DiagonalStage(double factor) { return {3, 3, {factor, 0, 0, 0, factor, 0, 0, 0, factor}, {0, 0, 0}}; }

std::optional<TForwardTransform> LutTransform(const TIccReader& element, std::uint32_t dataSpace,
                                              std::uint32_t connectionSpace) {
    std::optional<TLutElement> lut = DecodeLut(element);
    // A `mBA ` element runs from PCS to device, so it cannot serve as a forward transform. Only
    // the `mft2` form counts as the legacy Lab encoding.
    if (!lut || lut->Form == TLutElement::TForm::BToA) return std::nullopt;
    const bool legacyLab = lut->Form == TLutElement::TForm::Lut16;
    const int inputs = lut->Inputs;
    std::vector<TPipelineStage> stages;
    // The scaling goes first, ahead of the table's own stages, so the table sees device Lab in its
    // own encoding. It applies only to a three-input table on a Lab device.
    if (legacyLab && dataSpace == LabSpace && inputs == 3) stages.emplace_back(DiagonalStage(LabV4ToV2));
    std::optional<std::vector<TPipelineStage>> pipeline = LutPipeline(std::move(*lut));
    if (!pipeline) return std::nullopt;
    for (TPipelineStage& stage : *pipeline) stages.push_back(std::move(stage));
    TPcsEncoding encoding = TPcsEncoding::XYZNormalized;
    // An XYZ connection always takes the normalised XYZ encoding. A Lab connection takes LabV2 for
    // `mft2` and LabV4 for the other forms.
    if (connectionSpace == LabSpace) encoding = legacyLab ? TPcsEncoding::LabV2 : TPcsEncoding::LabV4;
    return TForwardTransform::Create(inputs, std::move(stages), encoding);
}

// Nothing when the tag is missing, lies outside the profile, or is neither a `curv` nor a `para`
// element.
std::optional<TToneCurve> ToneCurveTag(const TIccReader& profile, const char (&signature)[5]) {
    const std::optional<TIccReader> element = TagElement(profile, IccSignature(signature));
    if (!element) return std::nullopt;
    const std::optional<TCurveElement> curve = DecodeCurve(*element);
    if (!curve) return std::nullopt;
    return TToneCurve(*curve);
}

// Nothing when the tag is missing or is not an `XYZ ` element; only the element's first XYZ number
// is read.
std::optional<TXYZ> XYZTag(const TIccReader& profile, const char (&signature)[5]) {
    const std::optional<TIccReader> element = TagElement(profile, IccSignature(signature));
    return element ? DecodeXYZ(*element) : std::nullopt;
}

std::optional<TForwardTransform> GrayTransform(const TIccReader& profile, std::uint32_t connectionSpace) {
    std::optional<TToneCurve> curve = ToneCurveTag(profile, "kTRC");
    if (!curve) return std::nullopt;
    std::vector<TPipelineStage> stages;
    stages.emplace_back(TCurvesStage{{std::move(*curve)}});
    // The 1-to-3 matrix passes the curved gray value through as the first output. Its offsets put
    // a* and b* at 128/255, which equals 0x8080/65535, the zero point of a* and b* in the 16-bit
    // version 4 Lab encoding.
    if (connectionSpace == LabSpace) {
        // The curve gives L*; a* and b* stay neutral.
        stages.emplace_back(TMatrixStage{1, 3, {1, 0, 0}, {0, 128.0 / 255.0, 128.0 / 255.0}});
        return TForwardTransform::Create(1, std::move(stages), TPcsEncoding::LabV4);
    }
    // Gray is scaled by the D50 white, so device 1 maps to the white's XYZ and device 0 to black.
    stages.emplace_back(TMatrixStage{1, 3, {D50White.X, D50White.Y, D50White.Z}, {0, 0, 0}});
    return TForwardTransform::Create(1, std::move(stages), TPcsEncoding::XYZ);
}

// All six tags are needed; if any one fails to decode there is no transform and no partial
// pipeline.
std::optional<TForwardTransform> MatrixShaperTransform(const TIccReader& profile) {
    const auto red = XYZTag(profile, "rXYZ"), green = XYZTag(profile, "gXYZ"), blue = XYZTag(profile, "bXYZ");
    auto redCurve = ToneCurveTag(profile, "rTRC"), greenCurve = ToneCurveTag(profile, "gTRC"),
         blueCurve = ToneCurveTag(profile, "bTRC");
    if (!red || !green || !blue || !redCurve || !greenCurve || !blueCurve) return std::nullopt;
    std::vector<TPipelineStage> stages;
    stages.emplace_back(TCurvesStage{{std::move(*redCurve), std::move(*greenCurve), std::move(*blueCurve)}});
    // The nine values run output by output, with each colorant's XYZ forming a column. After the
    // curves, device (1, 0, 0) therefore gives exactly the red tag's XYZ.
    stages.emplace_back(TMatrixStage{
        3, 3, {red->X, green->X, blue->X, red->Y, green->Y, blue->Y, red->Z, green->Z, blue->Z}, {0, 0, 0}});
    return TForwardTransform::Create(3, std::move(stages), TPcsEncoding::XYZ);
}

}  // namespace

// Builds one stage for each entry of LutStageOrder, in that order. Taking the element by value
// lets the CLUT values be moved into the lookup stage.
std::optional<std::vector<TPipelineStage>> LutPipeline(TLutElement lut) {
    std::vector<TPipelineStage> stages;
    for (TLutStage stage : LutStageOrder(lut)) {
        switch (stage) {
            case TLutStage::ACurves:
                stages.emplace_back(CurvesStage(lut.ACurves));
                break;
            case TLutStage::MCurves:
                stages.emplace_back(CurvesStage(lut.MCurves));
                break;
            case TLutStage::BCurves:
                stages.emplace_back(CurvesStage(lut.BCurves));
                break;
            case TLutStage::Clut:
                // A CLUT decoded with TLutDetail::Structure has a grid but no values, so no
                // pipeline can be made from it.
                if (!lut.Clut) return std::nullopt;
                stages.emplace_back(TLookupStage{std::move(*lut.Clut)});
                break;
            case TLutStage::Matrix: {
                // LutStageOrder lists the matrix only when it is present, so the dereference has a
                // value. The first nine values are the 3×3 part and the last three the offsets;
                // for `mft1` and `mft2` the offsets stay 0.
                const std::array<double, 12>& m = *lut.Matrix;
                stages.emplace_back(TMatrixStage{3, 3, {m.begin(), m.begin() + 9}, {m[9], m[10], m[11]}});
                break;
            }
        }
    }
    return stages;
}

std::optional<TForwardTransform> ReadForwardTransform(const TIccReader& profile) {
    // Header bytes 16 and 20 hold the data colour space and the connection space signatures.
    const std::optional<std::uint32_t> dataSpace = profile.U32(16);
    const std::optional<std::uint32_t> connectionSpace = profile.U32(20);
    if (!dataSpace || !connectionSpace) return std::nullopt;
    if (*connectionSpace != LabSpace && *connectionSpace != XYZSpace) return std::nullopt;
    const int channels = ColorSpaceChannels(*dataSpace);
    // A zero channel count means the data colour space is not one that ColorSpaceChannels knows.
    if (channels == 0) return std::nullopt;

    // A table that is present but unreadable is not replaced by another one,
    // as colour management modules do not replace it either.
    const std::vector<TTagEntry> tags = ReadTagDirectory(profile);
    for (const std::uint32_t signature : {IccSignature("A2B1"), IccSignature("A2B0")}) {
        // Presence is checked in the directory first, so only a tag that is absent moves on to the
        // next choice. A listed tag whose element lies outside the profile ends the search with
        // nothing.
        if (std::none_of(tags.begin(), tags.end(), [&](const TTagEntry& tag) { return tag.Signature == signature; })) {
            continue;
        }
        const std::optional<TIccReader> element = TagElement(profile, signature);
        if (!element) return std::nullopt;
        std::optional<TForwardTransform> transform = LutTransform(*element, *dataSpace, *connectionSpace);
        // A table whose input count differs from the data space's channel count does not fit the
        // profile. A failed decode is returned as nothing, without falling back to other tags.
        if (transform && transform->Inputs() != channels) return std::nullopt;
        return transform;
    }
    // Gray is handled before the channel check. Any other space falls back only with three
    // channels, so for example a CMYK profile without `A2B` tags yields nothing.
    if (*dataSpace == GraySpace) return GrayTransform(profile, *connectionSpace);
    if (channels != 3) return std::nullopt;
    return MatrixShaperTransform(profile);
}
