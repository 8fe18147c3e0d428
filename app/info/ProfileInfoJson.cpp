/*
 * Builds the JSON lines that chromadex-info prints for each profile. ProfileInfoObject fills in
 * the path and the profile's properties. ProfileInfoJson prints that object as it is, and
 * ProfileDetailsJson appends what ReadProfileDetails finds in the raw bytes. ProfileErrorJson
 * pairs a path with a message instead.
 */
#include "app/info/ProfileInfoJson.h"

#include "app/info/ProfileDetailsJson.h"
#include "icc/ProfileDetails.h"
#include "icc/QvICC.h"

namespace {

// The narrow text properties go through AnsiJsonString and the wide ones through JsonString;
// rawLength is added as its decimal digits.
TJsonObject ProfileInfoObject(const std::wstring& path, const TQvICC& profile) {
    TJsonObject line;
    line.Add("path", JsonString(path))
        .Add("copyright", AnsiJsonString(profile.Copyright()))
        .Add("description", AnsiJsonString(profile.Description()))
        .Add("descriptionUnicode", JsonString(profile.DescriptionUnicode()))
        .Add("inputColorSpace", AnsiJsonString(profile.InputColorSpace()))
        .Add("outputColorSpace", AnsiJsonString(profile.OutputColorSpace()))
        .Add("rawLength", std::to_string(profile.RawLength()))
        .Add("valid", JsonBool(profile.IsValid()));
    return line;
}

}  // namespace

std::string ProfileInfoJson(const std::wstring& path, const TQvICC& profile) {
    return ProfileInfoObject(path, profile).Text();
}

std::string ProfileDetailsJson(const std::wstring& path, const TQvICC& profile) {
    TJsonObject line = ProfileInfoObject(path, profile);
    // A negative RawLength becomes 0, so the reader gets zero bytes instead of the huge size_t
    // that casting a negative value would give.
    const auto length = static_cast<std::size_t>(profile.RawLength() > 0 ? profile.RawLength() : 0);
    AddProfileDetails(line, ReadProfileDetails(TIccReader(profile.Raw(), length)));
    return line.Text();
}

std::string ProfileErrorJson(const std::wstring& path, const std::wstring& message) {
    TJsonObject line;
    line.Add("path", JsonString(path)).Add("error", JsonString(message));
    return line.Text();
}
