// Feeds arbitrary bytes to the whole analysis of a profile (header, profile
// ID, tag table and values, checks) and to the JSON that --details writes of
// it; the sanitizers report any read outside the data and any undefined
// behaviour, and the run's limits any input that takes too long or too much.

#include <cstddef>
#include <cstdint>

#include "app/info/ProfileDetailsJson.h"
#include "icc/ProfileAnatomy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(data, size));
    TJsonObject line;
    AddProfileDetails(line, anatomy);
    return 0;
}
