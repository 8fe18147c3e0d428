/*
 * Renders a profile's decoded details as JSON members: header fields with their named lookups,
 * every tag with its decoded value, the colorimetry, the gamut analysis and the checks. Each
 * helper returns finished JSON text, which the caller adds to a TJsonObject or TJsonArray, so
 * nesting is built from the inside out. Signatures become strings, and names from the ICC tables
 * become strings or null when undefined. Absent optional parts become null. AddProfileDetails is
 * the entry point and fixes the order of the five members.
 */
#include "app/info/ProfileDetailsJson.h"

#include <string_view>
#include <type_traits>
#include <variant>

#include "icc/IccNames.h"
#include "icc/ProfileDetails.h"
#include "icc/ProfileId.h"

namespace {

// SignatureText renders the signature as 8-bit text, which is then converted from the ANSI code
// page.
std::string SignatureJson(std::uint32_t signature) { return AnsiJsonString(SignatureText(signature)); }

// A name from the ICC's tables, or null for a value it does not define.
std::string NameJson(std::string_view name) { return name.empty() ? "null" : AnsiJsonString(name); }

// The XYZ triple as a three-element array; a value that is not finite becomes null.
std::string XyzJson(const TXYZ& xyz) {
    return TJsonArray().Add(JsonNumber(xyz.X)).Add(JsonNumber(xyz.Y)).Add(JsonNumber(xyz.Z)).Text();
}

// Version as major.minor.bugfix, e.g. parts 4, 3 and 0 give 4.3.0.
std::string VersionText(const TProfileHeader& header) {
    return std::to_string(header.VersionMajor()) + "." + std::to_string(header.VersionMinor()) + "." +
           std::to_string(header.VersionBugFix());
}

std::string HeaderJson(const TProfileAnatomy& anatomy) {
    // A profile without a decoded header gives null for the whole member.
    if (!anatomy.Header) return "null";
    const TProfileHeader& header = *anatomy.Header;
    // The flag and attribute words are given raw as numbers and also decoded bit by bit;
    // independent is true when the not-independent bit is clear.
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
    // The order of these calls sets the order of the members in the output. computedId is null
    // when no ID was computed, and idMatches comes from the anatomy's own comparison.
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

// The text description's ASCII part, Unicode language signature, Unicode text and script-code
// fields, as decoded.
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

// count is the record count the tag stores; records lists the decoded records, with language and
// country as 8-bit text and the text as UTF-16.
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

// technologyName is null for a signature the technology table does not define.
std::string ValueJson(const TSignatureValue& value) {
    return TJsonObject()
        .Add("signature", SignatureJson(value.Signature))
        .Add("technologyName", NameJson(TechnologyName(value.Signature)))
        .Text();
}

// The date and time as DateTimeText formats it.
std::string ValueJson(const TDateTimeValue& value) {
    return TJsonObject().Add("dateTime", AnsiJsonString(DateTimeText(value.Time))).Text();
}

// Each numeric code is paired with its ICC name, or null when the table has none for it; flare is
// a number or null.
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

// Illuminant and surround are XYZ arrays; the illuminant type code is given with its name or null.
std::string ValueJson(const TViewingConditionsValue& value) {
    TJsonObject json;
    json.Add("illuminant", XyzJson(value.Illuminant))
        .Add("surround", XyzJson(value.Surround))
        .Add("illuminantType", std::to_string(value.IlluminantType))
        .Add("illuminantTypeName", NameJson(StandardIlluminantName(value.IlluminantType)));
    return json.Text();
}

// channels is the stored channel count; xy holds one [x, y] pair for each decoded channel.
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

// Only the count, the device channel count and the name prefix and suffix are given, not the
// colours themselves.
std::string ValueJson(const TNamedColorsValue& value) {
    TJsonObject json;
    json.Add("count", std::to_string(value.Count))
        .Add("deviceChannels", std::to_string(value.DeviceChannels))
        .Add("prefix", AnsiJsonString(value.Prefix))
        .Add("suffix", AnsiJsonString(value.Suffix));
    return json.Text();
}

std::string ValueJson(const TXyzValue& value) { return TJsonObject().Add("XYZ", XyzJson(value.Xyz)).Text(); }

// The last return gives a value for any number outside the listed kinds.
const char* CurveKindName(TCurveElement::TKind kind) {
    switch (kind) {
        case TCurveElement::TKind::Identity:
            return "identity";
        case TCurveElement::TKind::Gamma:
            return "gamma";
        case TCurveElement::TKind::Table:
            return "table";
        case TCurveElement::TKind::Parametric:
            return "parametric";
    }
    return "identity";
}

// values must point to count numbers; each one becomes a JSON number or null.
std::string NumbersJson(const double* values, std::size_t count) {
    TJsonArray numbers;
    for (std::size_t i = 0; i < count; ++i) numbers.Add(JsonNumber(values[i]));
    return numbers.Text();
}

// Only the fields that go with the curve's kind are added: gamma for a gamma curve, the entry
// count for a table, the function type and parameters for a parametric curve, and nothing for
// identity.
std::string ValueJson(const TCurveValue& value) {
    TJsonObject json;
    json.Add("kind", AnsiJsonString(CurveKindName(value.Kind)));
    switch (value.Kind) {
        case TCurveElement::TKind::Identity:
            break;
        case TCurveElement::TKind::Gamma:
            json.Add("gamma", JsonNumber(value.Gamma));
            break;
        case TCurveElement::TKind::Table:
            json.Add("entries", std::to_string(value.TableEntries));
            break;
        case TCurveElement::TKind::Parametric:
            json.Add("functionType", std::to_string(value.FunctionType))
                .Add("parameters", NumbersJson(value.Parameters.data(), value.Parameters.size()));
            break;
    }
    return json.Text();
}

// The matrix values as one flat array, in their stored order.
std::string ValueJson(const TMatrixValue& value) {
    return TJsonObject().Add("matrix", NumbersJson(value.Matrix.data(), value.Matrix.size())).Text();
}

// Gives the element's type signature as four characters, trailing space included for the AToB and
// BToA forms; an unlisted form gives an empty string.
const char* LutFormName(TLutElement::TForm form) {
    switch (form) {
        case TLutElement::TForm::Lut8:
            return "mft1";
        case TLutElement::TForm::Lut16:
            return "mft2";
        case TLutElement::TForm::AToB:
            return "mAB ";
        case TLutElement::TForm::BToA:
            return "mBA ";
    }
    return "";
}

std::string ValueJson(const TLutValue& value) {
    TJsonArray grid;
    for (const int points : value.GridPoints) grid.Add(std::to_string(points));
    TJsonArray stages;
    // A stage's name depends on the LUT form as well as on the stage.
    for (const TLutStage stage : value.Stages) stages.Add(AnsiJsonString(LutStageName(stage, value.Form)));
    TJsonObject json;
    json.Add("form", AnsiJsonString(LutFormName(value.Form)))
        .Add("inputs", std::to_string(value.Inputs))
        .Add("outputs", std::to_string(value.Outputs))
        .Add("gridPoints", grid.Text())
        .Add("stages", stages.Text());
    return json.Text();
}

std::string ValueJson(const TVideoCardGammaValue& value) {
    return TJsonObject()
        .Add("formula", JsonBool(value.Formula))
        .Add("channels", std::to_string(value.Channels))
        .Add("entries", std::to_string(value.Entries))
        .Text();
}

// The directory entry fields always come first. A tag whose data does not lie inside the file
// stops there. A tag that shares its element with another tag names that tag's signature instead
// of repeating the value.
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
        // SharedWith is an index into anatomy.Tags.
        json.Add("sharedWith", SignatureJson(anatomy.Tags[*tag.SharedWith].Entry.Signature));
        return json.Text();
    }
    // Dispatches on the variant's alternative to the matching ValueJson overload; monostate,
    // meaning nothing decoded, adds no value member.
    std::visit(
        [&](const auto& value) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                json.Add("value", ValueJson(value));
            }
        },
        tag.Value);
    return json.Text();
}

// Tags in the anatomy's order.
std::string TagsJson(const TProfileAnatomy& anatomy) {
    TJsonArray tags;
    for (const TTagInfo& tag : anatomy.Tags) tags.Add(TagJson(anatomy, tag));
    return tags.Text();
}

// Each check's level name, code and text, converted from the ANSI code page.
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

std::string ChromaticityJson(const TChromaticity& xy) {
    return TJsonArray().Add(JsonNumber(xy.x)).Add(JsonNumber(xy.y)).Text();
}

// An absent value gives null; a present value that is not finite also gives null, through
// JsonNumber.
std::string OptionalNumberJson(const std::optional<double>& value) { return value ? JsonNumber(*value) : "null"; }

// effectiveGamma is null when none was derived; samples are the plotted values in their order.
std::string CurvePlotsJson(const std::vector<TToneCurvePlot>& plots) {
    TJsonArray curves;
    for (const TToneCurvePlot& plot : plots) {
        curves.Add(TJsonObject()
                       .Add("channel", AnsiJsonString(plot.Channel))
                       .Add("effectiveGamma", OptionalNumberJson(plot.EffectiveGamma))
                       .Add("samples", NumbersJson(plot.Samples.data(), plot.Samples.size()))
                       .Text());
    }
    return curves.Text();
}

// mediaWhite and primaries are null when absent; both curve lists are always written, as empty
// arrays when there are no curves.
std::string ColorimetryJson(const TColorimetry& colorimetry) {
    TJsonObject json;
    if (const auto& white = colorimetry.MediaWhite) {
        json.Add("mediaWhite", TJsonObject()
                                   .Add("XYZ", XyzJson(white->XYZ))
                                   .Add("xy", ChromaticityJson(white->Xy))
                                   .Add("temperature", OptionalNumberJson(white->Temperature))
                                   .Text());
    } else {
        json.Add("mediaWhite", "null");
    }
    if (const auto& primaries = colorimetry.Primaries) {
        json.Add("primaries", TJsonObject()
                                  .Add("red", ChromaticityJson(primaries->Red))
                                  .Add("green", ChromaticityJson(primaries->Green))
                                  .Add("blue", ChromaticityJson(primaries->Blue))
                                  .Add("white", ChromaticityJson(primaries->White))
                                  .Text());
    } else {
        json.Add("primaries", "null");
    }
    json.Add("toneCurves", CurvePlotsJson(colorimetry.ToneCurves))
        .Add("videoCardCurves", CurvePlotsJson(colorimetry.VideoCardCurves));
    return json.Text();
}

// Null when no gamut analysis was made; otherwise the total volume and, for each reference space,
// the volume and the xy and uv areas.
std::string GamutJson(const std::optional<TGamutAnalysis>& gamut) {
    if (!gamut) return "null";
    TJsonArray coverage;
    for (const TGamutCoverage& share : gamut->Coverage) {
        coverage.Add(TJsonObject()
                         .Add("space", AnsiJsonString(ReferenceSpaceDefinition(share.Space).Name))
                         .Add("volume", JsonNumber(share.Volume))
                         .Add("areaXy", JsonNumber(share.AreaXy))
                         .Add("areaUv", JsonNumber(share.AreaUv))
                         .Text());
    }
    return TJsonObject().Add("volume", JsonNumber(gamut->Volume)).Add("coverage", coverage.Text()).Text();
}

}  // namespace

// header, tags and checks all come from the same anatomy; the member order is header, tags,
// colorimetry, gamut, checks.
void AddProfileDetails(TJsonObject& line, const TProfileDetails& details) {
    line.Add("header", HeaderJson(details.Anatomy))
        .Add("tags", TagsJson(details.Anatomy))
        .Add("colorimetry", ColorimetryJson(details.Colorimetry))
        .Add("gamut", GamutJson(details.Gamut))
        .Add("checks", ChecksJson(details.Anatomy));
}
