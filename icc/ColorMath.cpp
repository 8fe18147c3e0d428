/*
 * Colour arithmetic on XYZ, Lab and chromaticities, with 3×3 matrices stored row by row in nine
 * doubles. Divisions are guarded; near-zero denominators give an empty or zeroed result instead.
 * Multiply, Apply and Inverse combine into the Bradford white adaptation and into an RGB-to-XYZ
 * matrix built from three primaries and a white.
 */
#include "icc/ColorMath.h"

#include <cmath>

namespace {

// CIELAB's cube root with its linear part near black.
double LabF(double t) {
    // Limit is (24/116)³. At that point the line gives 8/116 + 16/116 = 24/116, equal to the cube
    // root, so the two pieces meet.
    constexpr double Limit = (24.0 / 116.0) * (24.0 / 116.0) * (24.0 / 116.0);
    if (t <= Limit) return (841.0 / 108.0) * t + 16.0 / 116.0;
    return std::cbrt(t);
}

double LabFInverse(double t) {
    constexpr double Limit = 24.0 / 116.0;
    // Undoes LabF: fy at or below 24/116 came from the linear piece.
    if (t <= Limit) return (108.0 / 841.0) * (t - 16.0 / 116.0);
    return t * t * t;
}

}  // namespace

TLab XYZToLab(const TXYZ& xyz, const TXYZ& white) {
    const double fx = LabF(xyz.X / white.X);
    const double fy = LabF(xyz.Y / white.Y);
    const double fz = LabF(xyz.Z / white.Z);
    // XYZ equal to the white gives f = 1 on all three, so L = 100 and a = b = 0.
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

TXYZ LabToXYZ(const TLab& lab, const TXYZ& white) {
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    return {white.X * LabFInverse(fx), white.Y * LabFInverse(fy), white.Z * LabFInverse(fz)};
}

double DeltaE76(const TLab& first, const TLab& second) {
    // Euclidean distance in Lab, using the three-argument std::hypot.
    return std::hypot(first.L - second.L, first.a - second.a, first.b - second.b);
}

std::optional<TChromaticity> Chromaticity(const TXYZ& xyz) {
    const double sum = xyz.X + xyz.Y + xyz.Z;
    // Written as a negated comparison so that a NaN sum also returns nothing.
    if (!(std::fabs(sum) > 1e-12)) return std::nullopt;
    return TChromaticity{xyz.X / sum, xyz.Y / sum};
}

TUvChromaticity UvFromChromaticity(const TChromaticity& xy) {
    // u' = 4x / (−2x + 12y + 3) and v' = 9y / (the same denominator). A near-zero denominator
    // gives a value-initialised result.
    const double denominator = -2.0 * xy.x + 12.0 * xy.y + 3.0;
    if (std::fabs(denominator) < 1e-12) return {};
    return {4.0 * xy.x / denominator, 9.0 * xy.y / denominator};
}

TXYZ XYZFromChromaticity(const TChromaticity& xy, double luminance) {
    if (std::fabs(xy.y) < 1e-12) return {};
    // Scales the chromaticity so that Y equals luminance; y near zero gives a zeroed result.
    return {xy.x * luminance / xy.y, luminance, (1.0 - xy.x - xy.y) * luminance / xy.y};
}

std::optional<double> CorrelatedColorTemperature(const TChromaticity& xy) {
    const double denominator = 0.1858 - xy.y;
    if (std::fabs(denominator) < 1e-9) return std::nullopt;
    // For x = 0.3127, y = 0.3290, n ≈ 0.1348 and the cubic gives about 6505 K. Results outside
    // 1000–25000 K, NaN included, give nothing.
    const double n = (xy.x - 0.3320) / denominator;
    const double kelvin = ((449.0 * n + 3525.0) * n + 6823.3) * n + 5520.33;
    if (!(kelvin >= 1000.0 && kelvin <= 25000.0)) return std::nullopt;
    return kelvin;
}

TMatrix3 Multiply(const TMatrix3& left, const TMatrix3& right) {
    TMatrix3 product{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            // Row-major: element (row, column) sits at row × 3 + column.
            for (int k = 0; k < 3; ++k) sum += left[row * 3 + k] * right[k * 3 + column];
            product[row * 3 + column] = sum;
        }
    }
    return product;
}

TXYZ Apply(const TMatrix3& m, const TXYZ& v) {
    return {m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
            m[6] * v.X + m[7] * v.Y + m[8] * v.Z};
}

std::optional<TMatrix3> Inverse(const TMatrix3& m) {
    // c0, c1, c2 are the cofactors of the first row. The determinant is expanded along that row,
    // and the inverse is the adjugate divided by it.
    const double c0 = m[4] * m[8] - m[5] * m[7];
    const double c1 = m[5] * m[6] - m[3] * m[8];
    const double c2 = m[3] * m[7] - m[4] * m[6];
    const double determinant = m[0] * c0 + m[1] * c1 + m[2] * c2;
    // A non-finite or near-zero determinant gives nothing rather than huge or NaN entries.
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12) return std::nullopt;
    const double f = 1.0 / determinant;
    return TMatrix3{c0 * f, (m[2] * m[7] - m[1] * m[8]) * f, (m[1] * m[5] - m[2] * m[4]) * f,
                    c1 * f, (m[0] * m[8] - m[2] * m[6]) * f, (m[2] * m[3] - m[0] * m[5]) * f,
                    c2 * f, (m[1] * m[6] - m[0] * m[7]) * f, (m[0] * m[4] - m[1] * m[3]) * f};
}

TMatrix3 BradfordAdaptation(const TXYZ& source, const TXYZ& destination) {
    static constexpr TMatrix3 Bradford{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
    // Dereferencing relies on this constant matrix being invertible.
    static const TMatrix3 BradfordInverse = *Inverse(Bradford);
    const TXYZ from = Apply(Bradford, source);
    const TXYZ to = Apply(Bradford, destination);
    // A zero cone response would divide by zero, so the identity is returned instead.
    if (from.X == 0 || from.Y == 0 || from.Z == 0) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const TMatrix3 scale{to.X / from.X, 0, 0, 0, to.Y / from.Y, 0, 0, 0, to.Z / from.Z};
    // Into cone space, scale each response by destination over source, then back. Equal whites
    // give the identity, up to rounding.
    return Multiply(BradfordInverse, Multiply(scale, Bradford));
}

std::optional<TMatrix3> RGBToXYZMatrix(const TChromaticity& red, const TChromaticity& green, const TChromaticity& blue,
                                       const TChromaticity& white) {
    const TXYZ r = XYZFromChromaticity(red);
    const TXYZ g = XYZFromChromaticity(green);
    const TXYZ b = XYZFromChromaticity(blue);
    // The columns are the primaries' XYZ, as XYZFromChromaticity gives them.
    const TMatrix3 primaries{r.X, g.X, b.X, r.Y, g.Y, b.Y, r.Z, g.Z, b.Z};
    const std::optional<TMatrix3> inverse = Inverse(primaries);
    // Collinear primaries make the matrix singular, so there is no result.
    if (!inverse) return std::nullopt;
    // Solves for the column scales that map RGB (1,1,1) onto the white's XYZ.
    const TXYZ scale = Apply(*inverse, XYZFromChromaticity(white));
    return TMatrix3{r.X * scale.X, g.X * scale.Y, b.X * scale.Z, r.Y * scale.X, g.Y * scale.Y,
                    b.Y * scale.Z, r.Z * scale.X, g.Z * scale.Y, b.Z * scale.Z};
}
