/*
 * Gives the profiles embedded at build time. sRGB and Adobe RGB come back as spans over the static
 * arrays, with no copy, valid for the whole run. The CMYK profile is inflated with zlib into a new
 * vector on each call.
 */
#include "icc/BuiltinProfiles.h"

#include <zlib.h>

#include "core/QvException.h"

extern const unsigned char BuiltinSRGBBytes[];
extern const std::size_t BuiltinSRGBBytesSize;
extern const unsigned char BuiltinAdobeRGB1998Bytes[];
extern const std::size_t BuiltinAdobeRGB1998BytesSize;
extern const unsigned char BuiltinCMYKZlibBytes[];
extern const std::size_t BuiltinCMYKZlibBytesSize;

std::span<const std::uint8_t> BuiltinSRGBProfile() { return {BuiltinSRGBBytes, BuiltinSRGBBytesSize}; }

std::span<const std::uint8_t> BuiltinAdobeRGB1998Profile() {
    return {BuiltinAdobeRGB1998Bytes, BuiltinAdobeRGB1998BytesSize};
}

std::vector<std::uint8_t> InflateBuiltinCMYKProfile() {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw EQvException(L"Cannot inflate the built-in CMYK profile.");
    stream.next_in = const_cast<Bytef*>(BuiltinCMYKZlibBytes);
    stream.avail_in = static_cast<uInt>(BuiltinCMYKZlibBytesSize);

    std::vector<std::uint8_t> profile;
    int result = Z_OK;
    // Each round adds 64 KiB of room, lets inflate fill it, then trims the unused tail. Any result
    // other than Z_OK ends the loop.
    while (result == Z_OK) {
        const std::size_t done = profile.size();
        profile.resize(done + 64 * 1024);
        stream.next_out = profile.data() + done;
        stream.avail_out = static_cast<uInt>(profile.size() - done);
        result = inflate(&stream, Z_NO_FLUSH);
        profile.resize(profile.size() - stream.avail_out);
    }
    // The zlib state is freed before the check, so it is released on success and on damage alike.
    inflateEnd(&stream);
    if (result != Z_STREAM_END) throw EQvException(L"The built-in CMYK profile is damaged.");
    return profile;
}
