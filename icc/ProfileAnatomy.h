#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "icc/IccReader.h"
#include "icc/ProfileChecks.h"
#include "icc/ProfileHeader.h"
#include "icc/TagDirectory.h"
#include "icc/TagValues.h"

// One entry of the tag table with what its element holds.
struct TTagInfo {
    TTagEntry Entry;
    // Whether the element lies wholly inside the file; only then are its type
    // and value read.
    bool Inside = false;
    std::uint32_t Type = 0;
    // The index of the first earlier entry with the same offset and size: the
    // element is shared, and its value is given only at that entry.
    std::optional<std::size_t> SharedWith;
    TTagValue Value;
};

// Everything the bytes of a profile say, and what is wrong with them. Built
// from the bytes alone; what cannot be read is absent, and a check says why.
struct TProfileAnatomy {
    std::size_t FileSize = 0;
    std::optional<TProfileHeader> Header;
    // The MD5 profile ID of the bytes; absent for a file shorter than a header.
    std::optional<TProfileId> ComputedId;
    std::optional<std::uint32_t> StoredTagCount;
    // The entries as stored, at most MaxAnalyzedTags of them.
    std::vector<TTagInfo> Tags;
    std::vector<TProfileCheck> Checks;

    // The stored ID is set and equals the computed one.
    bool IdMatches() const;
    bool HasErrors() const;
    // The first entry with `signature` whose element lies inside.
    const TTagInfo* FindTag(std::uint32_t signature) const;
};

// Profiles have a few dozen tags; a table that claims more than this is
// examined only this far, so that no count in the file sizes the work.
constexpr std::size_t MaxAnalyzedTags = 1000;

// Never raises for bad data and never reads outside `profile`.
TProfileAnatomy AnalyzeProfile(const TIccReader& profile);
