#pragma once

#include <cstdint>
#include <optional>

#include "icc/ForwardTransform.h"
#include "icc/IccReader.h"
#include "icc/TagElements.h"

// A profile's forward transform from device values to CIELAB (D50),
// relative colorimetric, with the tables a colour management module takes
// for that intent: `A2B1`, else `A2B0`, else the matrix and tone curves
// (gray: the gray tone curve). Device values over 0..1 are the 16-bit
// encoding divided by 65535 (for Lab devices the version 4 encoding).
// Absent when the chosen tables do not decode or do not fit the profile's
// colour spaces.
std::optional<TForwardTransform> ReadForwardTransform(const TIccReader& profile);

// The pipeline stages of a decoded lookup element, in the order they apply;
// absent when the element was decoded without its CLUT's values.
std::optional<std::vector<TPipelineStage>> LutPipeline(TLutElement lut);
