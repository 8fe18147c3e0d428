/*
 * Tests AnalyzeProfile, which decodes a profile's header, tag table and tag values and reports
 * checks, each with a level and a code. Most inputs start from the sound display profile built by
 * shared helpers. The helpers patch header bytes, add or replace tags, or rewrite table entries.
 * Each case in the first table must raise exactly one named check, and each case in the second
 * must raise none. Further tests read the header, the shared entries and the decoded values of the
 * built-in profiles. The final test analyses every truncation of a profile.
 */
#include "icc/ProfileAnatomy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "icc/AnatomyProfiles.h"
#include "icc/BuiltinProfiles.h"
#include "icc/IccNames.h"
#include "icc/ProfileId.h"

namespace {

// Analyses a heap block of exactly the profile's size, so that the
// sanitizers see any read past its end.
TProfileAnatomy Analyze(const Bytes& profile) {
    auto exact = std::make_unique<std::uint8_t[]>(profile.size());
    std::copy(profile.begin(), profile.end(), exact.get());
    return AnalyzeProfile(TIccReader(exact.get(), profile.size()));
}

// One line per check, as "level: code: text", used as the failure message when the number of
// checks is wrong.
std::string ChecksText(const TProfileAnatomy& anatomy) {
    std::string text;
    for (const TProfileCheck& check : anatomy.Checks) {
        text += std::string(CheckLevelName(check.Level)) + ": " + check.Code + ": " + check.Text + "\n";
    }
    return text;
}

// Takes the profile by value and either cuts it or pads it with zero bytes up to the given size.
Bytes Resized(Bytes profile, std::size_t size) {
    profile.resize(size, 0);
    return profile;
}

// The sound display profile with one more tag after its own.
Bytes SoundWith(const std::string& signature, const Bytes& element) {
    return WithSoundHeader(SoundDisplayTags().Tag(signature, element).Build());
}

// The sound tags but one, replaced by `element` (or left out when empty).
Bytes SoundReplacing(const std::string& replaced, const Bytes& element) {
    const std::pair<const char*, Bytes> tags[] = {
        {"desc", MlucElement({{"enUS", u"Sound display"}})},
        {"cprt", MlucElement({{"enUS", u"No copyright"}})},
        {"wtpt", XyzElement(0.9642, 1.0, 0.8249)},
        {"rXYZ", XyzElement(0.4361, 0.2225, 0.0139)},
        {"gXYZ", XyzElement(0.3851, 0.7169, 0.0971)},
        {"bXYZ", XyzElement(0.1431, 0.0606, 0.7141)},
        {"rTRC", GammaCurveElement(2.2)},
        {"gTRC", GammaCurveElement(2.2)},
        {"bTRC", GammaCurveElement(2.2)},
    };
    ProfileBuilder builder;
    // Tags stay in their listed order, so a replacement keeps the table position of the tag it
    // replaces; an empty element simply drops the tag.
    for (const auto& [signature, bytes] : tags) {
        if (signature != replaced) {
            builder.Tag(signature, bytes);
        } else if (!element.empty()) {
            builder.Tag(signature, element);
        }
    }
    return WithSoundHeader(builder.Build());
}

// Entry `index` pointing at `offset` with `size`.
Bytes WithEntry(Bytes profile, std::size_t index, std::size_t offset, std::size_t size) {
    // The tag table starts at byte 128 with a 4-byte count, and each entry has 12 bytes:
    // signature, offset and size. The +4 skips the signature, so index 9 writes at byte 244.
    return Patched(std::move(profile), 132 + 12 * index + 4,
                   Concat({Be32(static_cast<std::uint32_t>(offset)), Be32(static_cast<std::uint32_t>(size))}));
}

// A sound profile whose table lists `extra` more private tags, all sharing
// the description's element.
Bytes SoundWithSharedEntries(std::size_t extra) {
    ProfileBuilder builder = SoundDisplayTags();
    const Bytes plain = builder.Build();
    // The extra entries make the table 12 bytes longer each, which moves every element that far.
    // Without the shift, the plain build's offset would point into the table instead of at the
    // description.
    const std::size_t shift = 12 * extra;
    for (std::size_t i = 0; i < extra; ++i) {
        // Private signatures "p000" to "p999".
        std::string signature = std::to_string(1000 + i);
        // 1000 + i gives "1000" to "1999", and replacing the first digit keeps every signature
        // four characters long and distinct.
        signature[0] = 'p';
        builder.RawEntry(signature, static_cast<std::int32_t>(EntryOffset(plain, 0) + shift),
                         static_cast<std::int32_t>(EntrySize(plain, 0)));
    }
    return WithSoundHeader(builder.Build());
}

Bytes TextDescription(std::uint32_t asciiCount, const std::string& ascii, const std::u16string& unicode) {
    // Version 2 text description layout: ASCII count, ASCII text with its terminator, Unicode
    // language, Unicode count including the terminator, UTF-16 text, and the 3 + 67 bytes of the
    // empty ScriptCode part. The ASCII count is passed separately so cases can make it disagree
    // with the text.
    Bytes element =
        Concat({Ascii("desc"), Be32(0), Be32(asciiCount), Ascii(ascii), Bytes{0}, Ascii("enUS"),
                Be32(static_cast<std::uint32_t>(unicode.size() + 1)), Utf16Be(unicode), Bytes{0, 0}, Bytes(3 + 67, 0)});
    // Rounds up to a multiple of four, so the next element stays on the four-byte grid; for
    // example, 101 bytes become 104.
    element.resize((element.size() + 3) / 4 * 4, 0);
    return element;
}

// The name also becomes the generated test name, so it must be a unique identifier.
struct CheckCase {
    const char* name;
    std::function<Bytes()> profile;
    TCheckLevel level;
    const char* code;
};

// Each factory changes one thing in an otherwise sound profile, so that exactly the named check is
// raised.
const CheckCase CheckCases[] = {
    {"FileShorterThanAHeader", [] { return Bytes(100, 0); }, TCheckLevel::Error, "file-too-short"},
    {"SignatureIsNotAcsp", [] { return Patched(SoundDisplayProfile(), 36, Ascii("ascp")); }, TCheckLevel::Error,
     "not-a-profile"},
    {"DeclaredSizeLongerThanTheFile",
     [] {
         const Bytes sound = SoundDisplayProfile();
         // The declared size is four bytes longer than the file, which has to be reported as a cut
         // file.
         return Patched(sound, 0, Be32(static_cast<std::uint32_t>(sound.size() + 4)));
     },
     TCheckLevel::Error, "size-cut"},
    {"BytesAfterTheDeclaredSize", [] { return Resized(SoundDisplayProfile(), SoundDisplayProfile().size() + 4); },
     TCheckLevel::Warning, "size-extra"},
    {"VersionThree", [] { return Patched(SoundDisplayProfile(), 8, Be32(0x03000000)); }, TCheckLevel::Warning,
     "version-unknown"},
    {"UnknownClass", [] { return Patched(SoundDisplayProfile(), 12, Ascii("disp")); }, TCheckLevel::Error,
     "class-unknown"},
    {"UnknownColorSpace", [] { return Patched(SoundDisplayProfile(), 16, Ascii("RGBA")); }, TCheckLevel::Error,
     "color-space-unknown"},
    {"ConnectionSpaceIsRgb", [] { return Patched(SoundDisplayProfile(), 20, Ascii("RGB ")); }, TCheckLevel::Error,
     "pcs-invalid"},
    {"IntentSeven", [] { return Patched(SoundDisplayProfile(), 64, Be32(7)); }, TCheckLevel::Warning, "intent-unknown"},
    {"ThirteenthMonth",
     [] {
         // The header's creation date starts at byte 24, so bytes 26 and 27 hold the month.
         return Patched(SoundDisplayProfile(), 26, Bytes{0, 13});
     },
     TCheckLevel::Warning, "date-invalid"},
    {"FebruaryThirtieth",
     [] {
         // Patches month and day together, so only the day is out of range for the month.
         return Patched(SoundDisplayProfile(), 26, Bytes{0, 2, 0, 30});
     },
     TCheckLevel::Warning, "date-invalid"},
    {"IlluminantD65",
     [] {
         // The header illuminant at byte 68 is set to D65 instead of D50, which is a warning and
         // not an error.
         return Patched(SoundDisplayProfile(), 68, Concat({S15Fixed16(0.9505), S15Fixed16(1.0), S15Fixed16(1.089)}));
     },
     TCheckLevel::Warning, "illuminant-not-d50"},
    {"IdOfOtherBytes", [] { return Patched(SoundDisplayProfile(), 84, Bytes(16, 0x5A)); }, TCheckLevel::Warning,
     "id-mismatch"},
    {"FileEndsInTheFirstEntry",
     [] {
         // Keeps the header, the tag count and 6 bytes of the first entry, and sets the declared
         // size to match, so that only tag-table-cut is raised and not size-cut.
         Bytes profile = Resized(SoundDisplayProfile(), 138);
         return Patched(profile, 0, Be32(138));
     },
     TCheckLevel::Error, "tag-table-cut"},
    {"MoreThanAThousandTags", [] { return SoundWithSharedEntries(992); }, TCheckLevel::Warning, "tag-count-large"},
    {"ElementPastTheEnd", [] { return WithEntry(SoundWith("zzzz", Bytes(12, 0)), 9, 4000, 12); }, TCheckLevel::Error,
     "tag-outside"},
    {"ElementInsideTheTable", [] { return WithEntry(SoundWith("zzzz", Bytes(12, 0)), 9, 128, 12); }, TCheckLevel::Error,
     "tag-in-table"},
    {"ElementOfFourBytes", [] { return SoundWith("zzzz", Ascii("zzzz")); }, TCheckLevel::Error, "tag-too-small"},
    {"ElementOffTheFourByteGrid",
     [] {
         const Bytes profile =
             WithSoundHeader(SoundDisplayTags().Tag("aaaa", Bytes(12, 0)).Tag("zzzz", Bytes(8, 0)).Build());
         // The appended tags are entries 9 and 10. aaaa is shrunk to 10 bytes and zzzz starts
         // right after it, so zzzz's offset is off the four-byte grid while nothing overlaps.
         return WithEntry(WithEntry(profile, 9, EntryOffset(profile, 9), 10), 10, EntryOffset(profile, 9) + 10, 8);
     },
     TCheckLevel::Warning, "tag-misaligned"},
    {"ElementsOverlap",
     [] {
         const Bytes profile =
             WithSoundHeader(SoundDisplayTags().Tag("aaaa", Bytes(24, 0)).Tag("zzzz", Bytes(8, 0)).Build());
         // zzzz covers bytes 8 to 24 of aaaa's 24-byte element, lying wholly inside it.
         return WithEntry(profile, 10, EntryOffset(profile, 9) + 8, 16);
     },
     TCheckLevel::Warning, "tag-overlap"},
    {"SignatureTwice",
     [] { return WithSoundHeader(SoundDisplayTags().Tag("zzzz", Bytes(12, 0)).Tag("zzzz", Bytes(12, 0)).Build()); },
     TCheckLevel::Warning, "tag-duplicate"},
    {"NoCopyright", [] { return SoundReplacing("cprt", {}); }, TCheckLevel::Warning, "missing-tag"},
    {"NoGreenCurve", [] { return SoundReplacing("gTRC", {}); }, TCheckLevel::Error, "missing-transform"},
    {"WhitePointAsText", [] { return SoundReplacing("wtpt", TextElement("white")); }, TCheckLevel::Warning, "tag-type"},
    {"CurveAsXyz", [] { return SoundReplacing("rTRC", XyzElement(1, 1, 1)); }, TCheckLevel::Error, "tag-type"},
    {"DescriptionTextsDiffer", [] { return SoundReplacing("desc", TextDescription(4, "One", u"Two")); },
     TCheckLevel::Warning, "text-mismatch"},
    {"AsciiCountPastTheElement", [] { return SoundReplacing("desc", TextDescription(400, "One", u"One")); },
     TCheckLevel::Warning, "text-count"},
    {"UnicodeCountPastTheElement",
     [] {
         Bytes element = TextDescription(4, "One", u"One");
         // Byte 20 of this element is the Unicode count, which follows the 4-byte "One" and its
         // terminator at byte 12 and the language at 16.
         return SoundReplacing("desc", Patched(element, 20, Be32(200)));
     },
     TCheckLevel::Warning, "text-count"},
    {"LocalizedTextPastTheElement",
     [] {
         const Bytes element = MlucElement({{"enUS", u"Sound display"}});
         // Byte 20 is the first record's length, here 400 bytes, which is far past the element.
         return SoundReplacing("desc", Patched(element, 20, Be32(400)));
     },
     TCheckLevel::Warning, "text-count"},
    {"CopyrightWithLatin1Byte", [] { return SoundReplacing("cprt", TextElement("Caf\xe9")); }, TCheckLevel::Warning,
     "text-not-ascii"},
    {"LocalizedWithoutRecords", [] { return SoundReplacing("desc", MlucElement({})); }, TCheckLevel::Warning,
     "mluc-empty"},
    {"LocalizedRecordsOfSixteenBytes",
     [] {
         // The record size is 16 instead of 12. The text's offset, 32, is 16 bytes of header plus
         // one 16-byte record, and its length is 4 bytes, which covers the two UTF-16 units of
         // "Hi".
         const Bytes element = Concat(
             {Ascii("mluc"), Be32(0), Be32(1), Be32(16), Ascii("enUS"), Be32(4), Be32(32), Be32(0), Utf16Be(u"Hi")});
         return SoundReplacing("desc", element);
     },
     TCheckLevel::Warning, "mluc-record-size"},
};

class ProfileCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(ProfileCheckTest, RaisesExactlyItsCheck) {
    const CheckCase& c = GetParam();
    const TProfileAnatomy anatomy = Analyze(c.profile());
    // Asserting the count first means the code and level checks below test the one check that was
    // raised.
    ASSERT_EQ(anatomy.Checks.size(), 1u) << ChecksText(anatomy);
    EXPECT_EQ(anatomy.Checks[0].Code, c.code);
    EXPECT_EQ(anatomy.Checks[0].Level, c.level);
    EXPECT_FALSE(anatomy.Checks[0].Text.empty());
    // HasErrors must be true exactly when the only check raised is an error.
    EXPECT_EQ(anatomy.HasErrors(), c.level == TCheckLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileCheckTest, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

struct SoundCase {
    const char* name;
    std::function<Bytes()> profile;
};

const SoundCase SoundCases[] = {
    {"DisplayProfile", SoundDisplayProfile},
    {"CurvesShareOneElement",
     [] {
         const Bytes profile = SoundDisplayProfile();
         // Entries 7 and 8 are pointed at entry 6's element with the same size. Exact sharing is
         // allowed and is not reported as overlap.
         return WithEntry(WithEntry(profile, 7, EntryOffset(profile, 6), 16), 8, EntryOffset(profile, 6), 16);
     }},
    {"VersionTwoDescription", [] { return SoundReplacing("desc", TextDescription(5, "Same", u"Same")); }},
    {"AThousandTags", [] { return SoundWithSharedEntries(991); }},
    {"GrayDisplay",
     [] {
         ProfileBuilder builder;
         // A gray display uses a single kTRC curve instead of colorant matrices and three curves.
         builder.ColorSpaces("GRAY", "XYZ ")
             .Tag("desc", MlucElement({{"enUS", u"Gray"}}))
             .Tag("cprt", TextElement("Free"))
             .Tag("wtpt", XyzElement(0.9642, 1.0, 0.8249))
             .Tag("kTRC", GammaCurveElement(1.8));
         return WithSoundHeader(builder.Build());
     }},
};

class SoundProfileTest : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundProfileTest, RaisesNoCheck) {
    const TProfileAnatomy anatomy = Analyze(GetParam().profile());
    EXPECT_TRUE(anatomy.Checks.empty()) << ChecksText(anatomy);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SoundProfileTest, testing::ValuesIn(SoundCases),
                         [](const testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

TEST(ProfileAnatomy, HeaderOfTheBuiltInSrgb) {
    const auto srgb = BuiltinSRGBProfile();
    const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(srgb.data(), srgb.size()));
    ASSERT_TRUE(anatomy.Header);
    const TProfileHeader& header = *anatomy.Header;
    EXPECT_EQ(header.Size, srgb.size());
    EXPECT_EQ(header.VersionMajor(), 2);
    EXPECT_EQ(header.VersionMinor(), 1);
    EXPECT_EQ(header.VersionBugFix(), 0);
    EXPECT_EQ(header.DeviceClass, IccSignature("mntr"));
    EXPECT_EQ(DeviceClassName(header.DeviceClass), "Display device");
    EXPECT_EQ(header.ColorSpace, IccSignature("RGB "));
    EXPECT_EQ(header.ConnectionSpace, IccSignature("XYZ "));
    EXPECT_EQ(DateTimeText(header.Created), "2026-01-01 00:00:00");
    EXPECT_EQ(header.FileSignature, IccSignature("acsp"));
    EXPECT_EQ(header.RenderingIntent, 0u);
    EXPECT_NEAR(header.Illuminant.X, 0.9642, 1e-4);
    EXPECT_NEAR(header.Illuminant.Z, 0.8249, 1e-4);
    EXPECT_EQ(SignatureText(header.Creator), "CHDX");
    // The stored ID field is all zeros, so no ID is present and the computed ID cannot match it.
    EXPECT_FALSE(header.HasId());
    // What md5sum gives for the file, whose flags, intent and ID are zero:
    // the platform's hash (BCrypt on Windows) and nettle agree.
    ASSERT_TRUE(anatomy.ComputedId);
    // The computed ID is the MD5 digest of the profile with its flags, rendering intent and ID
    // fields zeroed.
    EXPECT_EQ(ProfileIdText(*anatomy.ComputedId), "64179e3a73fdad2c58451812c6bc4589");
    EXPECT_FALSE(anatomy.IdMatches());
    EXPECT_TRUE(anatomy.Checks.empty()) << ChecksText(anatomy);
}

// The patches hit the header offsets one by one: preferred CMM at 4, platform at 40, flags at 44,
// manufacturer at 48, model at 52, attributes at 56, intent at 64 and creator at 80.
TEST(ProfileAnatomy, EveryHeaderFieldAtItsPlace) {
    Bytes profile = SoundDisplayProfile();
    profile = Patched(profile, 4, Ascii("lcms"));
    profile = Patched(profile, 40, Ascii("APPL"));
    profile = Patched(profile, 44, Be32(FlagEmbedded | FlagNotIndependent));
    profile = Patched(profile, 48, Ascii("EIZO"));
    profile = Patched(profile, 52, Ascii("CG27"));
    // Attributes take eight bytes, and the flags written here sit in the low four.
    profile = Patched(profile, 56, Concat({Be32(0), Be32(AttributeMatte | AttributeBlackAndWhite)}));
    profile = Patched(profile, 64, Be32(3));
    profile = Patched(profile, 80, Ascii("argl"));
    const TProfileAnatomy anatomy = Analyze(profile);
    ASSERT_TRUE(anatomy.Header);
    const TProfileHeader& header = *anatomy.Header;
    EXPECT_EQ(SignatureText(header.PreferredCmm), "lcms");
    EXPECT_EQ(header.Version, 0x04300000u);
    EXPECT_EQ(header.Created.Year, 2024);
    EXPECT_EQ(header.Created.Month, 5);
    EXPECT_EQ(header.Created.Day, 17);
    EXPECT_EQ(header.Created.Hours, 12);
    EXPECT_EQ(header.Created.Minutes, 30);
    EXPECT_EQ(PlatformName(header.Platform), "Apple");
    EXPECT_EQ(header.Flags, 3u);
    EXPECT_EQ(SignatureText(header.Manufacturer), "EIZO");
    EXPECT_EQ(SignatureText(header.Model), "CG27");
    EXPECT_EQ(header.Attributes, AttributeMatte | AttributeBlackAndWhite);
    EXPECT_EQ(RenderingIntentName(header.RenderingIntent), "ICC-absolute colorimetric");
    EXPECT_EQ(SignatureText(header.Creator), "argl");
}

// The flags, intent and ID fields are zeroed before hashing, so changing them leaves the computed
// ID unchanged; writing that ID into the field makes it match.
TEST(ProfileAnatomy, IdMatchesWhateverTheExcludedFieldsHold) {
    Bytes profile = SoundDisplayProfile();
    const TProfileAnatomy plain = Analyze(profile);
    ASSERT_TRUE(plain.ComputedId);
    profile = Patched(profile, 44, Be32(1));
    profile = Patched(profile, 64, Be32(2));
    profile = Patched(profile, 84, Bytes(plain.ComputedId->begin(), plain.ComputedId->end()));
    const TProfileAnatomy withId = Analyze(profile);
    EXPECT_EQ(withId.ComputedId, plain.ComputedId);
    EXPECT_TRUE(withId.IdMatches());
    EXPECT_TRUE(withId.Checks.empty()) << ChecksText(withId);
}

TEST(ProfileAnatomy, TagTableWithSharedElements) {
    const auto srgb = BuiltinSRGBProfile();
    const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(srgb.data(), srgb.size()));
    // The stored count and the decoded entries agree, so indexes 14 to 16 are safe to use below.
    ASSERT_EQ(anatomy.StoredTagCount, 17u);
    ASSERT_EQ(anatomy.Tags.size(), 17u);
    const TTagInfo& red = anatomy.Tags[14];
    EXPECT_EQ(red.Entry.Signature, IccSignature("rTRC"));
    EXPECT_EQ(red.Entry.Offset, 1084u);
    EXPECT_EQ(red.Entry.Size, 2060u);
    EXPECT_EQ(red.Type, IccSignature("curv"));
    EXPECT_FALSE(red.SharedWith);
    // Entries sharing an earlier entry's element point back to it and are not decoded again, so
    // their value stays monostate.
    EXPECT_EQ(anatomy.Tags[15].SharedWith, 14u);
    EXPECT_EQ(anatomy.Tags[16].SharedWith, 14u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(anatomy.Tags[15].Value));
}

// Throws with the signature when the tag is missing or decoded as another type; googletest reports
// the uncaught exception as a test failure. The array parameter takes only four-character
// literals.
template <typename T>
const T& ValueOf(const TProfileAnatomy& anatomy, const char (&signature)[5]) {
    const TTagInfo* tag = anatomy.FindTag(IccSignature(signature));
    if (!tag || !std::holds_alternative<T>(tag->Value)) throw std::runtime_error(signature);
    return std::get<T>(tag->Value);
}

TEST(ProfileAnatomy, ValuesOfTheBuiltInSrgb) {
    const auto srgb = BuiltinSRGBProfile();
    const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(srgb.data(), srgb.size()));
    const auto& description = ValueOf<TTextDescriptionValue>(anatomy, "desc");
    EXPECT_EQ(description.Ascii, "sRGB IEC61966-2.1");
    EXPECT_EQ(ValueOf<TTextValue>(anatomy, "cprt").Text.substr(0, 9), "Copyright");
    EXPECT_EQ(ValueOf<TSignatureValue>(anatomy, "tech").Signature, IccSignature("CRT "));
    const auto& measurement = ValueOf<TMeasurementValue>(anatomy, "meas");
    EXPECT_EQ(StandardObserverName(measurement.Observer), "CIE 1931 (2 degrees)");
    EXPECT_EQ(StandardIlluminantName(measurement.Illuminant), "D65");
    const auto& viewing = ValueOf<TViewingConditionsValue>(anatomy, "view");
    EXPECT_GT(viewing.Illuminant.Y, 0);
    EXPECT_EQ(StandardIlluminantName(viewing.IlluminantType), "D50");
}

TEST(ProfileAnatomy, ValuesOfTheOtherTypes) {
    const Bytes dtim = Concat({Ascii("dtim"), Be32(0), Bytes{0x07, 0xE8, 0, 2, 0, 29, 0, 23, 0, 59, 0, 58}});
    const Bytes chrm = Concat({Ascii("chrm"), Be32(0), Bytes{0, 3, 0, 1}, Be32(0xA3D7), Be32(0x547B), Be32(0x4CCD),
                               Be32(0x9999), Be32(0x2666), Be32(0x0F5C)});
    // The prefix and suffix fields are 32 bytes each, padded with zeros after the text.
    const Bytes ncl2 = Concat({Ascii("ncl2"), Be32(0), Be32(0), Be32(2), Be32(4), Ascii("PANTONE "), Bytes(24, 0),
                               Ascii(" C"), Bytes(30, 0)});
    const Bytes mluc = MlucElement({{"deDE", u"Anzeige"}, {"enGB", u"Display"}, {"frFR", u"\u00c9cran"}});
    const Bytes profile = WithSoundHeader(
        SoundDisplayTags().Tag("calt", dtim).Tag("chrm", chrm).Tag("ncl2", ncl2).Tag("dmdd", mluc).Build());
    const TProfileAnatomy anatomy = Analyze(profile);
    EXPECT_EQ(DateTimeText(ValueOf<TDateTimeValue>(anatomy, "calt").Time), "2024-02-29 23:59:58");
    const auto& chromaticity = ValueOf<TChromaticityValue>(anatomy, "chrm");
    EXPECT_EQ(ColorantEncodingName(chromaticity.Encoding), "ITU-R BT.709");
    ASSERT_EQ(chromaticity.Channels.size(), 3u);
    EXPECT_NEAR(chromaticity.Channels[0].x, 0.640, 1e-4);
    EXPECT_NEAR(chromaticity.Channels[2].y, 0.060, 1e-4);
    const auto& named = ValueOf<TNamedColorsValue>(anatomy, "ncl2");
    EXPECT_EQ(named.Count, 2u);
    EXPECT_EQ(named.DeviceChannels, 4u);
    EXPECT_EQ(named.Prefix, "PANTONE ");
    EXPECT_EQ(named.Suffix, " C");
    const auto& localized = ValueOf<TLocalizedValue>(anatomy, "dmdd");
    ASSERT_EQ(localized.Records.size(), 3u);
    // Records keep their stored order, and each one's language and country codes are split apart.
    EXPECT_EQ(localized.Records[1].Language, "en");
    EXPECT_EQ(localized.Records[1].Country, "GB");
    EXPECT_EQ(localized.Records[1].Text, L"Display");
    EXPECT_EQ(localized.Records[2].Text, L"\u00c9cran");
}

TEST(ProfileAnatomy, ValuesOfTheNumericTypes) {
    const auto srgb = BuiltinSRGBProfile();
    const TProfileAnatomy display = AnalyzeProfile(TIccReader(srgb.data(), srgb.size()));
    EXPECT_NEAR(ValueOf<TXyzValue>(display, "rXYZ").Xyz.X, 0.4360, 1e-4);
    const auto& curve = ValueOf<TCurveValue>(display, "rTRC");
    EXPECT_EQ(curve.Kind, TCurveElement::TKind::Table);
    EXPECT_EQ(curve.TableEntries, 1024u);

    const std::vector<std::uint8_t> cmyk = InflateBuiltinCMYKProfile();
    const TProfileAnatomy printer = AnalyzeProfile(TIccReader(cmyk.data(), cmyk.size()));
    const auto& toLab = ValueOf<TLutValue>(printer, "A2B0");
    EXPECT_EQ(toLab.Form, TLutElement::TForm::Lut16);
    EXPECT_EQ(toLab.Inputs, 4);
    EXPECT_EQ(toLab.Outputs, 3);
    EXPECT_EQ(toLab.GridPoints, (std::vector<int>{11, 11, 11, 11}));
    EXPECT_EQ(toLab.Stages, (std::vector<TLutStage>{TLutStage::ACurves, TLutStage::Clut, TLutStage::BCurves}));

    const Bytes chad =
        Concat({Ascii("sf32"), Be32(0), S15Fixed16(1.0479), S15Fixed16(0.0229), S15Fixed16(-0.0502), S15Fixed16(0.0296),
                S15Fixed16(0.9904), S15Fixed16(-0.0171), S15Fixed16(-0.0092), S15Fixed16(0.0151), S15Fixed16(0.7519)});
    const TProfileAnatomy adapted = Analyze(SoundWith("chad", chad));
    EXPECT_NEAR(ValueOf<TMatrixValue>(adapted, "chad").Matrix[8], 0.7519, 1e-4);
    // u8Fixed8 steps by 1/256, so 2.2 is stored as 563/256 = 2.19921875, hence the tolerance of
    // 0.01.
    EXPECT_NEAR(ValueOf<TCurveValue>(adapted, "gTRC").Gamma, 2.2, 1e-2);
}

TEST(ProfileAnatomy, ElementsOverlappingADecodedOneAreNotDecoded) {
    const Bytes profile = WithSoundHeader(
        SoundDisplayTags().Tag("aaaa", TextElement("first")).Tag("bbbb", TextElement("second")).Build());
    // bbbb is moved to start 4 bytes into aaaa's element. The first element is decoded, and the
    // overlapping one is left undecoded with a single tag-overlap check.
    const TProfileAnatomy anatomy = Analyze(WithEntry(profile, 10, EntryOffset(profile, 9) + 4, 12));
    EXPECT_EQ(ValueOf<TTextValue>(anatomy, "aaaa").Text, "first");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(anatomy.FindTag(IccSignature("bbbb"))->Value));
    ASSERT_EQ(anatomy.Checks.size(), 1u) << ChecksText(anatomy);
    EXPECT_EQ(anatomy.Checks[0].Code, "tag-overlap");
}

TEST(ProfileAnatomy, EveryTruncationStaysInside) {
    const Bytes profile = WithSoundHeader(SoundDisplayTags()
                                              .Tag("dmnd", TextDescription(5, "Same", u"Same"))
                                              .Tag("targ", TextElement("IT8.7/2"))
                                              .Build());
    // Analyses every prefix from empty to whole. There is nothing to assert; the reads must simply
    // stay within each exact-size block.
    for (std::size_t size = 0; size <= profile.size(); ++size) Analyze(Resized(profile, size));
}

}  // namespace
