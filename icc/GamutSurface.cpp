/*
 * Samples the device cube or hypercube on a lattice, runs each lattice point once through the
 * forward transform, and meshes the images as CIELAB triangles. CubeSurface covers a three-channel
 * cube, or a four-channel device's CMY cube with black chosen per point by a TBlackGeneration.
 * SampleGamutSurface and SampleBlackLevelSurface only choose that black rule. SampleHypercubeFaces
 * walks the CMYK hypercube's square faces instead. Both keep a lattice-to-vertex index, so a point
 * shared by faces is evaluated once and referenced by index. Both reduce the step count until the
 * samples are at most MaxSurfaceSamples.
 */
#include "icc/GamutSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Black for a CMY point: a constant level, or the grey component.
using TBlackGeneration = std::function<double(double, double, double)>;

// Worked numbers: 16 steps need 6*256+2 = 1538 samples and stay. 60 steps need 21602, so the loop
// stops at 57 (19496), since 58 gives 20186. Steps below 1 become 1. Callers space device values
// by the capped count.
int CappedIntervals(int intervals) {
    int capped = std::max(intervals, 1);
    // The cube's surface has (n+1)^3 - (n-1)^3 = 6n^2 + 2 lattice points.
    while (capped > 1 && 6 * capped * capped + 2 > MaxSurfaceSamples) --capped;
    return capped;
}

TGamutSurface CubeSurface(const TForwardTransform& transform, int intervals, const TBlackGeneration& black) {
    const int n = CappedIntervals(intervals);
    const int side = n + 1;
    TGamutSurface surface;
    // Lattice point (i, j, k) to its vertex; the cube's inside stays unset.
    std::vector<int> vertexOf(static_cast<std::size_t>(side) * side * side, -1);
    const auto vertex = [&](int i, int j, int k) {
        int& index = vertexOf[(static_cast<std::size_t>(i) * side + j) * side + k];
        if (index < 0) {
            // The fourth value stays 0 without a black rule. A three-channel transform reads only
            // the first three, since Evaluate reads Inputs() values.
            double device[4] = {static_cast<double>(i) / n, static_cast<double>(j) / n, static_cast<double>(k) / n, 0};
            if (black) device[3] = black(device[0], device[1], device[2]);
            index = static_cast<int>(surface.Vertices.size());
            surface.Vertices.push_back(transform.Evaluate(device));
            surface.Device.push_back({device[0], device[1], device[2], device[3]});
        }
        return index;
    };

    // Six faces, n*n squares each, two triangles per square.
    surface.Triangles.reserve(static_cast<std::size_t>(12) * n * n);
    // A face's lattice points, each looked up once for all its triangles.
    std::vector<int> face(static_cast<std::size_t>(side) * side);
    const auto at = [&](int a, int b) { return face[static_cast<std::size_t>(a) * side + b]; };
    // (axis, u, w) is always a cyclic order of the three axes, so every face starts with the same
    // handedness before the flip below.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int w = (axis + 2) % 3;
        for (int level : {0, n}) {
            for (int a = 0; a <= n; ++a) {
                for (int b = 0; b <= n; ++b) {
                    int point[3];
                    point[axis] = level;
                    point[u] = a;
                    point[w] = b;
                    // The grid is filled before meshing, so the mesh only reads indices and never
                    // evaluates.
                    face[static_cast<std::size_t>(a) * side + b] = vertex(point[0], point[1], point[2]);
                }
            }
            // Walking u then w turns around the axis: outward on the far face,
            // inward on the near one, which is flipped.
            const bool flip = level == 0;
            const auto mesh = [&](int step, std::vector<std::array<int, 3>>& triangles) {
                for (int a = 0; a < n; a += step) {
                    for (int b = 0; b < n; b += step) {
                        const int p00 = at(a, b), p10 = at(a + step, b), p11 = at(a + step, b + step),
                                  p01 = at(a, b + step);
                        if (flip) {
                            triangles.push_back({p00, p11, p10});
                            triangles.push_back({p00, p01, p11});
                        } else {
                            triangles.push_back({p00, p10, p11});
                            triangles.push_back({p00, p11, p01});
                        }
                    }
                }
            };
            mesh(1, surface.Triangles);
            // The coarse mesh steps over every other lattice point. This needs an even n so the
            // step-2 squares end exactly on the far edge; n = 16 gives 8x8 squares per face. With
            // an odd n, CoarseTriangles stays empty.
            if (n % 2 == 0) mesh(2, surface.CoarseTriangles);
        }
    }
    return surface;
}

}  // namespace

// Each pair (first, second) of varying channels meets four settings of the other two at 0 or n: 6
// pairs times 4 corners gives 24 faces.
std::optional<TGamutSurface> SampleHypercubeFaces(const TForwardTransform& transform, int intervals) {
    if (transform.Inputs() != 4) return std::nullopt;
    int n = std::max(intervals, 1);
    while (n > 1 && 24 * (n + 1) * (n + 1) > MaxSurfaceSamples) --n;
    const int side = n + 1;
    TGamutSurface surface;
    std::vector<int> vertexOf(static_cast<std::size_t>(side) * side * side * side, -1);
    const auto vertex = [&](const int(&point)[4]) {
        int& index =
            vertexOf[((static_cast<std::size_t>(point[0]) * side + point[1]) * side + point[2]) * side + point[3]];
        if (index < 0) {
            const double device[4] = {static_cast<double>(point[0]) / n, static_cast<double>(point[1]) / n,
                                      static_cast<double>(point[2]) / n, static_cast<double>(point[3]) / n};
            index = static_cast<int>(surface.Vertices.size());
            surface.Vertices.push_back(transform.Evaluate(device));
            surface.Device.push_back({device[0], device[1], device[2], device[3]});
        }
        return index;
    };
    // A square face's lattice points, each looked up once for all its
    // triangles.
    std::vector<int> face(static_cast<std::size_t>(side) * side);
    const auto at = [&](int a, int b) { return face[static_cast<std::size_t>(a) * side + b]; };
    for (int first = 0; first < 4; ++first) {
        for (int second = first + 1; second < 4; ++second) {
            int fixed[2], count = 0;
            for (int channel = 0; channel < 4; ++channel) {
                if (channel != first && channel != second) fixed[count++] = channel;
            }
            for (int corner = 0; corner < 4; ++corner) {
                int point[4];
                // Bit 0 of `corner` sets the first fixed channel and bit 1 the second; corner 2
                // puts fixed[0] at 0 and fixed[1] at n.
                point[fixed[0]] = (corner & 1) * n;
                point[fixed[1]] = (corner >> 1) * n;
                for (int a = 0; a <= n; ++a) {
                    for (int b = 0; b <= n; ++b) {
                        point[first] = a;
                        point[second] = b;
                        face[static_cast<std::size_t>(a) * side + b] = vertex(point);
                    }
                }
                for (int a = 0; a < n; ++a) {
                    for (int b = 0; b < n; ++b) {
                        const int p00 = at(a, b), p10 = at(a + 1, b), p11 = at(a + 1, b + 1), p01 = at(a, b + 1);
                        // All faces share one winding without a flip. The envelope is found by
                        // distance along each ray, and TTriangleTarget's t = plane/along does not
                        // change sign when the normal flips, so orientation does not matter. No
                        // coarse mesh is built, so the radial gamut uses every triangle.
                        surface.Triangles.push_back({p00, p10, p11});
                        surface.Triangles.push_back({p00, p11, p01});
                    }
                }
            }
        }
    }
    return surface;
}

std::optional<TGamutSurface> SampleGamutSurface(const TForwardTransform& transform, int intervals) {
    // Three channels take no black rule.
    if (transform.Inputs() == 3) return CubeSurface(transform, intervals, nullptr);
    if (transform.Inputs() == 4) {
        // Grey-component black: C 0.5, M 0.75, Y 1 gives K 0.5.
        return CubeSurface(transform, intervals, [](double c, double m, double y) { return std::min({c, m, y}); });
    }
    return std::nullopt;
}

std::optional<TGamutSurface> SampleBlackLevelSurface(const TForwardTransform& transform, int intervals, double black) {
    if (transform.Inputs() != 4) return std::nullopt;
    // Every lattice point gets the same black, whatever its C, M and Y.
    return CubeSurface(transform, intervals, [black](double, double, double) { return black; });
}
