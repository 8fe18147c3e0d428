#pragma once

#include <vector>

#include "icc/ColorMath.h"
#include "icc/GamutSurface.h"

// A gamut's outline on a chromaticity diagram: the convex hull of its
// colours' chromaticities, counter-clockwise.
struct TPlanePoint {
    double x = 0, y = 0;
};
using TPlanePolygon = std::vector<TPlanePoint>;

struct TChromaticityOutline {
    TPlanePolygon Xy;  // CIE 1931 x, y
    TPlanePolygon Uv;  // CIE 1976 u', v'
};

// Colours darker than this luminance (Y of the white = 1) are left out: the
// chromaticity of near-black is noise.
inline constexpr double MinOutlineLuminance = 1e-3;

TChromaticityOutline ChromaticityOutline(const TGamutSurface& surface);
// The outline of an RGB space: its three primaries.
TChromaticityOutline PrimariesOutline(const TChromaticity& red, const TChromaticity& green, const TChromaticity& blue);

TPlanePolygon ConvexHull(std::vector<TPlanePoint> points);
double PolygonArea(const TPlanePolygon& polygon);
// The share 0..1 of `reference`'s area that lies inside `outline`; both are
// convex and counter-clockwise.
double AreaShareInside(const TPlanePolygon& reference, const TPlanePolygon& outline);
