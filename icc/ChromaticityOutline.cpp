/*
 * Draws a gamut's outline on chromaticity diagrams and measures how much of another outline it
 * covers. ChromaticityOutline converts each surface vertex that is bright enough from Lab to xy,
 * takes the convex hull and maps its corners to u'v'. AreaShareInside clips a reference polygon by
 * each edge of the outline and divides the area that is left by the whole.
 */
#include "icc/ChromaticityOutline.h"

#include <algorithm>
#include <cmath>

namespace {

// Cross product of o→a and o→b: positive when o, a, b turn counter-clockwise, zero when collinear.
// With o=(0,0), a=(1,0), b=(0,1) it is 1.
double Turn(const TPlanePoint& o, const TPlanePoint& a, const TPlanePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

TPlanePoint Crossing(const TPlanePoint& p, const TPlanePoint& q, const TPlanePoint& a, const TPlanePoint& b) {
    const double dp = Turn(a, b, p);
    const double dq = Turn(a, b, q);
    // dp and dq have opposite signs when this is called from the clipper, so dp - dq is never
    // zero. With dp=2 and dq=-1, t=2/3.
    const double t = dp / (dp - dq);
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
}

// u'v' is a projective image of xy whose denominator stays positive over
// all real colours, so it maps the xy hull's corners onto the u'v' hull's.
TChromaticityOutline OutlineOf(std::vector<TPlanePoint> xy) {
    TChromaticityOutline outline;
    outline.Xy = ConvexHull(std::move(xy));
    outline.Uv.reserve(outline.Xy.size());
    for (const TPlanePoint& point : outline.Xy) {
        const TUvChromaticity uv = UvFromChromaticity({point.x, point.y});
        outline.Uv.push_back({uv.u, uv.v});
    }
    return outline;
}

}  // namespace

TPlanePolygon ConvexHull(std::vector<TPlanePoint> points) {
    std::sort(points.begin(), points.end(),
              [](const TPlanePoint& a, const TPlanePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Fewer than three points come back sorted but otherwise unchanged.
    if (points.size() < 3) return points;
    // Andrew's monotone chain. Colours of one chromaticity at different
    // levels differ by rounding only: such near-duplicates and near-straight
    // corners are dropped, since the edges between them point anywhere.
    constexpr double Straight = 1e-12;
    // Room for both chains before the repeated start point is trimmed.
    TPlanePolygon hull(points.size() * 2);
    std::size_t k = 0;
    for (const TPlanePoint& p : points) {
        while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= Straight) --k;
        hull[k++] = p;
    }
    // Upper chain, right to left from the second-last point. Stopping pops at lower keeps the
    // lower chain's last point.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= Straight) --k;
        hull[k++] = points[i];
    }
    // The last point pushed repeats the first. Sorted (0,0),(0,1),(1,0),(1,1) gives
    // (0,0),(1,0),(1,1),(0,1),(0,0), trimmed to four corners.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

double PolygonArea(const TPlanePolygon& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TPlanePoint& p = polygon[i];
        const TPlanePoint& q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    // Shoelace sum; the absolute value makes the orientation irrelevant. The unit square gives
    // twice = 2 and area 1.
    return std::fabs(twice) / 2.0;
}

// Sutherland and Hodgman: the reference clipped by each edge of the outline.
double AreaShareInside(const TPlanePolygon& reference, const TPlanePolygon& outline) {
    const double whole = PolygonArea(reference);
    // A reference of zero area would divide by zero; an outline of fewer than three corners
    // encloses nothing.
    if (whole <= 0 || outline.size() < 3) return 0;
    TPlanePolygon clipped = reference;
    for (std::size_t i = 0; i < outline.size() && !clipped.empty(); ++i) {
        const TPlanePoint& a = outline[i];
        const TPlanePoint& b = outline[(i + 1) % outline.size()];
        TPlanePolygon kept;
        for (std::size_t j = 0; j < clipped.size(); ++j) {
            const TPlanePoint& p = clipped[j];
            const TPlanePoint& q = clipped[(j + 1) % clipped.size()];
            // Left of a counter-clockwise edge is inside; points on the edge count as inside.
            const bool pIn = Turn(a, b, p) >= 0;
            const bool qIn = Turn(a, b, q) >= 0;
            if (pIn) kept.push_back(p);
            if (pIn != qIn) kept.push_back(Crossing(p, q, a, b));
        }
        clipped = std::move(kept);
    }
    // The cap absorbs rounding that could push the share just above 1.
    return std::min(PolygonArea(clipped) / whole, 1.0);
}

TChromaticityOutline ChromaticityOutline(const TGamutSurface& surface) {
    std::vector<TPlanePoint> chromaticities;
    chromaticities.reserve(surface.Vertices.size());
    for (const TLab& lab : surface.Vertices) {
        const TXYZ xyz = LabToXYZ(lab);
        // Chromaticity gives nothing when X+Y+Z is near zero, so such vertices are skipped too.
        if (xyz.Y < MinOutlineLuminance) continue;
        if (const std::optional<TChromaticity> xy = Chromaticity(xyz)) chromaticities.push_back({xy->x, xy->y});
    }
    return OutlineOf(std::move(chromaticities));
}
