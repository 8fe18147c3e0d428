#pragma once

#include <optional>
#include <string>

#include "icc/IccReader.h"
#include "icc/ProfileHeader.h"

// The profile ID as the ICC defines it: the MD5 of the whole profile with the
// header's flags, rendering intent and ID fields seen as zeros. The profile is
// its header's declared size, cut to the bytes present. Nothing when the
// bytes are shorter than a header or the platform's hash cannot be used.
std::optional<TProfileId> ComputeProfileId(const TIccReader& profile);

// The ID in lower-case hexadecimal, as MD5 tools print it.
std::string ProfileIdText(const TProfileId& id);
