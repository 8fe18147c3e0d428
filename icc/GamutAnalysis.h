#pragma once

#include <array>
#include <optional>

#include "icc/ChromaticityOutline.h"
#include "icc/ForwardTransform.h"
#include "icc/GamutSurface.h"
#include "icc/ReferenceSpaces.h"

// How much of a reference space a gamut holds, each as a share 0..1.
struct TGamutCoverage {
    TReferenceSpace Space = TReferenceSpace::SRGB;
    double Volume = 0;  // of the reference's CIELAB volume
    // Of the reference's triangle in CIE xy and u'v'. Both outlines are taken
    // from connection-space colours (adapted to D50), so that a display's
    // white and the reference's white meet.
    double AreaXy = 0;
    double AreaUv = 0;
};

struct TGamutAnalysis {
    TGamutSurface Surface;
    // Four-colour devices: the images of their hypercube's square faces,
    // whose envelope bounds the gamut's volume and coverage; empty for
    // three-channel devices, whose Surface bounds them.
    TGamutSurface Envelope;
    TChromaticityOutline Outline;
    double Volume = 0;  // cubic ΔE units
    std::array<TGamutCoverage, ReferenceSpaces.size()> Coverage;
};

// Steps along each edge of the device cube.
inline constexpr int GamutIntervals = 16;

// Absent for devices without a gamut surface (see SampleGamutSurface).
std::optional<TGamutAnalysis> AnalyseGamut(const TForwardTransform& transform, int intervals = GamutIntervals);
