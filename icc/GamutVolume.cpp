#include "icc/GamutVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Directions: the cells of a cube around the centre, FaceCells by FaceCells
// on each face. Seen through the gnomonic projection onto a face, a
// triangle's edges stay straight, so the cells a triangle can cover are
// those in the box of its projected corners, on every face and with no
// trouble at the poles.
constexpr int FaceCells = 20;
constexpr int Faces = 6;

struct TVector {
    double x, y, z;
};

TVector Subtract(const TLab& p, const TLab& q) { return {p.a - q.a, p.b - q.b, p.L - q.L}; }
TVector Cross(const TVector& u, const TVector& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
double Dot(const TVector& u, const TVector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
double Component(const TVector& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

const TLab Centre{50, 0, 0};

// A face's axis (0, 1, 2) and side (+1, -1).
int FaceAxis(int face) { return face / 2; }
double FaceSide(int face) { return face % 2 ? -1.0 : 1.0; }
double CellEdge(int index) { return -1.0 + index * (2.0 / FaceCells); }

// The solid angle of the face rectangle from its centre to (u, v).
double CornerAngle(double u, double v) { return std::atan2(u * v, std::sqrt(1 + u * u + v * v)); }

struct TCell {
    TVector Direction;
    double SolidAngle;
};

const std::vector<TCell>& Cells() {
    static const std::vector<TCell> cells = [] {
        std::vector<TCell> table;
        table.reserve(static_cast<std::size_t>(Faces) * FaceCells * FaceCells);
        for (int face = 0; face < Faces; ++face) {
            for (int i = 0; i < FaceCells; ++i) {
                for (int j = 0; j < FaceCells; ++j) {
                    const double u0 = CellEdge(i), u1 = CellEdge(i + 1), v0 = CellEdge(j), v1 = CellEdge(j + 1);
                    const double point[3] = {FaceSide(face), (u0 + u1) / 2, (v0 + v1) / 2};
                    const double length = std::sqrt(point[0] * point[0] + point[1] * point[1] + point[2] * point[2]);
                    double axes[3];
                    for (int k = 0; k < 3; ++k) axes[(FaceAxis(face) + k) % 3] = point[k] / length;
                    const double angle =
                        CornerAngle(u1, v1) - CornerAngle(u0, v1) - CornerAngle(u1, v0) + CornerAngle(u0, v0);
                    table.push_back({{axes[0], axes[1], axes[2]}, angle});
                }
            }
        }
        return table;
    }();
    return cells;
}

// A triangle prepared for many rays from the centre: its plane, and the
// dot products that give a point's barycentric coordinates.
class TTriangleTarget {
public:
    TTriangleTarget(const TVector& p0, const TVector& p1, const TVector& p2)
        : fP0(p0), fE1{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, fE2{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z} {
        fNormal = Cross(fE1, fE2);
        fPlane = Dot(fNormal, fP0);
        fE11 = Dot(fE1, fE1);
        fE12 = Dot(fE1, fE2);
        fE22 = Dot(fE2, fE2);
        const double denominator = fE11 * fE22 - fE12 * fE12;
        fInverse = std::fabs(denominator) > 1e-18 ? 1.0 / denominator : 0.0;
    }

    bool Degenerate() const { return fInverse == 0.0; }

    // The distance along the unit `direction` at which its ray meets the
    // triangle, when that is beyond `reached`; else a negative value.
    double Distance(const TVector& direction, double reached) const {
        const double along = Dot(fNormal, direction);
        if (std::fabs(along) < 1e-12) return -1;
        const double t = fPlane / along;
        if (t <= reached) return -1;
        const TVector w{t * direction.x - fP0.x, t * direction.y - fP0.y, t * direction.z - fP0.z};
        const double w1 = Dot(w, fE1), w2 = Dot(w, fE2);
        const double u = (fE22 * w1 - fE12 * w2) * fInverse;
        const double v = (fE11 * w2 - fE12 * w1) * fInverse;
        constexpr double Edge = 1e-9;
        if (u < -Edge || v < -Edge || u + v > 1 + Edge) return -1;
        return t;
    }

private:
    TVector fP0, fE1, fE2, fNormal{};
    double fPlane = 0, fE11 = 0, fE12 = 0, fE22 = 0, fInverse = 0;
};

// A face's coordinates of a vector: depth along the face's axis, then u, v.
TVector OnFace(const TVector& v, int face) {
    const int axis = FaceAxis(face);
    return {FaceSide(face) * Component(v, axis), Component(v, (axis + 1) % 3), Component(v, (axis + 2) % 3)};
}

// Four bits for each face: the planes bounding its pyramid of directions
// (u <= depth, -u <= depth, v <= depth, -v <= depth) that `v` lies outside.
std::uint32_t OutsideBits(const TVector& v) {
    std::uint32_t bits = 0;
    for (int face = 0; face < Faces; ++face) {
        const TVector p = OnFace(v, face);
        const std::uint32_t faceBits =
            (p.x < p.y ? 1u : 0u) | (p.x < -p.y ? 2u : 0u) | (p.x < p.z ? 4u : 0u) | (p.x < -p.z ? 8u : 0u);
        bits |= faceBits << (4 * face);
    }
    return bits;
}

// The face whose pyramid of directions holds `v`.
int FaceOf(const TVector& v) {
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax >= ay && ax >= az) return v.x >= 0 ? 0 : 1;
    if (ay >= az) return v.y >= 0 ? 2 : 3;
    return v.z >= 0 ? 4 : 5;
}

struct TFacePoint {
    double u, v;
};

// What of a triangle a face sees, projected onto the face: a convex polygon
// of at most seven corners, or the whole face when the triangle passes
// through the centre.
struct TFaceOutline {
    bool WholeFace = false;
    int Count = 0;
    TFacePoint Corners[8];
};

// The triangle, in face coordinates, clipped by those planes of the face's
// pyramid that some corner lies outside (`outside`, the face's four bits of
// OutsideBits), then projected.
TFaceOutline ClipToFace(const TVector (&corners)[3], int face, std::uint32_t outside) {
    TVector polygon[8];
    int count = 0;
    for (const TVector& corner : corners) polygon[count++] = OnFace(corner, face);
    static constexpr double Planes[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        if (!(outside & (1u << k))) continue;
        const double(&plane)[2] = Planes[k];
        const auto side = [&](const TVector& p) { return p.x + plane[0] * p.y + plane[1] * p.z; };
        TVector kept[8];
        int keptCount = 0;
        for (int i = 0; i < count; ++i) {
            const TVector& p = polygon[i];
            const TVector& q = polygon[(i + 1) % count];
            const double sp = side(p), sq = side(q);
            if (sp >= 0 && keptCount < 8) kept[keptCount++] = p;
            if ((sp >= 0) != (sq >= 0) && keptCount < 8) {
                const double t = sp / (sp - sq);
                kept[keptCount++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
            }
        }
        std::copy(kept, kept + keptCount, polygon);
        count = keptCount;
        if (count == 0) return {};
    }
    TFaceOutline outline;
    for (int i = 0; i < count; ++i) {
        if (polygon[i].x <= 1e-12) return {true, 0, {}};
        outline.Corners[outline.Count++] = {polygon[i].y / polygon[i].x, polygon[i].z / polygon[i].x};
    }
    return outline;
}

// Cells whose centre lies within this of an outline are tested, which keeps
// every hit the ray test accepts at a triangle's edges.
constexpr double OutlineMargin = 1e-6;

// The cells of one row or column whose centres lie in [low, high], widened
// by the margin; face coordinates lie in -1..1.
double CentrePosition(double coordinate) { return (coordinate + 1.0) * 0.5 * FaceCells - 0.5; }
int FirstCentreFrom(double low) {
    const double position = CentrePosition(low - OutlineMargin);
    if (!(position > 0)) return 0;
    const int index = static_cast<int>(std::min(position, double{FaceCells}));
    return index < position ? index + 1 : index;
}
int LastCentreTo(double high) {
    const double position = CentrePosition(high + OutlineMargin);
    return !(position >= 0) ? -1 : std::min(static_cast<int>(std::min(position, double{FaceCells})), FaceCells - 1);
}
double CellCentre(int index) { return CellEdge(index) + 1.0 / FaceCells; }

// Calls visit(i, j) for each cell whose centre direction may meet a convex
// outline of `count` corners: row by row, the span of the outline along the
// row's centre line.
template <typename TVisit>
void ForEachCellSeen(const TFacePoint* corners, int count, const TVisit& visit) {
    if (count == 0) return;
    double uLow = corners[0].u, uHigh = uLow;
    for (int k = 1; k < count; ++k) {
        uLow = std::min(uLow, corners[k].u);
        uHigh = std::max(uHigh, corners[k].u);
    }
    const int iLast = LastCentreTo(uHigh);
    for (int i = FirstCentreFrom(uLow); i <= iLast; ++i) {
        const double u = std::clamp(CellCentre(i), uLow, uHigh);
        double vLow = 2, vHigh = -2;
        for (int k = 0; k < count; ++k) {
            const TFacePoint& p = corners[k];
            const TFacePoint& q = corners[k + 1 < count ? k + 1 : 0];
            if ((p.u > u && q.u > u) || (p.u < u && q.u < u)) continue;
            if (p.u == q.u) {
                vLow = std::min({vLow, p.v, q.v});
                vHigh = std::max({vHigh, p.v, q.v});
                continue;
            }
            const double v = p.v + (u - p.u) * (q.v - p.v) / (q.u - p.u);
            vLow = std::min(vLow, v);
            vHigh = std::max(vHigh, v);
        }
        const int jLast = LastCentreTo(vHigh);
        for (int j = FirstCentreFrom(vLow); j <= jLast; ++j) visit(i, j);
    }
}

}  // namespace

double GamutVolume(const TGamutSurface& surface) {
    if (surface.Vertices.empty()) return 0;
    TLab centroid{};
    for (const TLab& v : surface.Vertices) {
        centroid.L += v.L;
        centroid.a += v.a;
        centroid.b += v.b;
    }
    const double count = static_cast<double>(surface.Vertices.size());
    centroid = {centroid.L / count, centroid.a / count, centroid.b / count};
    double sum = 0;
    for (const auto& triangle : surface.Triangles) {
        const TVector p0 = Subtract(surface.Vertices[triangle[0]], centroid);
        const TVector p1 = Subtract(surface.Vertices[triangle[1]], centroid);
        const TVector p2 = Subtract(surface.Vertices[triangle[2]], centroid);
        sum += Dot(p0, Cross(p1, p2));
    }
    return std::fabs(sum) / 6.0;
}

TRadialGamut::TRadialGamut(const TGamutSurface& surface) : fRadii(Cells().size(), 0.0) { Include(surface); }

// Each triangle is clipped to the pyramid of directions each face holds;
// what is left, projected onto the face, gives the cells to test.
void TRadialGamut::Include(const TGamutSurface& surface) {
    // Each vertex once: where it lies from the centre, outside which faces'
    // planes, and where it lies on its own face (when not at the centre).
    struct TSeenVertex {
        TVector Relative;
        std::uint32_t Outside;
        int Face;
        bool OnItsFace;
        TFacePoint Projected;
    };
    std::vector<TSeenVertex> seen;
    seen.reserve(surface.Vertices.size());
    for (const TLab& vertex : surface.Vertices) {
        const TVector relative = Subtract(vertex, Centre);
        const int face = FaceOf(relative);
        const TVector onFace = OnFace(relative, face);
        const bool onItsFace = onFace.x > 1e-12;
        seen.push_back({relative, OutsideBits(relative), face, onItsFace,
                        onItsFace ? TFacePoint{onFace.y / onFace.x, onFace.z / onFace.x} : TFacePoint{0, 0}});
    }

    const std::vector<TCell>& cells = Cells();
    const auto test = [&](const TTriangleTarget& target, int face, const TFacePoint* corners, int count) {
        ForEachCellSeen(corners, count, [&](int i, int j) {
            const std::size_t cell = (static_cast<std::size_t>(face) * FaceCells + i) * FaceCells + j;
            const double distance = target.Distance(cells[cell].Direction, fRadii[cell]);
            if (distance > 0) fRadii[cell] = distance;
        });
    };
    static constexpr TFacePoint WholeFace[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const auto& triangles = surface.CoarseTriangles.empty() ? surface.Triangles : surface.CoarseTriangles;
    for (const auto& triangle : triangles) {
        const TSeenVertex& a = seen[triangle[0]];
        const TSeenVertex& b = seen[triangle[1]];
        const TSeenVertex& c = seen[triangle[2]];
        const TTriangleTarget target(a.Relative, b.Relative, c.Relative);
        if (target.Degenerate()) continue;
        // Corners on one face hold the whole triangle in its pyramid, which
        // is convex.
        if (a.Face == b.Face && a.Face == c.Face && a.OnItsFace && b.OnItsFace && c.OnItsFace) {
            const TFacePoint corners[3] = {a.Projected, b.Projected, c.Projected};
            test(target, a.Face, corners, 3);
            continue;
        }
        // Otherwise every face may see part of it, but none whose plane has
        // all three corners outside.
        const std::uint32_t anyOutside = a.Outside | b.Outside | c.Outside;
        const std::uint32_t allOutside = a.Outside & b.Outside & c.Outside;
        const TVector corners[3] = {a.Relative, b.Relative, c.Relative};
        for (int face = 0; face < Faces; ++face) {
            if ((allOutside >> (4 * face)) & 0xFu) continue;
            const TFaceOutline outline = ClipToFace(corners, face, (anyOutside >> (4 * face)) & 0xFu);
            if (outline.WholeFace) {
                test(target, face, WholeFace, 4);
            } else {
                test(target, face, outline.Corners, outline.Count);
            }
        }
    }
}

double TRadialGamut::Volume() const {
    const std::vector<TCell>& cells = Cells();
    double sum = 0;
    for (std::size_t i = 0; i < fRadii.size(); ++i) sum += cells[i].SolidAngle * fRadii[i] * fRadii[i] * fRadii[i];
    return sum / 3.0;
}

double TRadialGamut::ShareInside(const TRadialGamut& other) const {
    const std::vector<TCell>& cells = Cells();
    double inside = 0, whole = 0;
    for (std::size_t i = 0; i < fRadii.size(); ++i) {
        const double own = fRadii[i] * fRadii[i] * fRadii[i];
        const double shared = std::min(fRadii[i], other.fRadii[i]);
        whole += cells[i].SolidAngle * own;
        inside += cells[i].SolidAngle * shared * shared * shared;
    }
    return whole > 0 ? inside / whole : 0.0;
}
