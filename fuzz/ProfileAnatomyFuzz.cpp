// Feeds arbitrary bytes to the whole analysis of a profile (header, profile
// ID, tag table and values, checks, colorimetry, forward transform and gamut)
// and to the JSON that --details writes of it; the sanitizers report any read outside the data and any undefined
// behaviour, and the run's limits any input that takes too long or too much.

#include <cstddef>
#include <cstdint>

#include "app/info/ProfileDetailsJson.h"
#include "icc/ProfileDetails.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TJsonObject line;
    AddProfileDetails(line, ReadProfileDetails(TIccReader(data, size)));
    return 0;
}
