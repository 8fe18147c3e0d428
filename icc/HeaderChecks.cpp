/*
 * Checks the profile header that TProfileAnatomy parsed and adds one TProfileCheck through
 * AddCheck for each problem found. Without a parsed header it reports only the short file.
 * Otherwise every test runs on its own, so a file lacking 'acsp' still has its size, class,
 * spaces, intent, date, illuminant and ID tested. Errors mark fields a reader cannot interpret;
 * warnings mark values that are odd but can still be read.
 */
#include <cmath>

#include "icc/CheckText.h"
#include "icc/IccNames.h"
#include "icc/ProfileAnatomy.h"
#include "icc/ProfileId.h"

namespace {

// The D50 white of the connection space, allowing for the rounding of the
// fixed-point numbers writers store it in.
bool IsD50(const TXYZ& xyz) {
    // The tolerance applies to X, Y and Z separately: a component 0.0003 away from D50White
    // passes, while one 0.0008 away fails.
    constexpr double Tolerance = 0.0005;
    return std::fabs(xyz.X - D50White.X) < Tolerance && std::fabs(xyz.Y - D50White.Y) < Tolerance &&
           std::fabs(xyz.Z - D50White.Z) < Tolerance;
}

}  // namespace

void CheckHeader(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    // Every later test reads the header, so without one nothing else can be checked.
    if (!anatomy.Header) {
        AddCheck(checks, TCheckLevel::Error, "file-too-short",
                 "The file is " + std::to_string(profile.Size()) +
                     " bytes long, shorter than the 128-byte header of an ICC profile.");
        return;
    }
    const TProfileHeader& header = *anatomy.Header;
    if (header.FileSignature != IccSignature("acsp")) {
        AddCheck(checks, TCheckLevel::Error, "not-a-profile",
                 "The header does not carry the signature 'acsp' at byte 36: this is not an ICC profile, or it is "
                 "damaged.");
    }
    // A declared size larger than the file is an error, because bytes the header counts on are
    // absent; bytes left over are only a warning. The subtraction in the message runs only on the
    // smaller-header branch, so it cannot wrap: a header of 3000 in a 3144-byte file reports 144
    // extra bytes.
    if (header.Size > profile.Size()) {
        AddCheck(checks, TCheckLevel::Error, "size-cut",
                 "The header declares " + std::to_string(header.Size) + " bytes but the file has only " +
                     std::to_string(profile.Size()) + ": the profile is cut off.");
    } else if (header.Size < profile.Size()) {
        AddCheck(checks, TCheckLevel::Warning, "size-extra",
                 "The file has " + std::to_string(profile.Size() - header.Size) + " bytes after the " +
                     std::to_string(header.Size) + " bytes its header declares.");
    }
    // Only the major version is judged, so 4.7 passes while 3.0 or 5.0 gets a warning.
    if (header.VersionMajor() != 2 && header.VersionMajor() != 4) {
        AddCheck(checks, TCheckLevel::Warning, "version-unknown",
                 "The profile declares version " + std::to_string(header.VersionMajor()) + "." +
                     std::to_string(header.VersionMinor()) + "; ICC profiles are version 2 or 4.");
    }
    // In a device link the connection-space field holds the output colour space, so it is tested
    // against the whole colour-space table instead of just XYZ and Lab.
    const bool deviceLink = header.DeviceClass == IccSignature("link");
    if (DeviceClassName(header.DeviceClass).empty()) {
        AddCheck(checks, TCheckLevel::Error, "class-unknown",
                 "The profile class " + QuotedSignature(header.DeviceClass) + " is not one the ICC defines.");
    }
    if (ColorSpaceChannels(header.ColorSpace) == 0) {
        AddCheck(checks, TCheckLevel::Error, "color-space-unknown",
                 "The data colour space " + QuotedSignature(header.ColorSpace) + " is not one the ICC defines.");
    }
    if (deviceLink && ColorSpaceChannels(header.ConnectionSpace) == 0) {
        AddCheck(checks, TCheckLevel::Error, "pcs-invalid",
                 "The output colour space " + QuotedSignature(header.ConnectionSpace) +
                     " of this device link is not one the ICC defines.");
    } else if (!deviceLink && header.ConnectionSpace != IccSignature("XYZ ") &&
               header.ConnectionSpace != IccSignature("Lab ")) {
        AddCheck(checks, TCheckLevel::Error, "pcs-invalid",
                 "The connection space " + QuotedSignature(header.ConnectionSpace) + " is neither 'XYZ ' nor 'Lab '.");
    }
    // The intent table holds only 0 to 3, so any larger value finds no name.
    if (RenderingIntentName(header.RenderingIntent).empty()) {
        AddCheck(checks, TCheckLevel::Warning, "intent-unknown",
                 "The rendering intent " + std::to_string(header.RenderingIntent) +
                     " is not one of the four the ICC defines (0 to 3).");
    }
    if (!IsValidDateTime(header.Created)) {
        AddCheck(checks, TCheckLevel::Warning, "date-invalid",
                 "The creation date " + DateTimeText(header.Created) + " is not a valid date and time.");
    }
    if (!IsD50(header.Illuminant)) {
        AddCheck(checks, TCheckLevel::Warning, "illuminant-not-d50",
                 "The connection space illuminant is X " + FixedNumber(header.Illuminant.X, 4) + ", Y " +
                     FixedNumber(header.Illuminant.Y, 4) + ", Z " + FixedNumber(header.Illuminant.Z, 4) +
                     " instead of D50 (0.9642, 1.0000, 0.8249).");
    }
    // The IDs are compared only when the header carries one and an MD5 was computed; otherwise
    // there is nothing to compare.
    if (header.HasId() && anatomy.ComputedId && *anatomy.ComputedId != header.Id) {
        AddCheck(checks, TCheckLevel::Warning, "id-mismatch",
                 "The stored profile ID " + ProfileIdText(header.Id) + " differs from the MD5 of the profile, " +
                     ProfileIdText(*anatomy.ComputedId) + ": the profile was changed after its ID was written.");
    }
}
