#include <algorithm>
#include <initializer_list>

#include "icc/CheckText.h"
#include "icc/IccNames.h"
#include "icc/ProfileAnatomy.h"

namespace {

using TSignatures = std::initializer_list<std::uint32_t>;

// Joins quoted signatures as prose: one gives "a", two give "a and b", three give "a, b and c".
// For three, i=1 adds ", " and i=2 (where i+1 equals the size) adds " and ". An empty list gives
// an empty string.
std::string SignatureList(const std::vector<std::uint32_t>& signatures) {
    std::string text;
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        if (i > 0) text += i + 1 == signatures.size() ? " and " : ", ";
        text += QuotedSignature(signatures[i]);
    }
    return text;
}

// Keeps the order of the given signatures, so messages list the tags in the order the caller wrote
// them.
std::vector<std::uint32_t> Missing(const TProfileAnatomy& anatomy, TSignatures signatures) {
    std::vector<std::uint32_t> missing;
    for (const std::uint32_t signature : signatures) {
        if (!anatomy.FindTag(signature)) missing.push_back(signature);
    }
    return missing;
}

std::string ClassText(const TProfileHeader& header) {
    return "the class " + QuotedSignature(header.DeviceClass) + " (" +
           std::string(DeviceClassName(header.DeviceClass)) + ")";
}

// Tags the ICC requires for the class that programs can do without.
void RequireTags(const TProfileAnatomy& anatomy, TSignatures signatures, std::vector<TProfileCheck>& checks) {
    // Each absent tag becomes its own warning, naming the tag and the profile's class.
    for (const std::uint32_t signature : Missing(anatomy, signatures)) {
        const std::string_view name = TagName(signature);
        AddCheck(checks, TCheckLevel::Warning, "missing-tag",
                 "The tag " + QuotedSignature(signature) + " (" + std::string(name) + ") that the ICC requires for " +
                     ClassText(*anatomy.Header) + " is missing.");
    }
}

// Tags without which the profile cannot convert colours.
void RequireTransform(const TProfileAnatomy& anatomy, TSignatures signatures, std::vector<TProfileCheck>& checks) {
    // All absent tags share one error, and the verb agrees with their count. Two missing tags give
    // "... 'rXYZ' and 'gXYZ' are missing."
    const std::vector<std::uint32_t> missing = Missing(anatomy, signatures);
    if (missing.empty()) return;
    AddCheck(checks, TCheckLevel::Error, "missing-transform",
             "The profile cannot convert colours: " + SignatureList(missing) + (missing.size() > 1 ? " are" : " is") +
                 " missing.");
}

// A device-to-PCS table, or the alternative the class allows: tone curves for
// gray, colorants and tone curves for RGB.
void RequireInputTransform(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    // An existing A2B0 satisfies every colour space; without it, the space decides what must be
    // there instead.
    const std::uint32_t space = anatomy.Header->ColorSpace;
    // What an unknown colour space needs cannot be said.
    if (anatomy.FindTag(IccSignature("A2B0")) || ColorSpaceChannels(space) == 0) return;
    // Gray needs only its tone curve. RGB needs all six colorant and curve tags, and any missing
    // ones are reported together as one error.
    if (space == IccSignature("GRAY")) {
        RequireTransform(anatomy, {IccSignature("kTRC")}, checks);
    } else if (space == IccSignature("RGB ")) {
        RequireTransform(anatomy,
                         {IccSignature("rXYZ"), IccSignature("gXYZ"), IccSignature("bXYZ"), IccSignature("rTRC"),
                          IccSignature("gTRC"), IccSignature("bTRC")},
                         checks);
    } else {
        // Other known spaces have no alternative to the device-to-PCS table.
        RequireTransform(anatomy, {IccSignature("A2B0")}, checks);
    }
}

}  // namespace

void CheckRequiredTags(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    const TProfileHeader& header = *anatomy.Header;
    const std::uint32_t deviceClass = header.DeviceClass;
    // A class without a name returns before any check, so an unknown class yields no findings at
    // all.
    if (DeviceClassName(deviceClass).empty()) return;

    RequireTags(anatomy, {IccSignature("desc"), IccSignature("cprt")}, checks);
    // Device links are exempt from the white point requirement.
    if (deviceClass != IccSignature("link")) RequireTags(anatomy, {IccSignature("wtpt")}, checks);

    const bool gray = header.ColorSpace == IccSignature("GRAY");
    switch (deviceClass) {
        case IccSignature("scnr"):
            RequireInputTransform(anatomy, checks);
            break;
        // Monitors whose space is known but neither gray nor RGB also get a warning when B2A0 is
        // absent.
        case IccSignature("mntr"):
            RequireInputTransform(anatomy, checks);
            if (!gray && header.ColorSpace != IccSignature("RGB ") && ColorSpaceChannels(header.ColorSpace) > 0) {
                RequireTags(anatomy, {IccSignature("B2A0")}, checks);
            }
            break;
        case IccSignature("prtr"):
            // Gray printers may rely on a tone curve. Other printers need both directions to
            // convert, and the other intents and the gamut tag only warn.
            if (gray) {
                RequireInputTransform(anatomy, checks);
            } else {
                RequireTransform(anatomy, {IccSignature("A2B0"), IccSignature("B2A0")}, checks);
                RequireTags(anatomy,
                            {IccSignature("A2B1"), IccSignature("B2A1"), IccSignature("A2B2"), IccSignature("B2A2"),
                             IccSignature("gamt")},
                            checks);
            }
            break;
        // A device link needs only its forward table to convert. The profile sequence tag is a
        // warning.
        case IccSignature("link"):
            RequireTransform(anatomy, {IccSignature("A2B0")}, checks);
            RequireTags(anatomy, {IccSignature("pseq")}, checks);
            break;
        case IccSignature("spac"):
            RequireTransform(anatomy, {IccSignature("A2B0"), IccSignature("B2A0")}, checks);
            break;
        case IccSignature("abst"):
            RequireTransform(anatomy, {IccSignature("A2B0")}, checks);
            break;
        case IccSignature("nmcl"):
            RequireTransform(anatomy, {IccSignature("ncl2")}, checks);
            break;
        // Any other named class gets only the common checks above.
        default:
            break;
    }
}
