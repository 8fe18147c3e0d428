/*
 * Builds a profile's anatomy. It reads the header, computes the ID when a header exists, reads the
 * tag table with each element decoded at most once, and then runs the check groups. Decoding keeps
 * two maps: one keyed by offset and size links repeated entries to their first, and the other
 * holds decoded byte ranges so overlapping elements are skipped. Checks past the header run only
 * with a header, and required tags are checked only for a complete table.
 */
#include "icc/ProfileAnatomy.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "icc/ProfileId.h"

bool TProfileAnatomy::IdMatches() const { return Header && Header->HasId() && ComputedId == Header->Id; }

bool TProfileAnatomy::HasErrors() const {
    return std::any_of(Checks.begin(), Checks.end(),
                       [](const TProfileCheck& check) { return check.Level == TCheckLevel::Error; });
}

// Entries outside the file are passed over even when their signature matches, so a returned tag
// always has a read type.
const TTagInfo* TProfileAnatomy::FindTag(std::uint32_t signature) const {
    const auto found = std::find_if(
        Tags.begin(), Tags.end(), [&](const TTagInfo& tag) { return tag.Entry.Signature == signature && tag.Inside; });
    return found == Tags.end() ? nullptr : &*found;
}

namespace {

// The byte ranges of the elements decoded so far. An element that overlaps
// one of them is not decoded (a check reports the overlap): so the decoding
// of all tags together reads each byte of the file at most once, however
// the table arranges its entries.
class TDecodedRanges {
public:
    bool Overlaps(std::uint64_t begin, std::uint64_t end) const {
        // The first range starting at or after `begin` overlaps if it starts before `end`. Stored
        // ranges never overlap one another, so only the range just before can reach past `begin`.
        // For example, with [10,20) stored, [15,30) finds its predecessor ending at 20, which is
        // past 15.
        const auto next = fRanges.lower_bound(begin);
        if (next != fRanges.end() && next->first < end) return true;
        return next != fRanges.begin() && std::prev(next)->second > begin;
    }
    void Add(std::uint64_t begin, std::uint64_t end) { fRanges.emplace(begin, end); }

private:
    std::map<std::uint64_t, std::uint64_t> fRanges;  // begin to end
};

std::vector<TTagInfo> ReadTags(const TIccReader& profile) {
    std::vector<TTagEntry> entries = ReadTagDirectory(profile);
    if (entries.size() > MaxAnalyzedTags) entries.resize(MaxAnalyzedTags);

    std::vector<TTagInfo> tags;
    tags.reserve(entries.size());
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> firstOfElement;
    TDecodedRanges decoded;
    for (const TTagEntry& entry : entries) {
        TTagInfo tag;
        tag.Entry = entry;
        if (const auto element = profile.Sub(entry.Offset, entry.Size)) {
            tag.Inside = true;
            tag.Type = ElementType(*element);
            // An entry repeating both offset and size gets SharedWith pointing at the first such
            // entry. One that only partly overlaps a decoded range is left without a value.
            const auto [first, added] = firstOfElement.emplace(std::make_pair(entry.Offset, entry.Size), tags.size());
            const std::uint64_t begin = entry.Offset;
            const std::uint64_t end = begin + entry.Size;
            if (added && !decoded.Overlaps(begin, end)) {
                tag.Value = DecodeTagValue(*element);
                // A zero-size element is not recorded, because a range [5,5) would make a later
                // element starting at 5 count as overlapping.
                if (end > begin) decoded.Add(begin, end);
            } else if (!added) {
                tag.SharedWith = first->second;
            }
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

}  // namespace

TProfileAnatomy AnalyzeProfile(const TIccReader& profile) {
    TProfileAnatomy anatomy;
    anatomy.FileSize = profile.Size();
    anatomy.Header = ReadProfileHeader(profile);
    if (anatomy.Header) anatomy.ComputedId = ComputeProfileId(profile);
    anatomy.StoredTagCount = StoredTagCount(profile);
    anatomy.Tags = ReadTags(profile);

    std::vector<TProfileCheck> checks;
    CheckHeader(profile, anatomy, checks);
    if (anatomy.Header) {
        CheckTagTable(profile, anatomy, checks);
        // A table cut short does not say which tags the profile has.
        const bool tableComplete =
            anatomy.StoredTagCount &&
            anatomy.Tags.size() == std::min<std::size_t>(*anatomy.StoredTagCount, MaxAnalyzedTags);
        if (tableComplete) CheckRequiredTags(anatomy, checks);
        CheckTagTypes(anatomy, checks);
        CheckTexts(profile, anatomy, checks);
    }
    anatomy.Checks = std::move(checks);
    return anatomy;
}
