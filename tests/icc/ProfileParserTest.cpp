#include "icc/ProfileParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "icc/ProfileBuilder.h"

namespace {

struct Expected {
    // The defaults expect no texts and the builder's default colour spaces, so `{}` stands for a
    // built profile from which no text is read.
    Expected(std::string copyright = "", std::string description = "", std::wstring descriptionUnicode = L"",
             std::string input = "RGB ", std::string output = "XYZ ")
        : copyright(std::move(copyright)),
          description(std::move(description)),
          descriptionUnicode(std::move(descriptionUnicode)),
          input(std::move(input)),
          output(std::move(output)) {}
    std::string copyright;
    std::string description;
    std::wstring descriptionUnicode;
    std::string input;
    std::string output;
};

struct ParseCase {
    const char* name;
    // A function, so each profile's bytes are made only when its case runs.
    std::function<Bytes()> profile;
    Expected expected;
};

// Parses from a heap block of exactly the profile's size, so that the
// sanitizers see any read past its end.
TProfileTexts ParseExact(const Bytes& profile) {
    // The block holds exactly the profile's bytes, so even a one-byte overread leaves the
    // allocation.
    auto exact = std::make_unique<std::uint8_t[]>(profile.size());
    std::copy(profile.begin(), profile.end(), exact.get());
    return ParseProfileTexts(exact.get(), static_cast<std::int32_t>(profile.size()));
}

Bytes Truncated(Bytes profile, std::size_t size) {
    // Resizing down drops the tail, cutting through whatever structure lies there.
    profile.resize(size);
    return profile;
}

std::u16string Repeat(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

// The element is 16 + 30 × 12 = 376 bytes of header and records, plus 29 strings of 128 units (256
// bytes each) and the last one's 48 bytes: 7848 bytes.
Bytes ManyLanguages() {
    // Thirty languages of a long text: an element of several kilobytes.
    std::vector<std::pair<std::string, std::u16string>> records;
    const char* codes[] = {"deDE", "frFR", "itIT", "esES", "jaJP", "koKR", "zhCN", "zhTW", "nlNL", "svSE",
                           "daDK", "fiFI", "nbNO", "plPL", "ptBR", "ptPT", "ruRU", "trTR", "csCZ", "huHU",
                           "elGR", "heIL", "arEG", "thTH", "ukUA", "roRO", "skSK", "slSI", "hrHR", "enUS"};
    for (const char* code : codes) records.emplace_back(code, std::u16string(u"Display ") + Repeat(u'x', 120));
    // Only the last record, enUS, gets the distinct text, so the expected text shows which record
    // was picked from far down the table.
    records.back().second = u"Wide display, US English";
    return ProfileBuilder().Tag("desc", MlucElement(records)).Build();
}

Bytes ThousandEntries(std::uint32_t count) {
    ProfileBuilder builder;
    // The 999 raw entries at offset 0 with size 0 put the only readable text in entry 1000, so the
    // count decides whether it is reached.
    for (int i = 0; i < 999; ++i) builder.RawEntry("zzzz", 0, 0);
    builder.Tag("cprt", TextElement("last entry"));
    return builder.TagCount(count).Build();
}

const ParseCase Cases[] = {
    {"BareHeaderGivesNothing", [] { return Bytes(128, 'A'); }, {"", "", L"", "", ""}},
    {"NoTagsGivesColorSpaces", [] { return ProfileBuilder().Build(); }, {}},
    {"SignatureStopsAtNul",
     [] { return ProfileBuilder().ColorSpaces("RGB", std::string(4, '\0')).Build(); },
     {"", "", L"", "RGB", ""}},
    {"CountBytesShortOfFourStop", [] { return Truncated(ProfileBuilder().Build(), 130); }, {}},
    {"TagCountOver1000Stops", [] { return ThousandEntries(1001); }, {}},
    {"NegativeTagCountStops", [] { return ThousandEntries(0xFFFFFFFF); }, {}},
    {"TagCountOf1000IsWalked", [] { return ThousandEntries(1000); }, {"last entry"}},
    {"TableLongerThanDataStopsAtItsEnd",
     [] {
         ProfileBuilder builder;
         builder.Tag("cprt", TextElement("first"));
         // The count claims 400 entries, 4800 table bytes, far more than the profile holds; the
         // one real entry is still expected to be read.
         return builder.TagCount(400).Build();
     },
     {"first"}},
    {"OffsetPastEndStopsTheWalk",
     [] {
         Bytes profile = ProfileBuilder()
                             .Tag("desc", DescElement("kept"))
                             .RawEntry("zzzz", 0, 0)
                             .Tag("cprt", TextElement("never read"))
                             .Build();
         const Bytes onePastEnd = Be32(static_cast<std::uint32_t>(profile.size() + 1));
         // Entries start at 132 with three four-byte fields, so 132 + 12 + 4 is the raw entry's
         // offset field. It gets the length plus one: the desc before it is kept and the cprt
         // after it is never read.
         std::copy(onePastEnd.begin(), onePastEnd.end(), profile.begin() + 132 + 12 + 4);
         return profile;
     },
     {"", "kept"}},
    {"NegativeSizeStopsTheWalk",
     [] { return ProfileBuilder().RawEntry("zzzz", 0, -1).Tag("cprt", TextElement("never read")).Build(); },
     {}},
    {"OffsetAtEndPassesAndIsSkipped",
     [] {
         ProfileBuilder builder;
         builder.Tag("cprt", TextElement("after"));
         const Bytes withoutEntry = builder.Build();
         // The measured profile lacks the raw entry, so adding its 12 bytes gives exactly the
         // final profile's length: an offset equal to the end with size 0 is passed over and the
         // cprt after it is read.
         const auto end = static_cast<std::int32_t>(withoutEntry.size() + 12);
         return ProfileBuilder().RawEntry("cprt", end, 0).Tag("cprt", TextElement("after")).Build();
     },
     {"after"}},
    {"LastCopyrightWins",
     [] { return ProfileBuilder().Tag("cprt", TextElement("one")).Tag("cprt", TextElement("two")).Build(); },
     {"two"}},
    {"EmptyCopyrightReplacesEarlier",
     [] { return ProfileBuilder().Tag("cprt", TextElement("one")).Tag("cprt", TextElement("")).Build(); },
     {""}},
    {"CopyrightOf999CharactersIsRead",
     [] {
         // Built by hand, so it is unpadded: 4+4+999+1 = 1008 bytes, while the entry declares 999;
         // all 999 characters are still expected.
         Bytes element = Concat({Ascii("text"), Be32(0), Ascii(std::string(999, 'c')), Bytes{0}});
         return ProfileBuilder().Tag("cprt", element, 999).Build();
     },
     {std::string(999, 'c')}},
    {"CopyrightOf1000CharactersIsIgnored",
     [] {
         Bytes element = Concat({Ascii("text"), Be32(0), Ascii(std::string(1000, 'c')), Bytes{0}});
         return ProfileBuilder().Tag("cprt", TextElement("kept")).Tag("cprt", element, 900).Build();
     },
     {"kept"}},
    {"CopyrightElementOf1000BytesIsSkipped",
     [] {
         return ProfileBuilder()
             .Tag("cprt", TextElement("kept"))
             .Tag("cprt", TextElement("skipped"), 1000)
             .Tag("zzzz", Bytes(1200, 0))
             .Build();
     },
     {"kept"}},
    {"CopyrightWithoutNulEndsWithTheData",
     [] {
         // The element is last and has no NUL, so the text is expected to run to the profile's
         // end.
         return ProfileBuilder().Tag("cprt", Concat({Ascii("text"), Be32(0), Ascii("tail")})).Build();
     },
     {"tail"}},
    {"VersionTwoDescription",
     [] { return ProfileBuilder().Tag("desc", DescElement("sRGB IEC61966-2.1")).Build(); },
     {"", "sRGB IEC61966-2.1"}},
    {"VersionTwoDescriptionWithUnicode",
     [] { return ProfileBuilder().Tag("desc", DescElement("Odd length", u"Odd l\u00e9ngth", "enUS")).Build(); },
     {"", "Odd length", L"Odd l\u00e9ngth"}},
    {"VersionTwoUnicodeFillsEmptyAscii",
     [] { return ProfileBuilder().Tag("desc", DescElement("", u"Caf\u00e9")).Build(); },
     {"", "Caf\xe9", L"Caf\u00e9"}},
    {"LaterDescriptionWithoutAsciiCountKeepsEarlier",
     [] {
         // The ASCII count, language code and Unicode count are all zero, followed by 72 zero
         // bytes.
         Bytes noCount = Concat({Ascii("desc"), Be32(0), Be32(0), Be32(0), Be32(0), Bytes(72, 0)});
         return ProfileBuilder().Tag("desc", DescElement("earlier")).Tag("desc", noCount).Build();
     },
     {"", "earlier"}},
    {"LongDescriptionWithItsUnicodeCopyIsRead",
     [] {
         const std::string ascii(350, 'd');
         // Both counts are 351: 350 characters plus the NUL.
         return ProfileBuilder().Tag("desc", DescElement(ascii, std::u16string(350, u'u'), "enUS")).Build();
     },
     {"", std::string(350, 'd'), std::wstring(350, L'u')}},
    {"AsciiCountOf1000IsIgnored",
     [] {
         // 999 characters plus the NUL make an ASCII count of 1000.
         const std::string ascii(999, 'd');
         return ProfileBuilder().Tag("desc", DescElement("kept")).Tag("desc", DescElement(ascii)).Build();
     },
     {"", "kept"}},
    {"AsciiCountOfPaddingEndsAtTheFirstNul",
     [] {
         Bytes element =
             Concat({Ascii("desc"), Be32(0), Be32(20), Ascii("Padded"), Bytes(14, 0), Be32(0), Be32(0), Bytes(70, 0)});
         return ProfileBuilder().Tag("desc", element).Build();
     },
     {"", "Padded"}},
    {"AsciiOfNulsFallsBackToUnicode",
     [] { return ProfileBuilder().Tag("desc", DescElement(std::string(5, '\0'), u"Unicode only", "enUS")).Build(); },
     {"", "Unicode only", L"Unicode only"}},
    {"AsciiCountPastTheEndKeepsWhatIsThere",
     [] {
         // The count claims 900 bytes but only "short" follows, without a NUL, and the element
         // ends the profile.
         return ProfileBuilder().Tag("desc", Concat({Ascii("desc"), Be32(0), Be32(900), Ascii("short")})).Build();
     },
     {"", "short"}},
    {"DescriptionOfTextTypeIsRead",
     [] { return ProfileBuilder().Tag("desc", DescElement("earlier")).Tag("desc", TextElement("a text")).Build(); },
     {"", "a text"}},
    {"CopyrightOfDescriptionTypeIsRead",
     [] { return ProfileBuilder().Tag("cprt", DescElement("Public domain")).Build(); },
     {"Public domain"}},
    {"CopyrightOfDescriptionTypeWithUnicodeOnly",
     [] { return ProfileBuilder().Tag("cprt", DescElement("", u"Free", "enUS")).Build(); },
     {"Free"}},
    {"CopyrightOfDescriptionTypeWithoutTextKeepsEarlier",
     [] {
         Bytes noCount = Concat({Ascii("desc"), Be32(0), Be32(0), Be32(0), Be32(0), Bytes(72, 0)});
         return ProfileBuilder().Tag("cprt", TextElement("earlier")).Tag("cprt", noCount).Build();
     },
     {"earlier"}},
    {"LocalizedDescriptionOneRecord",
     [] {
         return ProfileBuilder().Tag("desc", MlucElement({{"enUS", u"Hello"}})).Build();
     },
     {"", "Hello", L"Hello"}},
    {"LocalizedDescriptionPrefersUsEnglish",
     [] {
         return ProfileBuilder()
             .Tag("desc", MlucElement({{"deDE", u"Anzeige"}, {"enUS", u"Display"}, {"frFR", u"\u00c9cran"}}))
             .Build();
     },
     {"", "Display", L"Display"}},
    {"LocalizedDescriptionFallsBackToFirstRecord",
     [] {
         // With no English record the first one is used; its É is expected as the single byte 0xC9
         // in the narrow description.
         return ProfileBuilder().Tag("desc", MlucElement({{"frFR", u"\u00c9cran"}, {"deDE", u"Anzeige"}})).Build();
     },
     {"",
      "\xc9"
      "cran",
      L"\u00c9cran"}},
    {"LocalizedDescriptionPrefersEnglishToTheFirstRecord",
     [] {
         // Expected: another English variant wins over a first record in another language.
         return ProfileBuilder().Tag("desc", MlucElement({{"deDE", u"Anzeige"}, {"enGB", u"Display"}})).Build();
     },
     {"", "Display", L"Display"}},
    {"LocalizedDescriptionPrefersUsEnglishToOtherEnglish",
     [] {
         return ProfileBuilder()
             .Tag("desc", MlucElement({{"enGB", u"Colour"}, {"deDE", u"Farbe"}, {"enUS", u"Color"}}))
             .Build();
     },
     {"", "Color", L"Color"}},
    {"LanguageCodeIsComparedExactly",
     [] {
         // "ENUS" does not match, so the differently cased record is not chosen.
         return ProfileBuilder().Tag("desc", MlucElement({{"ENUS", u"Upper"}, {"enUS", u"Exact"}})).Build();
     },
     {"", "Exact", L"Exact"}},
    {"LocalizedDescriptionOfThirtyLanguages",
     ManyLanguages,
     {"", "Wide display, US English", L"Wide display, US English"}},
    {"LocalizedTextOf1000CharactersIsIgnored",
     [] {
         return ProfileBuilder()
             .Tag("desc", DescElement("kept"))
             .Tag("desc", MlucElement({{"enUS", Repeat(u'w', 1000)}}))
             .Build();
     },
     {"", "kept"}},
    {"LocalizedCopyright",
     [] {
         return ProfileBuilder().Tag("cprt", MlucElement({{"enUS", u"No copyright, use freely"}})).Build();
     },
     {"No copyright, use freely"}},
    {"LocalizedStringPastTheEndIsCut",
     [] {
         Bytes element =
             Concat({Ascii("mluc"), Be32(0), Be32(1), Be32(12), Ascii("enUS"), Be32(200), Be32(28), Utf16Be(u"Cut")});
         return ProfileBuilder().Tag("desc", element).Build();
     },
     {"", "Cut", L"Cut"}},
    {"LocalizedRecordsPastTheEndAreNotRead",
     [] {
         // A count of 5000 claims 60,000 bytes of records, but only two code bytes follow; the
         // earlier description stays.
         Bytes element = Concat({Ascii("mluc"), Be32(0), Be32(5000), Be32(12), Ascii("en")});
         return ProfileBuilder().Tag("desc", DescElement("kept")).Tag("desc", element).Build();
     },
     {"", "kept"}},
};

class ParseProfileTextsTest : public testing::TestWithParam<ParseCase> {};

// All five fields are compared, so each case also fixes the colour spaces.
TEST_P(ParseProfileTextsTest, GivesTheExpectedTexts) {
    const ParseCase& parse = GetParam();
    const TProfileTexts texts = ParseExact(parse.profile());
    EXPECT_EQ(texts.Copyright, parse.expected.copyright);
    EXPECT_EQ(texts.Description, parse.expected.description);
    EXPECT_EQ(texts.DescriptionUnicode, parse.expected.descriptionUnicode);
    EXPECT_EQ(texts.InputColorSpace, parse.expected.input);
    EXPECT_EQ(texts.OutputColorSpace, parse.expected.output);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ParseProfileTextsTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ParseProfileTexts, NullBufferGivesNothing) {
    // A null buffer with a nonzero size expects empty results.
    const TProfileTexts texts = ParseProfileTexts(nullptr, 5000);
    EXPECT_TRUE(texts.InputColorSpace.empty());
}

TEST(ParseProfileTexts, EveryTruncationOfARichProfileStaysInside) {
    const Bytes profile = ProfileBuilder()
                              .Tag("cprt", TextElement("Copyright"))
                              .Tag("desc", DescElement("ascii", u"unicode", "enUS"))
                              .Tag("desc", MlucElement({{"deDE", u"Anzeige"}, {"enUS", u"Display"}}))
                              .Build();
    // Every prefix length from 0 to the full size is parsed; nothing is compared, since failures
    // show up as overreads in the exact-sized copies.
    for (std::size_t size = 0; size <= profile.size(); ++size) ParseExact(Truncated(profile, size));
}

TEST(ParseProfileTexts, LeavesTheBytesAsTheyWereAndRepeats) {
    const Bytes profile = ProfileBuilder().Tag("desc", MlucElement({{"enUS", u"Same"}})).Build();
    const Bytes before = profile;
    // Parses straight from the vector's storage, twice, and then checks that the bytes are
    // unchanged and both results agree.
    const TProfileTexts first = ParseProfileTexts(profile.data(), static_cast<std::int32_t>(profile.size()));
    const TProfileTexts second = ParseProfileTexts(profile.data(), static_cast<std::int32_t>(profile.size()));
    EXPECT_EQ(profile, before);
    EXPECT_EQ(first.DescriptionUnicode, second.DescriptionUnicode);
    EXPECT_EQ(first.Description, second.Description);
}

}  // namespace
