#include "icc/GamutVolume.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Directions: bands of equal height on the unit sphere (equal area by
// Archimedes) times equal hue angles.
constexpr int Bands = 64;
constexpr int Hues = 128;
constexpr double Pi = std::numbers::pi;

struct TVector {
    double x, y, z;
};

TVector Subtract(const TLab& p, const TLab& q) { return {p.a - q.a, p.b - q.b, p.L - q.L}; }
TVector Cross(const TVector& u, const TVector& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
double Dot(const TVector& u, const TVector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

const TLab Centre{50, 0, 0};

TVector Direction(int band, int hue) {
    const double z = -1.0 + (band + 0.5) * (2.0 / Bands);
    const double angle = -Pi + (hue + 0.5) * (2.0 * Pi / Hues);
    const double ring = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// Distance from the centre along `direction` to the triangle, if the ray
// meets it (Möller and Trumbore).
double RayDistance(const TVector& direction, const TVector& p0, const TVector& e1, const TVector& e2) {
    const TVector h = Cross(direction, e2);
    const double determinant = Dot(e1, h);
    if (std::fabs(determinant) < 1e-12) return -1;
    const double inverse = 1.0 / determinant;
    const TVector s{-p0.x, -p0.y, -p0.z};
    const double u = Dot(s, h) * inverse;
    if (u < -1e-9 || u > 1 + 1e-9) return -1;
    const TVector q = Cross(s, e1);
    const double v = Dot(direction, q) * inverse;
    if (v < -1e-9 || u + v > 1 + 1e-9) return -1;
    return Dot(e2, q) * inverse;
}

int BandOf(double z) { return std::clamp(static_cast<int>((z + 1.0) * 0.5 * Bands), 0, Bands - 1); }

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

// Each triangle is tested only against the directions in its bounding box of
// band and hue, widened by one step since a triangle's edges bulge beyond
// its corners on the sphere; triangles around the lightness axis span every
// hue.
TRadialGamut::TRadialGamut(const TGamutSurface& surface) : fRadii(static_cast<std::size_t>(Bands) * Hues, 0.0) {
    Include(surface);
}

void TRadialGamut::Include(const TGamutSurface& surface) {
    for (const auto& triangle : surface.Triangles) {
        const TVector p0 = Subtract(surface.Vertices[triangle[0]], Centre);
        const TVector p1 = Subtract(surface.Vertices[triangle[1]], Centre);
        const TVector p2 = Subtract(surface.Vertices[triangle[2]], Centre);
        const TVector corners[3] = {p0, p1, p2};
        double zLow = 1, zHigh = -1;
        double angles[3];
        bool nearAxis = false;
        for (int i = 0; i < 3; ++i) {
            const double length = std::sqrt(Dot(corners[i], corners[i]));
            if (length < 1e-9) {
                nearAxis = true;
                angles[i] = 0;
                continue;
            }
            const double z = corners[i].z / length;
            zLow = std::min(zLow, z);
            zHigh = std::max(zHigh, z);
            angles[i] = std::atan2(corners[i].y, corners[i].x);
        }
        double angleLow = std::min({angles[0], angles[1], angles[2]});
        double angleHigh = std::max({angles[0], angles[1], angles[2]});
        if (angleHigh - angleLow > Pi) {
            // Across the -180/180 seam: measure the negative angles from the other side.
            for (double& angle : angles) {
                if (angle < 0) angle += 2 * Pi;
            }
            angleLow = std::min({angles[0], angles[1], angles[2]});
            angleHigh = std::max({angles[0], angles[1], angles[2]});
            if (angleHigh - angleLow > Pi) nearAxis = true;
        }
        const TVector e1{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const TVector e2{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        // A triangle that the lightness axis pierces spans every hue up to its pole.
        const bool holdsTop = RayDistance({0, 0, 1}, p0, e1, e2) > 0;
        const bool holdsBottom = RayDistance({0, 0, -1}, p0, e1, e2) > 0;
        int bandLow = BandOf(zLow) - 1, bandHigh = BandOf(zHigh) + 1;
        int hueLow = 0, hueHigh = Hues - 1;
        if (holdsTop) bandHigh = Bands - 1;
        if (holdsBottom) bandLow = 0;
        if (!holdsTop && !holdsBottom && !nearAxis) {
            hueLow = static_cast<int>(std::floor((angleLow + Pi) / (2 * Pi) * Hues)) - 1;
            hueHigh = static_cast<int>(std::floor((angleHigh + Pi) / (2 * Pi) * Hues)) + 1;
        }
        bandLow = std::max(bandLow, 0);
        bandHigh = std::min(bandHigh, Bands - 1);
        for (int band = bandLow; band <= bandHigh; ++band) {
            for (int hueStep = hueLow; hueStep <= hueHigh; ++hueStep) {
                const int hue = ((hueStep % Hues) + Hues) % Hues;
                const double distance = RayDistance(Direction(band, hue), p0, e1, e2);
                double& radius = fRadii[static_cast<std::size_t>(band) * Hues + hue];
                if (distance > radius) radius = distance;
            }
        }
    }
}

double TRadialGamut::Volume() const {
    constexpr double SolidAngle = 4.0 * Pi / (Bands * Hues);
    double sum = 0;
    for (double radius : fRadii) sum += radius * radius * radius;
    return sum * SolidAngle / 3.0;
}

double TRadialGamut::ShareInside(const TRadialGamut& other) const {
    double inside = 0, whole = 0;
    for (std::size_t i = 0; i < fRadii.size(); ++i) {
        const double own = fRadii[i] * fRadii[i] * fRadii[i];
        const double shared = std::min(fRadii[i], other.fRadii[i]);
        whole += own;
        inside += shared * shared * shared;
    }
    return whole > 0 ? inside / whole : 0.0;
}
