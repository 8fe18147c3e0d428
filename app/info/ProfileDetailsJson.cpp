#include "app/info/ProfileDetailsJson.h"

#include <string_view>
#include <type_traits>
#include <variant>

#include "icc/IccNames.h"
#include "icc/ProfileAnatomy.h"
#include "icc/ProfileId.h"

namespace {

std::string SignatureJson(std::uint32_t signature) { return AnsiJsonString(SignatureText(signature)); }

// A name from the ICC's tables, or null for a value it does not define.
std::string NameJson(std::string_view name) { return name.empty() ? "null" : AnsiJsonString(name); }

std::string XyzJson(const TXYZ& xyz) {
    return TJsonArray().Add(JsonNumber(xyz.X)).Add(JsonNumber(xyz.Y)).Add(JsonNumber(xyz.Z)).Text();
}

std::string VersionText(const TProfileHeader& header) {
    return std::to_string(header.VersionMajor()) + "." + std::to_string(header.VersionMinor()) + "." +
           std::to_string(header.VersionBugFix());
}

std::string HeaderJson(const TProfileAnatomy& anatomy) {
    if (!anatomy.Header) return "null";
    const TProfileHeader& header = *anatomy.Header;
    TJsonObject flags;
    flags.Add("value", std::to_string(header.Flags))
        .Add("embedded", JsonBool(header.Flags & FlagEmbedded))
        .Add("independent", JsonBool(!(header.Flags & FlagNotIndependent)));
    TJsonObject attributes;
    attributes.Add("value", std::to_string(header.Attributes))
        .Add("transparency", JsonBool(header.Attributes & AttributeTransparency))
        .Add("matte", JsonBool(header.Attributes & AttributeMatte))
        .Add("negative", JsonBool(header.Attributes & AttributeNegative))
        .Add("blackAndWhite", JsonBool(header.Attributes & AttributeBlackAndWhite));
    TJsonObject json;
    json.Add("size", std::to_string(header.Size))
        .Add("preferredCmm", SignatureJson(header.PreferredCmm))
        .Add("version", AnsiJsonString(VersionText(header)))
        .Add("class", SignatureJson(header.DeviceClass))
        .Add("className", NameJson(DeviceClassName(header.DeviceClass)))
        .Add("colorSpace", SignatureJson(header.ColorSpace))
        .Add("colorSpaceName", NameJson(ColorSpaceName(header.ColorSpace)))
        .Add("connectionSpace", SignatureJson(header.ConnectionSpace))
        .Add("connectionSpaceName", NameJson(ColorSpaceName(header.ConnectionSpace)))
        .Add("created", AnsiJsonString(DateTimeText(header.Created)))
        .Add("signature", SignatureJson(header.FileSignature))
        .Add("platform", SignatureJson(header.Platform))
        .Add("platformName", NameJson(PlatformName(header.Platform)))
        .Add("flags", flags.Text())
        .Add("manufacturer", SignatureJson(header.Manufacturer))
        .Add("model", SignatureJson(header.Model))
        .Add("attributes", attributes.Text())
        .Add("renderingIntent", std::to_string(header.RenderingIntent))
        .Add("renderingIntentName", NameJson(RenderingIntentName(header.RenderingIntent)))
        .Add("illuminant", XyzJson(header.Illuminant))
        .Add("creator", SignatureJson(header.Creator))
        .Add("id", AnsiJsonString(ProfileIdText(header.Id)))
        .Add("computedId", anatomy.ComputedId ? AnsiJsonString(ProfileIdText(*anatomy.ComputedId)) : "null")
        .Add("idMatches", JsonBool(anatomy.IdMatches()));
    return json.Text();
}

std::string ValueJson(const TTextDescriptionValue& value) {
    TJsonObject json;
    json.Add("ascii", AnsiJsonString(value.Ascii))
        .Add("unicodeLanguage", SignatureJson(value.UnicodeLanguage))
        .Add("unicode", JsonString(value.Unicode))
        .Add("scriptCode", std::to_string(value.ScriptCode))
        .Add("scriptCount", std::to_string(value.ScriptCount));
    return json.Text();
}

std::string ValueJson(const TTextValue& value) { return TJsonObject().Add("text", AnsiJsonString(value.Text)).Text(); }

std::string ValueJson(const TLocalizedValue& value) {
    TJsonArray records;
    for (const TLocalizedRecord& record : value.Records) {
        records.Add(TJsonObject()
                        .Add("language", AnsiJsonString(record.Language))
                        .Add("country", AnsiJsonString(record.Country))
                        .Add("text", JsonString(record.Text))
                        .Text());
    }
    return TJsonObject().Add("count", std::to_string(value.StoredCount)).Add("records", records.Text()).Text();
}

std::string ValueJson(const TSignatureValue& value) {
    return TJsonObject()
        .Add("signature", SignatureJson(value.Signature))
        .Add("technologyName", NameJson(TechnologyName(value.Signature)))
        .Text();
}

std::string ValueJson(const TDateTimeValue& value) {
    return TJsonObject().Add("dateTime", AnsiJsonString(DateTimeText(value.Time))).Text();
}

std::string ValueJson(const TMeasurementValue& value) {
    TJsonObject json;
    json.Add("observer", std::to_string(value.Observer))
        .Add("observerName", NameJson(StandardObserverName(value.Observer)))
        .Add("backing", XyzJson(value.Backing))
        .Add("geometry", std::to_string(value.Geometry))
        .Add("geometryName", NameJson(MeasurementGeometryName(value.Geometry)))
        .Add("flare", JsonNumber(value.Flare))
        .Add("illuminant", std::to_string(value.Illuminant))
        .Add("illuminantName", NameJson(StandardIlluminantName(value.Illuminant)));
    return json.Text();
}

std::string ValueJson(const TViewingConditionsValue& value) {
    TJsonObject json;
    json.Add("illuminant", XyzJson(value.Illuminant))
        .Add("surround", XyzJson(value.Surround))
        .Add("illuminantType", std::to_string(value.IlluminantType))
        .Add("illuminantTypeName", NameJson(StandardIlluminantName(value.IlluminantType)));
    return json.Text();
}

std::string ValueJson(const TChromaticityValue& value) {
    TJsonArray channels;
    for (const TChromaticity& xy : value.Channels) {
        channels.Add(TJsonArray().Add(JsonNumber(xy.x)).Add(JsonNumber(xy.y)).Text());
    }
    TJsonObject json;
    json.Add("channels", std::to_string(value.StoredChannels))
        .Add("encoding", std::to_string(value.Encoding))
        .Add("encodingName", NameJson(ColorantEncodingName(value.Encoding)))
        .Add("xy", channels.Text());
    return json.Text();
}

std::string ValueJson(const TNamedColorsValue& value) {
    TJsonObject json;
    json.Add("count", std::to_string(value.Count))
        .Add("deviceChannels", std::to_string(value.DeviceChannels))
        .Add("prefix", AnsiJsonString(value.Prefix))
        .Add("suffix", AnsiJsonString(value.Suffix));
    return json.Text();
}

std::string TagJson(const TProfileAnatomy& anatomy, const TTagInfo& tag) {
    TJsonObject json;
    json.Add("signature", SignatureJson(tag.Entry.Signature))
        .Add("name", NameJson(TagName(tag.Entry.Signature)))
        .Add("offset", std::to_string(tag.Entry.Offset))
        .Add("size", std::to_string(tag.Entry.Size))
        .Add("inside", JsonBool(tag.Inside));
    if (!tag.Inside) return json.Text();
    json.Add("type", SignatureJson(tag.Type));
    if (tag.SharedWith) {
        json.Add("sharedWith", SignatureJson(anatomy.Tags[*tag.SharedWith].Entry.Signature));
        return json.Text();
    }
    std::visit(
        [&](const auto& value) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                json.Add("value", ValueJson(value));
            }
        },
        tag.Value);
    return json.Text();
}

std::string TagsJson(const TProfileAnatomy& anatomy) {
    TJsonArray tags;
    for (const TTagInfo& tag : anatomy.Tags) tags.Add(TagJson(anatomy, tag));
    return tags.Text();
}

std::string ChecksJson(const TProfileAnatomy& anatomy) {
    TJsonArray checks;
    for (const TProfileCheck& check : anatomy.Checks) {
        checks.Add(TJsonObject()
                       .Add("level", AnsiJsonString(CheckLevelName(check.Level)))
                       .Add("code", AnsiJsonString(check.Code))
                       .Add("text", AnsiJsonString(check.Text))
                       .Text());
    }
    return checks.Text();
}

}  // namespace

void AddProfileDetails(TJsonObject& line, const TProfileAnatomy& anatomy) {
    line.Add("header", HeaderJson(anatomy)).Add("tags", TagsJson(anatomy)).Add("checks", ChecksJson(anatomy));
}
