#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

using TMd5Digest = std::array<std::uint8_t, 16>;
using TByteSpan = std::span<const std::uint8_t>;

// The MD5 digest of the pieces one after the other, by the platform's hash
// (BCrypt on Windows, nettle elsewhere). Nothing when the platform's hash
// cannot be used.
std::optional<TMd5Digest> Md5(std::span<const TByteSpan> pieces);
