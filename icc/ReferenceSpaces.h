#pragma once

#include <array>
#include <string>

#include "icc/ColorMath.h"
#include "icc/ForwardTransform.h"

// The RGB spaces a profile's gamut is compared with, each built from its
// published primaries, white and tone curve.
enum class TReferenceSpace { SRGB, AdobeRGB1998, DisplayP3 };

inline constexpr std::array<TReferenceSpace, 3> ReferenceSpaces{TReferenceSpace::SRGB, TReferenceSpace::AdobeRGB1998,
                                                                TReferenceSpace::DisplayP3};

struct TReferenceSpaceDefinition {
    const char* Name;
    TChromaticity Red, Green, Blue, White;
    TCurveElement Curve;
};

TReferenceSpaceDefinition ReferenceSpaceDefinition(TReferenceSpace space);
// RGB over 0..1 to CIELAB (D50), the white adapted to D50 with Bradford as
// an ICC display profile of the space does.
TForwardTransform ReferenceSpaceTransform(TReferenceSpace space);
