/*
 * Opens a profile in lcms2 and builds a transform from the profile's colour space, at 16 bits per
 * channel, to double-precision v4 Lab. The transform is relative colorimetric, with optimisation
 * and caching turned off. It then walks every point of a grid with `steps` values per channel and
 * evaluates the same device values through our forward transform. It keeps the largest ΔE76
 * between the two results.
 */
#include "icc/Lcms2Evaluation.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

#include "icc/IccReader.h"
#include "icc/ProfileTransform.h"

namespace {

// Releases whatever was created, in reverse order, so each early return below leaves nothing open.
struct TLcms2Transform {
    cmsHPROFILE Profile = nullptr;
    cmsHPROFILE Lab = nullptr;
    cmsHTRANSFORM Transform = nullptr;
    ~TLcms2Transform() {
        if (Transform) cmsDeleteTransform(Transform);
        if (Lab) cmsCloseProfile(Lab);
        if (Profile) cmsCloseProfile(Profile);
    }
};

}  // namespace

std::optional<TLcms2Comparison> CompareWithLcms2(const std::vector<std::uint8_t>& profile, int steps) {
    TLcms2Transform lcms;
    lcms.Profile = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    if (!lcms.Profile) return std::nullopt;
    lcms.Lab = cmsCreateLab4Profile(nullptr);
    // Two bytes per channel makes lcms2 expect 16-bit words; the channel count in this format also
    // sets the size of the grid.
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(lcms.Profile, 2, FALSE);
    lcms.Transform = cmsCreateTransform(lcms.Profile, format, lcms.Lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                        cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    if (!lcms.Transform) return std::nullopt;

    TLcms2Comparison comparison;
    const std::optional<TForwardTransform> ours = ReadForwardTransform(TIccReader(profile.data(), profile.size()));
    const int channels = static_cast<int>(T_CHANNELS(format));
    // A transform that fails to build, or that takes a different number of channels, is reported
    // as missing rather than compared.
    if (!ours || ours->Inputs() != channels) {
        comparison.OursMissing = true;
        return comparison;
    }
    std::vector<int> index(channels, 0);
    while (true) {
        cmsUInt16Number words[cmsMAXCHANNELS];
        double device[cmsMAXCHANNELS];
        for (int c = 0; c < channels; ++c) {
            // With steps 3, index 0, 1, 2 map to 0, 32768 (lround of 32767.5) and 65535. The
            // device value is taken from the rounded word, so both transforms see the same input.
            words[c] = static_cast<cmsUInt16Number>(std::lround(65535.0 * index[c] / (steps - 1)));
            device[c] = words[c] / 65535.0;
        }
        cmsCIELab reference;
        cmsDoTransform(lcms.Transform, words, &reference, 1);
        const TLab lab = ours->Evaluate(device);
        comparison.MaxDeltaE = std::max(comparison.MaxDeltaE, DeltaE76(lab, {reference.L, reference.a, reference.b}));
        // Odometer step: the last channel advances, and each wrap to zero carries into the channel
        // before it. When channel 0 wraps, c drops below zero after steps^channels points.
        int c = channels - 1;
        while (c >= 0 && ++index[c] == steps) index[c--] = 0;
        if (c < 0) break;
    }
    return comparison;
}
