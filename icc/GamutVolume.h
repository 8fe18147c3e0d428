#pragma once

#include <vector>

#include "icc/GamutSurface.h"

// The volume a closed surface encloses in CIELAB (cubic ΔE units), summed
// from the signed tetrahedra between each triangle and the surface's
// centroid, so that folds in the surface cancel as they should.
double GamutVolume(const TGamutSurface& surface);

// A gamut as seen from the neutral point L* 50: the distance to its surface
// along each of a fixed set of directions, each weighed by its solid angle. Two radial
// gamuts intersect direction by direction, which is exact for gamuts that
// are star-shaped around that point, as device gamuts in CIELAB are.
class TRadialGamut {
public:
    // Takes the surface's coarse triangles where it has them.
    explicit TRadialGamut(const TGamutSurface& surface);

    // Widens the gamut to the union with another closed surface.
    void Include(const TGamutSurface& surface);

    // The volume the radial gamut holds.
    double Volume() const;
    // The share 0..1 of this gamut's volume that lies inside `other`.
    double ShareInside(const TRadialGamut& other) const;

private:
    std::vector<double> fRadii;
};
