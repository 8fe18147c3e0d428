/*
 * Computes the profile ID by hashing the profile in seven pieces that put zeros in place of the
 * flags, rendering intent and ID fields. It also formats the ID as lower-case hexadecimal.
 */
#include "icc/ProfileId.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "icc/Md5.h"
#include "icc/TagDirectory.h"

std::optional<TProfileId> ComputeProfileId(const TIccReader& profile) {
    if (profile.Size() < IccHeaderSize) return std::nullopt;
    const std::uint32_t declared = *profile.U32(0);
    const std::size_t size =
        declared >= IccHeaderSize ? std::min<std::size_t>(declared, profile.Size()) : profile.Size();

    static constexpr std::array<std::uint8_t, 16> Zeros{};
    const std::uint8_t* data = profile.Data();
    const TByteSpan pieces[] = {
        {data, HeaderFlagsOffset},
        {Zeros.data(), 4},
        {data + HeaderFlagsOffset + 4, HeaderIntentOffset - HeaderFlagsOffset - 4},
        {Zeros.data(), 4},
        {data + HeaderIntentOffset + 4, HeaderIdOffset - HeaderIntentOffset - 4},
        {Zeros.data(), 16},
        {data + HeaderIdOffset + 16, size - HeaderIdOffset - 16},
    };
    return Md5(pieces);
}

std::string ProfileIdText(const TProfileId& id) {
    std::string text;
    for (const std::uint8_t byte : id) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", unsigned{byte});
        text += hex;
    }
    return text;
}
