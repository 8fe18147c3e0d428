/*
 * Builds ICC profile bytes for tests: big-endian fixed-point numbers, XYZ and curve elements, the
 * tags of an RGB display profile, header patches, and readers for tag table entries.
 * SoundDisplayProfile runs SoundDisplayTags through the builder and then WithSoundHeader. The
 * header fields are therefore written over whatever Build produced.
 */
#include "icc/AnatomyProfiles.h"

#include <algorithm>
#include <cmath>

// Rounds to the nearest 1/65536 and stores the result as a big-endian word. For example, 1.0 gives
// 0x00010000 and 0.9642 gives 63190. Negative values wrap through the unsigned cast into two's
// complement.
Bytes S15Fixed16(double value) { return Be32(static_cast<std::uint32_t>(std::lround(value * 65536.0))); }

Bytes XyzElement(double x, double y, double z) {
    return Concat({Ascii("XYZ "), Be32(0), S15Fixed16(x), S15Fixed16(y), S15Fixed16(z)});
}

Bytes GammaCurveElement(double gamma) {
    // The gamma is stored as an 8.8 fixed value: 2.2 * 256 = 563.2 rounds to 563, written as 0x02
    // 0x33. Two zero bytes then pad the element to 16 bytes.
    const auto fixed = static_cast<std::uint16_t>(std::lround(gamma * 256.0));
    return Concat({Ascii("curv"), Be32(0), Be32(1),
                   Bytes{static_cast<std::uint8_t>(fixed >> 8), static_cast<std::uint8_t>(fixed), 0, 0}});
}

Bytes Patched(Bytes profile, std::size_t offset, const Bytes& bytes) {
    // The offset plus the size of `bytes` must lie within `profile`, since nothing checks the
    // bounds.
    std::copy(bytes.begin(), bytes.end(), profile.begin() + static_cast<std::ptrdiff_t>(offset));
    return profile;
}

Bytes WithSoundHeader(Bytes profile) {
    const Bytes date = {0x07, 0xE8, 0, 5, 0, 17, 0, 12, 0, 30, 0, 0};
    profile = Patched(std::move(profile), 8, Be32(0x04300000));
    profile = Patched(std::move(profile), 12, Ascii("mntr"));
    profile = Patched(std::move(profile), 24, date);
    profile = Patched(std::move(profile), 36, Ascii("acsp"));
    return Patched(std::move(profile), 68, Concat({S15Fixed16(0.9642), S15Fixed16(1.0), S15Fixed16(0.8249)}));
}

ProfileBuilder SoundDisplayTags() {
    ProfileBuilder builder;
    builder.Tag("desc", MlucElement({{"enUS", u"Sound display"}}))
        .Tag("cprt", MlucElement({{"enUS", u"No copyright"}}))
        .Tag("wtpt", XyzElement(0.9642, 1.0, 0.8249))
        .Tag("rXYZ", XyzElement(0.4361, 0.2225, 0.0139))
        .Tag("gXYZ", XyzElement(0.3851, 0.7169, 0.0971))
        .Tag("bXYZ", XyzElement(0.1431, 0.0606, 0.7141))
        .Tag("rTRC", GammaCurveElement(2.2))
        .Tag("gTRC", GammaCurveElement(2.2))
        .Tag("bTRC", GammaCurveElement(2.2));
    return builder;
}

Bytes SoundDisplayProfile() { return WithSoundHeader(SoundDisplayTags().Build()); }

namespace {
std::size_t EntryField(const Bytes& profile, std::size_t at) {
    // Reads the big-endian 32-bit value that starts at `at`.
    return (std::size_t{profile[at]} << 24) | (std::size_t{profile[at + 1]} << 16) |
           (std::size_t{profile[at + 2]} << 8) | profile[at + 3];
}
}  // namespace

// The tag count sits at 128, and each 12-byte entry from 132 holds signature, offset and size, so
// +4 picks the offset and +8 the size.
std::size_t EntryOffset(const Bytes& profile, std::size_t index) { return EntryField(profile, 132 + 12 * index + 4); }
std::size_t EntrySize(const Bytes& profile, std::size_t index) { return EntryField(profile, 132 + 12 * index + 8); }
