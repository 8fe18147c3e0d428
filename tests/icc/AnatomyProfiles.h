#pragma once

#include <cstddef>
#include <string>

#include "icc/ProfileBuilder.h"

// Profiles that raise no check, for tests that then break one thing.

Bytes S15Fixed16(double value);
Bytes XyzElement(double x, double y, double z);
// A `curv` element of one gamma value.
Bytes GammaCurveElement(double gamma);

// `bytes` written over `profile` at `offset`.
Bytes Patched(Bytes profile, std::size_t offset, const Bytes& bytes);
// The header a sound version 4.3 display profile has: class, signature, a
// valid date and the D50 illuminant (the size and colour spaces as built).
Bytes WithSoundHeader(Bytes profile);
// The tags of a sound RGB matrix/TRC display profile: description,
// copyright, white point, colorants and tone curves, in this order.
ProfileBuilder SoundDisplayTags();
Bytes SoundDisplayProfile();
// The entry of tag `index`: its offset and size.
std::size_t EntryOffset(const Bytes& profile, std::size_t index);
std::size_t EntrySize(const Bytes& profile, std::size_t index);
