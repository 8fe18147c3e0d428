/*
 * Reads a profile's colorimetric facts: the media white with its chromaticity and colour
 * temperature, the primaries under the device's own white, the tone curves and the `vcgt`
 * calibration curves. ReadColorimetry calls each helper in turn. Each helper looks its tags up
 * through TagElement, decodes them, and leaves its part absent or empty when a tag is missing or
 * fails to decode. The `wtpt` value is read once and used twice: for the white point, and as the
 * fallback for un-adapting the primaries.
 */
#include "icc/Colorimetry.h"

#include "icc/TagDirectory.h"
#include "icc/TagElements.h"
#include "icc/ToneCurve.h"

namespace {

// Absent both when the tag is missing and when its element does not decode as XYZ.
std::optional<TXYZ> XYZTag(const TIccReader& profile, const char (&signature)[5]) {
    const std::optional<TIccReader> element = TagElement(profile, IccSignature(signature));
    return element ? DecodeXYZ(*element) : std::nullopt;
}

// Absent for a black media white, where Chromaticity has no value. The temperature can still be
// absent for a white far from the Planckian locus.
std::optional<TWhitePoint> WhitePoint(const TXYZ& xyz) {
    const std::optional<TChromaticity> xy = Chromaticity(xyz);
    if (!xy) return std::nullopt;
    return TWhitePoint{xyz, *xy, CorrelatedColorTemperature(*xy)};
}

// The matrix that undoes the profile's adaptation to D50: the inverse of its
// `chad` tag when it has one, else Bradford from D50 to the media white.
TMatrix3 Unadaptation(const TIccReader& profile, const std::optional<TXYZ>& mediaWhite) {
    // A `chad` that fails to decode or is singular falls through to the Bradford fallback below.
    if (const std::optional<TIccReader> element = TagElement(profile, IccSignature("chad"))) {
        if (const std::optional<TMatrix3> chad = DecodeChromaticAdaptation(*element)) {
            if (const std::optional<TMatrix3> inverse = Inverse(*chad)) return *inverse;
        }
    }
    // A white without a positive Y is not used. With neither source, the identity leaves the
    // primaries as the tags store them, adapted to D50.
    if (mediaWhite && mediaWhite->Y > 0) return BradfordAdaptation(D50White, *mediaWhite);
    return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

// The colorant tags hold D50-adapted XYZ. Un-adapting them, and D50 itself, gives the primaries
// and the white as the device shows them. With a D50 media white and no `chad`, Bradford from D50
// to D50 is the identity up to rounding, so the tags' own xy come back.
std::optional<TPrimaries> Primaries(const TIccReader& profile, const std::optional<TXYZ>& mediaWhite) {
    const auto red = XYZTag(profile, "rXYZ"), green = XYZTag(profile, "gXYZ"), blue = XYZTag(profile, "bXYZ");
    if (!red || !green || !blue) return std::nullopt;
    const TMatrix3 unadapt = Unadaptation(profile, mediaWhite);
    const auto r = Chromaticity(Apply(unadapt, *red)), g = Chromaticity(Apply(unadapt, *green)),
               b = Chromaticity(Apply(unadapt, *blue)), w = Chromaticity(Apply(unadapt, D50White));
    // Any colour that maps to zero XYZ makes the whole result absent rather than partial.
    if (!r || !g || !b || !w) return std::nullopt;
    return TPrimaries{*r, *g, *b, *w};
}

TToneCurvePlot Plot(const char* channel, const TToneCurve& curve) {
    return {channel, curve.Sample(ToneCurveSamples), curve.EffectiveGamma()};
}

// Tags are tried in the order red, green, blue, gray. Missing or undecodable ones are skipped, so
// the result holds zero to four plots in that order.
std::vector<TToneCurvePlot> ToneCurves(const TIccReader& profile) {
    static constexpr struct {
        const char* Tag;
        const char* Channel;
    } Tags[] = {{"rTRC", "red"}, {"gTRC", "green"}, {"bTRC", "blue"}, {"kTRC", "gray"}};
    std::vector<TToneCurvePlot> plots;
    for (const auto& tag : Tags) {
        const std::optional<TIccReader> element =
            TagElement(profile, IccSignature({tag.Tag[0], tag.Tag[1], tag.Tag[2], tag.Tag[3], '\0'}));
        if (!element) continue;
        if (const std::optional<TCurveElement> curve = DecodeCurve(*element)) {
            plots.push_back(Plot(tag.Channel, TToneCurve(*curve)));
        }
    }
    return plots;
}

// A single-channel calibration is labelled gray. Otherwise each channel takes its name from
// Channels by index.
std::vector<TToneCurvePlot> VideoCardCurves(const TIccReader& profile) {
    std::vector<TToneCurvePlot> plots;
    const std::optional<TIccReader> element = TagElement(profile, IccSignature("vcgt"));
    if (!element) return plots;
    const std::optional<TVideoCardGamma> gamma = DecodeVideoCardGamma(*element);
    if (!gamma) return plots;
    static constexpr const char* Channels[] = {"red", "green", "blue"};
    for (std::size_t i = 0; i < gamma->Channels.size(); ++i) {
        plots.push_back(Plot(gamma->Channels.size() == 1 ? "gray" : Channels[i], TToneCurve(gamma->Channels[i])));
    }
    return plots;
}

}  // namespace

TColorimetry ReadColorimetry(const TIccReader& profile) {
    TColorimetry colorimetry;
    // Primaries gets the raw tag, so it still has it when WhitePoint is absent.
    const std::optional<TXYZ> mediaWhite = XYZTag(profile, "wtpt");
    if (mediaWhite) colorimetry.MediaWhite = WhitePoint(*mediaWhite);
    colorimetry.Primaries = Primaries(profile, mediaWhite);
    colorimetry.ToneCurves = ToneCurves(profile);
    colorimetry.VideoCardCurves = VideoCardCurves(profile);
    return colorimetry;
}
