/*
 * Checks the layout of the tag table: the stored count against the file's size, where each entry
 * points, overlaps between elements, and repeated signatures. CheckTagTable runs these four checks
 * in a fixed order, and each appends to checks. Count findings therefore come first, then
 * placement, overlap and duplicate findings. Every check reads the entries already gathered in
 * anatomy.Tags, together with the profile's size, and none of them changes the anatomy.
 */
#include <algorithm>
#include <map>

#include "icc/CheckText.h"
#include "icc/ProfileAnatomy.h"

namespace {

std::string Placed(const TTagEntry& entry) {
    return "Tag " + QuotedSignature(entry.Signature) + " (offset " + std::to_string(entry.Offset) + ", size " +
           std::to_string(entry.Size) + ")";
}

// Where the tag table ends: after the entries it lists, or at the last entry
// the file holds.
std::size_t TableEnd(const TIccReader& profile, const TProfileAnatomy& anatomy) {
    // A file shorter than TagTableStart holds no entry, so the table ends where it would start;
    // this also keeps the subtraction below from wrapping.
    if (profile.Size() < TagTableStart) return TagTableStart;
    // Counts only whole entries; trailing bytes shorter than one entry are ignored.
    const std::size_t held = (profile.Size() - TagTableStart) / TagEntrySize;
    // A missing count counts as zero, and a count larger than the file can hold is clipped to the
    // entries actually present.
    return TagTableStart + TagEntrySize * std::min<std::size_t>(anatomy.StoredTagCount.value_or(0), held);
}

void CheckCount(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    if (!anatomy.StoredTagCount) {
        AddCheck(checks, TCheckLevel::Error, "tag-table-cut", "The file ends before the tag count at byte 128.");
        return;
    }
    const std::size_t held = (profile.Size() - TagTableStart) / TagEntrySize;
    // A count the file cannot hold is an error. Only a count that fits is compared with
    // MaxAnalyzedTags, so a table that is both cut and large gets only the error.
    if (*anatomy.StoredTagCount > held) {
        AddCheck(checks, TCheckLevel::Error, "tag-table-cut",
                 "The tag table lists " + std::to_string(*anatomy.StoredTagCount) + " tags, but the file holds only " +
                     std::to_string(held) + " entries.");
    } else if (*anatomy.StoredTagCount > MaxAnalyzedTags) {
        AddCheck(checks, TCheckLevel::Warning, "tag-count-large",
                 "The tag table lists " + std::to_string(*anatomy.StoredTagCount) + " tags; only the first " +
                     std::to_string(MaxAnalyzedTags) + " are examined.");
    }
}

void CheckPlacement(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    const std::size_t tableEnd = TableEnd(profile, anatomy);
    for (const TTagInfo& tag : anatomy.Tags) {
        const TTagEntry& entry = tag.Entry;
        // An entry reaching past the file gets one error and skips the remaining placement checks.
        if (!tag.Inside) {
            AddCheck(
                checks, TCheckLevel::Error, "tag-outside",
                Placed(entry) + " reaches past the end of the file (" + std::to_string(profile.Size()) + " bytes).");
            continue;
        }
        // Uses the end computed from the entries the file actually holds, so a cut table does not
        // push the boundary past the file.
        if (entry.Offset < tableEnd) {
            AddCheck(checks, TCheckLevel::Error, "tag-in-table",
                     Placed(entry) + " starts inside the header or the tag table, which end at byte " +
                         std::to_string(tableEnd) + ".");
        }
        if (entry.Size < 8) {
            AddCheck(checks, TCheckLevel::Error, "tag-too-small",
                     Placed(entry) + " is too small to hold an element type and its reserved bytes.");
        }
        // Misalignment is only a warning, unlike the checks above.
        if (entry.Offset % 4 != 0) {
            AddCheck(checks, TCheckLevel::Warning, "tag-misaligned",
                     Placed(entry) + " does not start on a 4-byte boundary.");
        }
    }
}

// Elements that overlap without being the same element: sorted by offset, each
// is compared with the one reaching furthest among those before it.
void CheckOverlaps(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    std::vector<const TTagInfo*> elements;
    for (const TTagInfo& tag : anatomy.Tags) {
        // Entries outside the file, entries marked as sharing another tag's element, and empty
        // entries are left out. Tags that point at one element are therefore never reported
        // against each other.
        if (tag.Inside && !tag.SharedWith && tag.Entry.Size > 0) elements.push_back(&tag);
    }
    // The stable sort keeps table order among equal offsets, so which of two same-offset entries
    // becomes the furthest follows the table.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const TTagInfo* a, const TTagInfo* b) { return a->Entry.Offset < b->Entry.Offset; });
    const TTagInfo* furthest = nullptr;
    for (const TTagInfo* tag : elements) {
        const auto end = [](const TTagInfo* t) { return std::uint64_t{t->Entry.Offset} + t->Entry.Size; };
        // Example: A covers 0..100, B covers 10..20, C covers 50..60. B and C are both reported
        // against A, since A stays furthest. The end is computed in 64 bits, so offset plus size
        // cannot wrap.
        if (furthest && tag->Entry.Offset < end(furthest)) {
            AddCheck(checks, TCheckLevel::Warning, "tag-overlap",
                     Placed(furthest->Entry) + " and " + Placed(tag->Entry) + " overlap without sharing one element.");
        }
        if (!furthest || end(tag) > end(furthest)) furthest = tag;
    }
}

void CheckDuplicates(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    std::map<std::uint32_t, std::size_t> counts;
    // Counts every entry, including those outside the file.
    for (const TTagInfo& tag : anatomy.Tags) ++counts[tag.Entry.Signature];
    for (const TTagInfo& tag : anatomy.Tags) {
        const auto found = counts.find(tag.Entry.Signature);
        if (found == counts.end() || found->second < 2) continue;
        AddCheck(checks, TCheckLevel::Warning, "tag-duplicate",
                 "Tag " + QuotedSignature(tag.Entry.Signature) + " appears " + std::to_string(found->second) +
                     " times in the tag table; programs read only one of them.");
        // Erasing after the first report gives one warning per repeated signature; later entries
        // with it find nothing and are skipped.
        counts.erase(found);
    }
}

}  // namespace

void CheckTagTable(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    CheckCount(profile, anatomy, checks);
    CheckPlacement(profile, anatomy, checks);
    CheckOverlaps(anatomy, checks);
    CheckDuplicates(anatomy, checks);
}
