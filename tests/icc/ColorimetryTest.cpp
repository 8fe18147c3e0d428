// Colorimetry read from the built-in profiles, and decoders that must stay
// bounded by the bytes of a hostile element.

#include <gtest/gtest.h>

#include "icc/BuiltinProfiles.h"
#include "icc/Colorimetry.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileTransform.h"
#include "icc/TagDirectory.h"
#include "icc/TagElements.h"

namespace {

// One row of the primaries table: the name labels the failure trace, the function returns the
// built-in profile's bytes, and the expected primaries are compared per chromaticity within
// 0.0005.
struct TPrimariesCase {
    const char* Name;
    std::span<const std::uint8_t> (*Profile)();
    TPrimaries Expected;
};

TEST(Colorimetry, PrimariesOfTheBuiltInRGBProfiles) {
    const TPrimariesCase cases[] = {
        {"sRGB", BuiltinSRGBProfile, {{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, {0.3127, 0.3290}}},
        {"Adobe RGB (1998)",
         BuiltinAdobeRGB1998Profile,
         {{0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}, {0.3127, 0.3290}}},
    };
    for (const TPrimariesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::span<const std::uint8_t> bytes = c.Profile();
        // The reader only views the span's bytes, which the built-in function keeps alive for the
        // whole loop body.
        const TColorimetry colorimetry = ReadColorimetry(TIccReader(bytes.data(), bytes.size()));
        // ASSERT rather than EXPECT, because the steps below dereference the optional primaries.
        ASSERT_TRUE(colorimetry.Primaries);
        // Each read chromaticity is paired with its expected one, so a single loop checks red,
        // green, blue and white in turn.
        const std::pair<TChromaticity, TChromaticity> pairs[] = {{colorimetry.Primaries->Red, c.Expected.Red},
                                                                 {colorimetry.Primaries->Green, c.Expected.Green},
                                                                 {colorimetry.Primaries->Blue, c.Expected.Blue},
                                                                 {colorimetry.Primaries->White, c.Expected.White}};
        for (const auto& [read, expected] : pairs) {
            EXPECT_NEAR(read.x, expected.x, 0.0005);
            EXPECT_NEAR(read.y, expected.y, 0.0005);
        }
        // Both optionals must be present before the temperature is dereferenced; 6504 K is held
        // within 15 K for both profiles.
        ASSERT_TRUE(colorimetry.MediaWhite && colorimetry.MediaWhite->Temperature);
        EXPECT_NEAR(*colorimetry.MediaWhite->Temperature, 6504, 15);
        // The three tone curves are asserted before indexing; only the first curve's sample count
        // and effective gamma are checked, with a gamma of 2.2 allowed 0.05 either way.
        ASSERT_EQ(colorimetry.ToneCurves.size(), 3u);
        EXPECT_EQ(colorimetry.ToneCurves[0].Samples.size(), static_cast<std::size_t>(ToneCurveSamples));
        ASSERT_TRUE(colorimetry.ToneCurves[0].EffectiveGamma);
        EXPECT_NEAR(*colorimetry.ToneCurves[0].EffectiveGamma, 2.2, 0.05);
    }
}

// Big-endian 16-bit encoding, high byte first: 4096 gives {0x10, 0x00}.
Bytes Be16(std::uint16_t value) { return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}; }

// Lookup elements whose counts promise far more than their bytes hold must
// be refused at once, without allocating for the promise.
TEST(TagElements, HostileLookupElementsAreRefusedWithoutWork) {
    // mft2: 15 inputs, 3 outputs, 255 grid points (255^15 entries), 4096-entry tables.
    const Bytes mft2 =
        Concat({Ascii("mft2"), Be32(0), Bytes{15, 3, 255, 0}, Bytes(36, 0), Be16(4096), Be16(4096), Bytes(4096, 0)});
    // mAB: 15 inputs with 255 grid points each and a CLUT at offset 32.
    const Bytes mab = Concat({Ascii("mAB "), Be32(0), Bytes{15, 3, 0, 0}, Be32(0), Be32(0), Be32(0), Be32(32), Be32(0),
                              Bytes(15, 255), Bytes{0, 2, 0, 0, 0}, Bytes(4096, 0)});
    // A small grid of 15 inputs that does fit is read and evaluated.
    const Bytes fitting = Concat({Ascii("mAB "), Be32(0), Bytes{15, 3, 0, 0}, Be32(0), Be32(0), Be32(0), Be32(32),
                                  Be32(0), Bytes(15, 2), Bytes{0, 1, 0, 0, 0}, Bytes(3 << 15, 128)});
    // Each hostile element is refused both by the decoder and by the summary, so neither path may
    // do the work its counts promise.
    for (const Bytes* element : {&mft2, &mab}) {
        EXPECT_FALSE(DecodeLut(TIccReader(element->data(), element->size())));
        EXPECT_FALSE(SummariseNumericElement(TIccReader(element->data(), element->size())));
    }
    // In the fitting element, 15 inputs with 2 grid points each and one byte per entry give 2^15
    // grid points times 3 outputs, which is 3 << 15 bytes, all 128.
    const std::optional<TLutElement> lut = DecodeLut(TIccReader(fitting.data(), fitting.size()));
    ASSERT_TRUE(lut && lut->Clut);
    EXPECT_EQ(lut->Inputs, 15);
    double device[15]{};
    double output[3]{};
    // With every input at zero, the first grid entry comes back as 128 / 255, since one-byte
    // entries are scaled by 255.
    lut->Clut->Evaluate(device, output);
    EXPECT_NEAR(output[0], 128.0 / 255.0, 1e-12);

    // The same hostile mft2 placed as the A2B0 tag of a whole profile must also stop the forward
    // transform from being built.
    const Bytes profile = ProfileBuilder().ColorSpaces("FCLR", "Lab ").Tag("A2B0", mft2).Build();
    EXPECT_FALSE(ReadForwardTransform(TIccReader(profile.data(), profile.size())));
}

// rfind(prefix, 0) == 0 is a starts-with test; the text after "grid " is not fixed, so only the
// stage list is searched for.
TEST(TagElements, SummariesNameChannelsGridAndStages) {
    const std::span<const std::uint8_t> srgb = BuiltinSRGBProfile();
    const std::vector<std::uint8_t> cmyk = InflateBuiltinCMYKProfile();
    const TIccReader cmykReader(cmyk.data(), cmyk.size());
    const std::optional<TIccReader> a2b0 = TagElement(cmykReader, IccSignature("A2B0"));
    ASSERT_TRUE(a2b0);
    const std::optional<std::string> summary = SummariseNumericElement(*a2b0);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rfind("4 inputs, 3 outputs, grid ", 0), 0u) << *summary;
    EXPECT_NE(summary->find("; input curves, CLUT, output curves"), std::string::npos) << *summary;

    const std::optional<TIccReader> red = TagElement(TIccReader(srgb.data(), srgb.size()), IccSignature("rXYZ"));
    ASSERT_TRUE(red);
    // value_or("") turns a missing summary into a failed prefix match rather than an exception.
    EXPECT_EQ(SummariseNumericElement(*red).value_or("").rfind("X 0.4", 0), 0u);
}

}  // namespace
