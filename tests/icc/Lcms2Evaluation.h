#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// lcms2's reading of a profile's forward transform, as the reference our
// evaluation is held to: the largest CIELAB difference (ΔE*ab) between our
// values and lcms2's over a device grid of `steps` per channel, relative
// colorimetric, no black point compensation, 16-bit device values. Absent
// when lcms2 does not open the profile or builds no transform from it.
struct TLcms2Comparison {
    double MaxDeltaE = 0;
    bool OursMissing = false;  // lcms2 evaluates the profile and we do not
};

std::optional<TLcms2Comparison> CompareWithLcms2(const std::vector<std::uint8_t>& profile, int steps);
