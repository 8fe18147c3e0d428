#pragma once

#include <array>
#include <optional>
#include <vector>

#include "icc/ColorMath.h"
#include "icc/ForwardTransform.h"

// A closed triangle mesh in CIELAB: the image of the device cube's faces.
// Triangles keep one orientation, so signed volumes add up.
struct TGamutSurface {
    std::vector<TLab> Vertices;
    // The device values of each vertex (the fourth zero for three channels).
    std::vector<std::array<double, 4>> Device;
    std::vector<std::array<int, 3>> Triangles;
    // The same closed surface over every other lattice step, when the steps
    // are even: a quarter of the triangles, for the radial coverage, whose
    // shares move by a few parts in ten thousand with it while both gamuts
    // are taken alike.
    std::vector<std::array<int, 3>> CoarseTriangles;
};

// Device samples are capped, whatever step is asked for.
inline constexpr int MaxSurfaceSamples = 20000;

// The device gamut's surface with `intervals` steps along each edge of the
// device cube. Three-channel devices give their cube; four-channel devices
// give their CMY cube with black generated from the grey component (K is
// the least of C, M and Y), which reaches the darkest colour the device
// makes and keeps its lightest colours at K = 0. Absent for other channel
// counts.
std::optional<TGamutSurface> SampleGamutSurface(const TForwardTransform& transform, int intervals);

// A four-channel device's 24 square faces of its CMYK hypercube (two
// channels at 0 or 1, two varying), `intervals` steps along each edge. Not a
// closed surface: the gamut's boundary is the outer envelope of their
// images, which a radial gamut takes. Absent unless the device has four
// channels.
std::optional<TGamutSurface> SampleHypercubeFaces(const TForwardTransform& transform, int intervals);

// A four-channel device's CMY cube at a fixed black level, for drawing.
// Absent unless the device has four channels.
std::optional<TGamutSurface> SampleBlackLevelSurface(const TForwardTransform& transform, int intervals, double black);
