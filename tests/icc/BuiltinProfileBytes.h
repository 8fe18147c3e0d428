#pragma once

#include <cstdint>
#include <vector>

#include "core/Stream.h"
#include "icc/QvICC.h"

// The built-in sRGB profile as the holder saves it: a real profile for
// tests that need files to show, without assembling one.
inline std::vector<std::uint8_t> SavedSrgbProfile() {
    TQvICC profile;
    profile.Assign_sRGBProfile();
    TMemoryStream stream;
    profile.SaveToStream(stream);
    return stream.Bytes();
}
