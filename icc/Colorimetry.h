#pragma once

#include <optional>
#include <string>
#include <vector>

#include "icc/ColorMath.h"
#include "icc/IccReader.h"

struct TWhitePoint {
    TXYZ XYZ;
    TChromaticity Xy;
    std::optional<double> Temperature;  // correlated colour temperature, kelvin
};

// The primaries and white of a matrix/TRC profile as users know them: under
// the device's own white rather than adapted to D50.
struct TPrimaries {
    TChromaticity Red, Green, Blue, White;
};

// A tone curve sampled for plotting at equal steps from 0 to 1.
struct TToneCurvePlot {
    std::string Channel;  // "red", "green", "blue" or "gray"
    std::vector<double> Samples;
    std::optional<double> EffectiveGamma;
};

struct TColorimetry {
    std::optional<TWhitePoint> MediaWhite;
    std::optional<TPrimaries> Primaries;
    std::vector<TToneCurvePlot> ToneCurves;
    std::vector<TToneCurvePlot> VideoCardCurves;  // the `vcgt` calibration
};

inline constexpr int ToneCurveSamples = 256;

// What the profile's bytes give; each part is absent or empty when its tags
// are missing or do not decode.
TColorimetry ReadColorimetry(const TIccReader& profile);
