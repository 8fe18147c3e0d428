#include "icc/GamutAnalysis.h"

#include "icc/GamutVolume.h"

namespace {

constexpr double CoveredBlackLevels[] = {0.0, 0.25, 0.5, 0.75, 1.0};

struct TReferenceGamut {
    TRadialGamut Radial;
    TChromaticityOutline Outline;
};

// The references never change: built once, at the first analysis.
TReferenceGamut BuildReferenceGamut(TReferenceSpace space) {
    const TGamutSurface surface = *SampleGamutSurface(ReferenceSpaceTransform(space), GamutIntervals);
    return {TRadialGamut(surface), ChromaticityOutline(surface)};
}

const TReferenceGamut& ReferenceGamut(std::size_t index) {
    static const std::array<TReferenceGamut, ReferenceSpaces.size()> gamuts{BuildReferenceGamut(ReferenceSpaces[0]),
                                                                            BuildReferenceGamut(ReferenceSpaces[1]),
                                                                            BuildReferenceGamut(ReferenceSpaces[2])};
    return gamuts[index];
}

}  // namespace

std::optional<TGamutAnalysis> AnalyseGamut(const TForwardTransform& transform, int intervals) {
    std::optional<TGamutSurface> surface = SampleGamutSurface(transform, intervals);
    if (!surface) return std::nullopt;
    TGamutAnalysis analysis;
    analysis.Surface = std::move(*surface);
    analysis.Outline = ChromaticityOutline(analysis.Surface);
    TRadialGamut radial(analysis.Surface);
    if (transform.Inputs() == 4) {
        // A four-colour gamut is the union of its CMY cubes over all black
        // levels, which no single cube bounds: its volume is that of the
        // union of a few levels, taken direction by direction.
        for (double black : CoveredBlackLevels) radial.Include(*SampleBlackLevelSurface(transform, intervals, black));
        analysis.Volume = radial.Volume();
    } else {
        analysis.Volume = GamutVolume(analysis.Surface);
    }
    for (std::size_t i = 0; i < ReferenceSpaces.size(); ++i) {
        const TReferenceGamut& reference = ReferenceGamut(i);
        TGamutCoverage& coverage = analysis.Coverage[i];
        coverage.Space = ReferenceSpaces[i];
        coverage.Volume = reference.Radial.ShareInside(radial);
        coverage.AreaXy = AreaShareInside(reference.Outline.Xy, analysis.Outline.Xy);
        coverage.AreaUv = AreaShareInside(reference.Outline.Uv, analysis.Outline.Uv);
    }
    return analysis;
}
