#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The profiles that ship inside the program, made by
// tools/make-builtin-profiles.py and embedded at build time.

std::span<const std::uint8_t> BuiltinSRGBProfile();
std::span<const std::uint8_t> BuiltinAdobeRGB1998Profile();
// The CMYK profile is kept compressed; this inflates it. Raises EQvException
// if the embedded stream is damaged.
std::vector<std::uint8_t> InflateBuiltinCMYKProfile();
