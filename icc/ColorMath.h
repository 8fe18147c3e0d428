#pragma once

#include <array>
#include <optional>

// Colorimetric quantities and the small linear algebra the profile analysis
// needs: CIE XYZ, CIELAB, chromaticities, 3x3 matrices and chromatic
// adaptation.

struct TXYZ {
    double X = 0, Y = 0, Z = 0;
};

struct TLab {
    double L = 0, a = 0, b = 0;
};

// CIE 1931 xy.
struct TChromaticity {
    double x = 0, y = 0;
};

// CIE 1976 u'v'.
struct TUvChromaticity {
    double u = 0, v = 0;
};

// Row-major: element (row, column) at [row * 3 + column].
using TMatrix3 = std::array<double, 9>;

// The profile connection space's illuminant, with the rounding colour
// management modules use for CIELAB.
inline constexpr TXYZ D50White{0.9642, 1.0, 0.8249};

TLab XYZToLab(const TXYZ& xyz, const TXYZ& white = D50White);
TXYZ LabToXYZ(const TLab& lab, const TXYZ& white = D50White);
double DeltaE76(const TLab& first, const TLab& second);

// Absent for black (X + Y + Z = 0).
std::optional<TChromaticity> Chromaticity(const TXYZ& xyz);
TUvChromaticity UvFromChromaticity(const TChromaticity& xy);
TXYZ XYZFromChromaticity(const TChromaticity& xy, double luminance = 1.0);

// Correlated colour temperature in kelvin by McCamy's cubic, which stays
// within a few kelvin of the exact value between 2000 K and 12500 K; absent
// for chromaticities far from the Planckian locus where the formula has no
// meaning.
std::optional<double> CorrelatedColorTemperature(const TChromaticity& xy);

TMatrix3 Multiply(const TMatrix3& left, const TMatrix3& right);
TXYZ Apply(const TMatrix3& matrix, const TXYZ& xyz);
// Absent for a singular matrix.
std::optional<TMatrix3> Inverse(const TMatrix3& matrix);
// The linear Bradford transform that maps colours seen under `source` to
// their corresponding colours under `destination`.
TMatrix3 BradfordAdaptation(const TXYZ& source, const TXYZ& destination);
// The matrix from linear RGB to XYZ whose columns are the primaries scaled
// so that RGB 1,1,1 gives `white` (Y of white = 1); absent when the
// primaries are degenerate.
std::optional<TMatrix3> RGBToXYZMatrix(const TChromaticity& red, const TChromaticity& green, const TChromaticity& blue,
                                       const TChromaticity& white);
