/*
 * Checks that each tag the rule table lists holds an element type the ICC allows for it.
 * AllowedTypes builds the table once. CheckTagTypes looks up each entry's signature there and
 * compares the entry's element type with the allowed list. A wrong type in a transform tag is an
 * error, while elsewhere it is a warning; tags not in the table are not checked.
 */
#include <algorithm>
#include <iterator>
#include <vector>

#include "icc/CheckText.h"
#include "icc/ProfileAnatomy.h"

namespace {

// The element types the ICC allows for a tag, in versions 2 and 4 together.
// Transform tags are those the conversion of colours reads: a wrong type there
// makes the profile unusable.
struct TAllowedTypes {
    // The tag signature the rule applies to.
    std::uint32_t Tag;
    // The element type signatures accepted for that tag.
    std::vector<std::uint32_t> Types;
    // Chooses error over warning when the type is wrong.
    bool Transform;
};

const std::vector<TAllowedTypes>& AllowedTypes() {
    // These locals are computed on every call, but only the static's initialiser on the first call
    // reads them; later calls return the same table.
    const std::uint32_t mft1 = IccSignature("mft1"), mft2 = IccSignature("mft2");
    const std::uint32_t mAB = IccSignature("mAB "), mBA = IccSignature("mBA ");
    const std::uint32_t xyz = IccSignature("XYZ "), curv = IccSignature("curv"), para = IccSignature("para");
    const std::uint32_t desc = IccSignature("desc"), mluc = IccSignature("mluc"), text = IccSignature("text");
    const std::uint32_t sig = IccSignature("sig ");
    static const std::vector<TAllowedTypes> table = {
        {IccSignature("A2B0"), {mft1, mft2, mAB}, true},
        {IccSignature("A2B1"), {mft1, mft2, mAB}, true},
        {IccSignature("A2B2"), {mft1, mft2, mAB}, true},
        {IccSignature("B2A0"), {mft1, mft2, mBA}, true},
        {IccSignature("B2A1"), {mft1, mft2, mBA}, true},
        {IccSignature("B2A2"), {mft1, mft2, mBA}, true},
        {IccSignature("gamt"), {mft1, mft2, mBA}, false},
        {IccSignature("pre0"), {mft1, mft2, mAB, mBA}, false},
        {IccSignature("pre1"), {mft1, mft2, mAB, mBA}, false},
        {IccSignature("pre2"), {mft1, mft2, mAB, mBA}, false},
        {IccSignature("rXYZ"), {xyz}, true},
        {IccSignature("gXYZ"), {xyz}, true},
        {IccSignature("bXYZ"), {xyz}, true},
        {IccSignature("rTRC"), {curv, para}, true},
        {IccSignature("gTRC"), {curv, para}, true},
        {IccSignature("bTRC"), {curv, para}, true},
        {IccSignature("kTRC"), {curv, para}, true},
        {IccSignature("wtpt"), {xyz}, false},
        {IccSignature("bkpt"), {xyz}, false},
        {IccSignature("lumi"), {xyz}, false},
        {IccSignature("chad"), {IccSignature("sf32")}, false},
        {IccSignature("chrm"), {IccSignature("chrm")}, false},
        {IccSignature("clro"), {IccSignature("clro")}, false},
        {IccSignature("clrt"), {IccSignature("clrt")}, false},
        {IccSignature("clot"), {IccSignature("clrt")}, false},
        {IccSignature("cprt"), {text, mluc}, false},
        {IccSignature("desc"), {desc, mluc}, false},
        {IccSignature("dmnd"), {desc, mluc}, false},
        {IccSignature("dmdd"), {desc, mluc}, false},
        {IccSignature("vued"), {desc, mluc}, false},
        {IccSignature("targ"), {text}, false},
        {IccSignature("tech"), {sig}, false},
        {IccSignature("ciis"), {sig}, false},
        {IccSignature("rig0"), {sig}, false},
        {IccSignature("rig2"), {sig}, false},
        {IccSignature("calt"), {IccSignature("dtim")}, false},
        {IccSignature("meas"), {IccSignature("meas")}, false},
        {IccSignature("view"), {IccSignature("view")}, false},
        {IccSignature("ncl2"), {IccSignature("ncl2")}, true},
        {IccSignature("pseq"), {IccSignature("pseq")}, false},
        {IccSignature("psid"), {IccSignature("psid")}, false},
        {IccSignature("cicp"), {IccSignature("cicp")}, false},
        {IccSignature("meta"), {IccSignature("dict")}, false},
        {IccSignature("vcgt"), {IccSignature("vcgt")}, false},
    };
    return table;
}

}  // namespace

void CheckTagTypes(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    const auto& table = AllowedTypes();
    for (const TTagInfo& tag : anatomy.Tags) {
        // Entries outside the file or shorter than 4 bytes cannot hold a type signature, so they
        // are skipped.
        if (!tag.Inside || tag.Entry.Size < 4) continue;
        // A linear search in which the first matching rule wins.
        const auto rule = std::find_if(table.begin(), table.end(), [&](const TAllowedTypes& allowed) {
            return allowed.Tag == tag.Entry.Signature;
        });
        // Tags the table does not list produce no finding.
        if (rule == table.end()) continue;
        if (std::find(rule->Types.begin(), rule->Types.end(), tag.Type) != rule->Types.end()) continue;
        AddCheck(checks, rule->Transform ? TCheckLevel::Error : TCheckLevel::Warning, "tag-type",
                 "Tag " + QuotedSignature(tag.Entry.Signature) + " holds an element of type " +
                     QuotedSignature(tag.Type) + ", which the ICC does not allow for it.");
    }
}
