#include "icc/GamutAnalysis.h"

#include "icc/GamutVolume.h"

namespace {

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
    std::optional<TGamutSurface> envelope = SampleHypercubeFaces(transform, (intervals + 1) / 2);
    if (envelope) {
        // The CMY cube with grey-component black misses dark colours that
        // other black levels reach; the hypercube's faces reach them all, at
        // half the steps (a few parts in a thousand of the volume).
        analysis.Envelope = std::move(*envelope);
    }
    const TRadialGamut radial(envelope ? analysis.Envelope : analysis.Surface);
    analysis.Volume = envelope ? radial.Volume() : GamutVolume(analysis.Surface);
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
