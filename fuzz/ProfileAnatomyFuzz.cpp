// Feeds arbitrary bytes to the whole analysis of a profile (header, profile
// ID, tag table and values, checks, colorimetry, forward transform and gamut)
// and to the JSON that --details writes of it; the sanitizers report any read outside the data and any undefined
// behaviour, and the run's limits any input that takes too long or too much.

#include <cstddef>
#include <cstdint>

#include "app/info/ProfileDetailsJson.h"
#include "icc/BuiltinProfiles.h"
#include "icc/ProfileDetails.h"

// The reference gamuts that coverage compares with are built once, on first
// use; building them here keeps that one-off cost out of the first timed input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto srgb = BuiltinSRGBProfile();
    ReadProfileDetails(TIccReader(srgb.data(), srgb.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TJsonObject line;
    AddProfileDetails(line, ReadProfileDetails(TIccReader(data, size)));
    return 0;
}
