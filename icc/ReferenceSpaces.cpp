/*
 * Describes three RGB spaces by their primaries, D65 white and tone curve. ReferenceSpaceTransform
 * turns each into a pipeline: the same curve on all three channels, then one matrix to D50 XYZ.
 */
#include "icc/ReferenceSpaces.h"

namespace {

constexpr TChromaticity D65{0.3127, 0.3290};

TCurveElement SRGBCurve() {
    TCurveElement curve;
    curve.Kind = TCurveElement::TKind::Parametric;
    // Parametric type 3 gives (a·x + b)^g for x at or above d and c·x below it. Here x = 0.5 gives
    // (0.4739 + 0.0521)^2.4 ≈ 0.214.
    curve.FunctionType = 3;
    curve.Parameters = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045, 0, 0};
    return curve;
}

TCurveElement GammaCurve(double gamma) {
    TCurveElement curve;
    curve.Kind = TCurveElement::TKind::Gamma;
    curve.Gamma = gamma;
    return curve;
}

}  // namespace

TReferenceSpaceDefinition ReferenceSpaceDefinition(TReferenceSpace space) {
    switch (space) {
        case TReferenceSpace::AdobeRGB1998:
            // 563/256 ≈ 2.1992 as a plain gamma.
            return {"Adobe RGB (1998)", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, D65, GammaCurve(563.0 / 256.0)};
        case TReferenceSpace::DisplayP3:
            return {"Display P3", {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, D65, SRGBCurve()};
        case TReferenceSpace::SRGB:
            break;
    }
    // Any value not handled above, as well as SRGB itself, gets the sRGB definition.
    return {"sRGB", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, D65, SRGBCurve()};
}

TForwardTransform ReferenceSpaceTransform(TReferenceSpace space) {
    const TReferenceSpaceDefinition definition = ReferenceSpaceDefinition(space);
    // The published primaries are never degenerate.
    const TMatrix3 toXYZ = *RGBToXYZMatrix(definition.Red, definition.Green, definition.Blue, definition.White);
    // The Bradford matrix is multiplied on the left, so it adapts the XYZ that the primaries
    // matrix produces, taking it from D65 to D50.
    const TMatrix3 adapted = Multiply(BradfordAdaptation(XYZFromChromaticity(definition.White), D50White), toXYZ);
    const TToneCurve curve(definition.Curve);
    std::vector<TPipelineStage> stages;
    stages.emplace_back(TCurvesStage{{curve, curve, curve}});
    stages.emplace_back(TMatrixStage{3, 3, {adapted.begin(), adapted.end()}, {0, 0, 0}});
    return *TForwardTransform::Create(3, std::move(stages), TPcsEncoding::XYZ);
}
