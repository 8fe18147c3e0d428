#pragma once

#include <optional>

#include "icc/Colorimetry.h"
#include "icc/GamutAnalysis.h"
#include "icc/IccReader.h"
#include "icc/ProfileAnatomy.h"

// All that chromadex-info --details and the profile window show of a
// profile: its anatomy, its colorimetry and its gamut (absent when the
// profile has no forward transform or no gamut surface).
struct TProfileDetails {
    TProfileAnatomy Anatomy;
    TColorimetry Colorimetry;
    std::optional<TGamutAnalysis> Gamut;
};

TProfileDetails ReadProfileDetails(const TIccReader& profile);
