/*
 * Gathers the anatomy and colorimetry from one view of the bytes, plus the gamut analysis when a
 * forward transform can be read.
 */
#include "icc/ProfileDetails.h"

#include "icc/ProfileTransform.h"

TProfileDetails ReadProfileDetails(const TIccReader& profile) {
    TProfileDetails details;
    details.Anatomy = AnalyzeProfile(profile);
    details.Colorimetry = ReadColorimetry(profile);
    if (const auto transform = ReadForwardTransform(profile)) details.Gamut = AnalyseGamut(*transform);
    return details;
}
