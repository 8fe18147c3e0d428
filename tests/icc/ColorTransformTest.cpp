/*
 * Tests TQvICC colour transforms on Windows, where they run on the platform colour system, and
 * checks that elsewhere every transform is refused. A source holder builds a transform to a
 * destination holder for given pixel formats, intent and flags, keeps it, and reuses it while
 * CheckTransform still matches. Changing any parameter, the destination holder or the
 * destination's profile makes it rebuild. Freeing a kept transform sets IsApplied until Clear.
 * Helpers pack and unpack channel values per format, so cases state inputs and expected ranges as
 * plain integers.
 */
#include "icc/QvICC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "icc/ProfileBuilder.h"

namespace {

using namespace QvPixelFormat;

// ICC rendering intents, and one of the platform's transform creation flags.
constexpr int Perceptual = 0;

#ifdef _WIN32

// Only the Windows tests use these two, so they live in that branch while Perceptual is shared
// with the other branch.
constexpr int RelativeColorimetric = 1;
constexpr int BestMode = 3;

using Assigner = void (TQvICC::*)();
// Pointers to member functions, called as (holder.*assign)() to load a built-in profile.
const Assigner sRGB = &TQvICC::Assign_sRGBProfile;
const Assigner AdobeRGB = &TQvICC::Assign_AdobeRGB1998;
const Assigner CMYK = &TQvICC::Assign_CMYKProfile;

// Formats ending in 16 take two bytes per channel. CMYK formats have four channels and all others
// three.
bool IsWide(int format) { return format == RGB16 || format == BGR16 || format == CMYK16; }
int ChannelsOf(int format) { return format == CMYK8 || format == CMYK16 ? 4 : 3; }

// Channel values, pixel after pixel, stored as `format` stores them.
Bytes Pack(int format, const std::vector<int>& channels) {
    // Wide values go in through memcpy of a uint16, so they take the machine's byte order. 8-bit
    // values keep only their low byte.
    Bytes bytes;
    for (const int value : channels) {
        if (IsWide(format)) {
            const auto wide = static_cast<std::uint16_t>(value);
            std::uint8_t two[2];
            std::memcpy(two, &wide, sizeof two);
            bytes.insert(bytes.end(), two, two + 2);
        } else {
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return bytes;
}

std::vector<int> Unpack(int format, const Bytes& bytes) {
    std::vector<int> channels;
    for (std::size_t at = 0; at < bytes.size(); at += IsWide(format) ? 2 : 1) {
        // For 8-bit formats the byte is the value. For wide formats the two bytes read as a native
        // uint16 replace it, so Unpack reverses Pack.
        std::uint16_t wide = bytes[at];
        if (IsWide(format)) std::memcpy(&wide, &bytes[at], sizeof wide);
        channels.push_back(wide);
    }
    return channels;
}

// Both bounds are inclusive. Above always allows up to 65535, even for 8-bit channels.
struct Range {
    int low;
    int high;
};
Range Near(int value, int tolerance) { return {value - tolerance, value + tolerance}; }
Range Below(int value) { return {0, value}; }
Range Above(int value) { return {value, 65535}; }
Range Between(int low, int high) { return {low, high}; }

struct ConversionCase {
    const char* name;
    Assigner source;
    Assigner destination;
    int inputFormat;
    int outputFormat;
    std::vector<int> input;       // channel values, pixel after pixel
    std::vector<Range> expected;  // one for each output channel
};

std::vector<Range> NearAll(const std::vector<int>& values, int tolerance) {
    std::vector<Range> ranges;
    for (const int value : values) ranges.push_back(Near(value, tolerance));
    return ranges;
}

// Each case has one range per output channel of every pixel. For example, sRGB_to_CMYK has 9
// inputs, which make 3 pixels, and 3 * 4 = 12 ranges. Widening multiplies by 257, so 128 becomes
// 32896, and BGR16 output reverses the channel order.
const ConversionCase ConversionCases[] = {
    {"sRGB_to_sRGB_keeps_colours",
     sRGB,
     sRGB,
     RGB8,
     RGB8,
     {0, 0, 0, 255, 255, 255, 255, 0, 0, 12, 200, 77},
     NearAll({0, 0, 0, 255, 255, 255, 255, 0, 0, 12, 200, 77}, 1)},
    {"BGR_input_to_RGB_output", sRGB, sRGB, BGR8, RGB8, {77, 200, 12, 0, 0, 255}, NearAll({12, 200, 77, 255, 0, 0}, 1)},
    {"8_bit_RGB_widens_to_16_bit_BGR", sRGB, sRGB, RGB8, BGR16, {255, 128, 0}, NearAll({0, 32896, 65535}, 300)},
    {"16_bit_sRGB_to_sRGB_keeps_colours",
     sRGB,
     sRGB,
     RGB16,
     RGB16,
     {0, 65535, 1000, 40000, 20000, 60000},
     NearAll({0, 65535, 1000, 40000, 20000, 60000}, 256)},
    {"16_bit_BGR_narrows_to_8_bit_RGB", sRGB, sRGB, BGR16, RGB8, {65535, 32896, 0}, NearAll({0, 128, 255}, 1)},
    // The two spaces share their red primary, so sRGB red only gets a
    // smaller red value; sRGB green lies inside the wider Adobe green and
    // needs red and blue.
    {"sRGB_to_Adobe_RGB",
     sRGB,
     AdobeRGB,
     RGB8,
     RGB8,
     {255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0},
     {Above(253), Above(253), Above(253), Below(1), Below(1), Below(1), Between(205, 230), Below(3), Below(3),
      Between(125, 165), Above(253), Between(40, 80)}},
    {"sRGB_to_CMYK",
     sRGB,
     CMYK,
     RGB8,
     CMYK8,
     {255, 255, 255, 0, 0, 0, 255, 0, 0},
     {Below(5), Below(5), Below(5), Below(5), Between(0, 255), Between(0, 255), Between(0, 255), Above(240), Below(10),
      Above(230), Above(230), Below(10)}},
    {"16_bit_sRGB_to_16_bit_CMYK",
     sRGB,
     CMYK,
     RGB16,
     CMYK16,
     {65535, 65535, 65535, 0, 0, 0},
     {Below(1500), Below(1500), Below(1500), Below(1500), Between(0, 65535), Between(0, 65535), Between(0, 65535),
      Above(62000)}},
    {"CMYK_to_sRGB",
     CMYK,
     sRGB,
     CMYK8,
     RGB8,
     {0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0},
     {Above(240), Above(240), Above(240), Below(80), Below(80), Below(80), Below(40), Between(100, 220), Above(180)}},
    {"16_bit_CMYK_to_8_bit_BGR", CMYK, sRGB, CMYK16, BGR8, {0, 0, 0, 0}, {Above(240), Above(240), Above(240)}},
};

class ColorConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ColorConversionTest, ConvertsAScanline) {
    const ConversionCase& conversion = GetParam();
    // Width is the pixel count. For example, 12 RGB8 values make 4 pixels.
    const int width = static_cast<int>(conversion.input.size()) / ChannelsOf(conversion.inputFormat);
    // A case whose ranges do not cover every output channel stops here rather than comparing the
    // wrong channels.
    ASSERT_EQ(conversion.expected.size(), static_cast<std::size_t>(width * ChannelsOf(conversion.outputFormat)));

    TQvICC source;
    (source.*conversion.source)();
    TQvICC destination;
    (destination.*conversion.destination)();
    const Bytes input = Pack(conversion.inputFormat, conversion.input);
    // Bytes past the last pixel must stay as they are.
    const Bytes guard(8, 0xA5);
    // Packing one zero per expected channel gives exactly the bytes that width pixels take in the
    // output format. The guard follows them.
    Bytes output = Concat({Pack(conversion.outputFormat, std::vector<int>(conversion.expected.size())), guard});
    ASSERT_TRUE(source.Transform(destination, conversion.inputFormat, conversion.outputFormat, Perceptual, 0,
                                 input.data(), output.data(), width));

    EXPECT_EQ(Bytes(output.end() - 8, output.end()), guard);
    // The guard is cut off before unpacking so that it is not read as channels.
    output.resize(output.size() - 8);
    const std::vector<int> channels = Unpack(conversion.outputFormat, output);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        EXPECT_GE(channels[i], conversion.expected[i].low) << "channel " << i;
        EXPECT_LE(channels[i], conversion.expected[i].high) << "channel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltinProfiles, ColorConversionTest, testing::ValuesIn(ConversionCases),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(ColorTransform, ConvertsInPlaceEvenWhenPixelsWiden) {
    TQvICC source;
    source.Assign_sRGBProfile();
    TQvICC destination;
    destination.Assign_sRGBProfile();
    // Two 8-bit pixels at the start of room for two 16-bit ones.
    Bytes buffer = Concat({Pack(RGB8, {10, 100, 200, 250, 150, 50}), Bytes(6, 0)});
    ASSERT_TRUE(source.Transform(destination, RGB8, RGB16, Perceptual, 0, buffer.data(), buffer.data(), 2));
    const std::vector<int> channels = Unpack(RGB16, buffer);
    const int expected[] = {10, 100, 200, 250, 150, 50};
    // Widening multiplies by 257, so 100 becomes 25700, with 300 allowed either way.
    for (std::size_t i = 0; i < channels.size(); ++i) EXPECT_NEAR(channels[i], expected[i] * 257, 300) << i;
}

TEST(ColorTransform, RefusesFormatsThatDoNotSuitTheProfiles) {
    struct Mismatch {
        const char* name;
        Assigner source;
        Assigner destination;
        int inputFormat;
        int outputFormat;
    };
    // The first three pair a format with a profile of another channel count. The last two give no
    // format and an unknown one.
    const Mismatch mismatches[] = {
        {"CMYK pixels from an RGB profile", sRGB, sRGB, CMYK8, RGB8},
        {"RGB pixels into a CMYK profile", sRGB, CMYK, RGB8, RGB16},
        {"RGB pixels from a CMYK profile", CMYK, sRGB, BGR16, RGB8},
        {"no input format", sRGB, sRGB, 0, RGB8},
        {"unknown output format", sRGB, sRGB, RGB8, 99},
    };
    for (const Mismatch& mismatch : mismatches) {
        SCOPED_TRACE(mismatch.name);
        TQvICC source;
        (source.*mismatch.source)();
        TQvICC destination;
        (destination.*mismatch.destination)();
        const Bytes input(8, 0x40);
        Bytes output(8, 0x5A);
        EXPECT_FALSE(source.InitTransform(destination, mismatch.inputFormat, mismatch.outputFormat, Perceptual, 0));
        EXPECT_FALSE(source.Transform(destination, mismatch.inputFormat, mismatch.outputFormat, Perceptual, 0,
                                      input.data(), output.data(), 1));
        EXPECT_FALSE(source.IsTransforming());
        // A refused transform must leave the output at its fill value.
        EXPECT_EQ(output, Bytes(8, 0x5A));
    }
}

Bytes BuiltinBytes(Assigner assign) {
    TQvICC holder;
    (holder.*assign)();
    // Copies the holder's raw bytes, so the copy can be edited without changing the holder.
    return Bytes(holder.Raw(), holder.Raw() + holder.RawLength());
}

// The profile with one entry of its tag table under another signature.
Bytes RenamedTag(Bytes profile, const std::string& from, const std::string& to) {
    // Reads the big-endian tag count at 128, then walks the 12-byte entries from 132 and
    // overwrites each signature equal to `from`. `to` must be as long as `from`, four characters
    // here. If no entry matches, the profile comes back unchanged.
    const std::size_t count = std::size_t{profile[128]} << 24 | std::size_t{profile[129]} << 16 |
                              std::size_t{profile[130]} << 8 | profile[131];
    for (std::size_t entry = 132; entry < 132 + 12 * count; entry += 12) {
        if (std::equal(from.begin(), from.end(), profile.begin() + entry)) {
            std::copy(to.begin(), to.end(), profile.begin() + entry);
        }
    }
    return profile;
}

TEST(ColorTransform, NoTransformWithoutTwoUsableProfiles) {
    const Bytes junk(200, 0x41);
    const Bytes noRedCurve = RenamedTag(BuiltinBytes(sRGB), "rTRC", "zTRC");
    // The returned loader keeps a reference to `bytes`, so junk and noRedCurve must outlive every
    // Pair that holds it, as they do within this test.
    const auto load = [](const Bytes& bytes) {
        return
            [&bytes](TQvICC& holder) { holder.LoadFromBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size())); };
    };
    const auto nothing = [](TQvICC&) {};
    const auto builtin = [](TQvICC& holder) { holder.Assign_sRGBProfile(); };
    const auto cleared = [](TQvICC& holder) {
        holder.Assign_sRGBProfile();
        holder.Clear();
    };
    struct Pair {
        const char* name;
        std::function<void(TQvICC&)> source;
        std::function<void(TQvICC&)> destination;
    };
    const Pair pairs[] = {
        {"empty source", nothing, builtin},
        {"empty destination", builtin, nothing},
        {"cleared source", cleared, builtin},
        {"cleared destination", builtin, cleared},
        {"junk destination", builtin, load(junk)},
        // Opened by the platform, but it cannot convert without a red curve.
        {"source without a red curve", load(noRedCurve), builtin},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        TQvICC source;
        pair.source(source);
        TQvICC destination;
        pair.destination(destination);
        const Bytes input{255, 0, 0};
        Bytes output(3, 0x5A);
        EXPECT_FALSE(source.InitTransform(destination, RGB8, RGB8, Perceptual, 0));
        EXPECT_FALSE(source.Transform(destination, RGB8, RGB8, Perceptual, 0, input.data(), output.data(), 1));
        EXPECT_FALSE(source.IsTransforming());
        // MSTransform is 0 when no platform transform handle is held.
        EXPECT_EQ(source.MSTransform(), 0u);
        EXPECT_EQ(output, Bytes(3, 0x5A));
    }
}

// otherDestination is used as the index into the two destinations, so true selects the second
// holder.
struct Parameters {
    int inputFormat;
    int outputFormat;
    int intent;
    int flags;
    bool otherDestination;
};

TEST(ColorTransform, RebuildsOnlyWhenAParameterChanges) {
    const Parameters first{RGB8, RGB8, Perceptual, 0, false};
    struct Change {
        const char* name;
        Parameters second;
        bool rebuilds;
    };
    // Each change alters one field of `first`, and only the first case leaves all five equal.
    const Change changes[] = {
        {"same parameters", first, false},
        {"input format", {BGR8, RGB8, Perceptual, 0, false}, true},
        {"output format", {RGB8, BGR16, Perceptual, 0, false}, true},
        {"intent", {RGB8, RGB8, RelativeColorimetric, 0, false}, true},
        {"flags", {RGB8, RGB8, Perceptual, BestMode, false}, true},
        {"destination holder", {RGB8, RGB8, Perceptual, 0, true}, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TQvICC source;
        source.Assign_sRGBProfile();
        TQvICC destinations[2];
        for (TQvICC& destination : destinations) destination.Assign_sRGBProfile();
        const auto transform = [&](const Parameters& p) {
            const Bytes input(6, 0x80);
            // Six input bytes cover one 8-bit pixel. Twelve output bytes cover one pixel of the
            // widest output used, BGR16 at 6 bytes.
            Bytes output(12);
            return source.Transform(destinations[p.otherDestination], p.inputFormat, p.outputFormat, p.intent, p.flags,
                                    input.data(), output.data(), 1);
        };
        const auto matches = [&](const Parameters& p) {
            return source.CheckTransform(destinations[p.otherDestination], p.inputFormat, p.outputFormat, p.intent,
                                         p.flags);
        };
        const Parameters& second = change.second;

        ASSERT_TRUE(transform(first));
        EXPECT_TRUE(matches(first));
        EXPECT_FALSE(source.IsApplied());
        ASSERT_TRUE(transform(second));
        // Rebuilding released the first transform.
        EXPECT_EQ(source.IsApplied(), change.rebuilds);
        EXPECT_TRUE(matches(second));
        EXPECT_EQ(matches(first), !change.rebuilds);
        // The one-argument CheckTransform compares only the kept transform's input format. It
        // therefore follows `second`, and it matches `first` only when both share that format.
        EXPECT_TRUE(source.CheckTransform(second.inputFormat));
        EXPECT_EQ(source.CheckTransform(first.inputFormat), first.inputFormat == second.inputFormat);
    }
}

TEST(ColorTransform, FreeTransformSetsIsAppliedAndClearResetsIt) {
    TQvICC source;
    source.Assign_sRGBProfile();
    TQvICC destination;
    destination.Assign_AdobeRGB1998();

    ASSERT_TRUE(source.InitTransform(destination, RGB8, RGB8, Perceptual, 0));
    EXPECT_TRUE(source.IsTransforming());
    EXPECT_NE(source.MSTransform(), 0u);
    EXPECT_FALSE(source.IsApplied());

    // Freeing drops the handle and sets IsApplied, and a second call keeps it set.
    source.FreeTransform();
    EXPECT_FALSE(source.IsTransforming());
    EXPECT_EQ(source.MSTransform(), 0u);
    EXPECT_FALSE(source.CheckTransform(RGB8));
    EXPECT_TRUE(source.IsApplied());
    source.FreeTransform();
    EXPECT_TRUE(source.IsApplied());

    ASSERT_TRUE(source.InitTransform(destination, RGB8, RGB8, Perceptual, 0));
    // Clear both drops the transform and resets IsApplied, which FreeTransform does not.
    source.Clear();
    EXPECT_FALSE(source.IsTransforming());
    EXPECT_FALSE(source.CheckTransform(RGB8));
    EXPECT_FALSE(source.IsApplied());
}

// sRGB red (255, 0, 0) through a transform to `destination`: its first channel.
int RedThrough(TQvICC& source, TQvICC& destination) {
    const Bytes red{255, 0, 0};
    Bytes output(3);
    // Returns -1 when Transform refuses, so a failure cannot be mistaken for a channel value.
    if (!source.Transform(destination, RGB8, RGB8, Perceptual, 0, red.data(), output.data(), 1)) return -1;
    return output[0];
}

TEST(ColorTransform, FollowsADestinationThatLoadsAnotherProfile) {
    TQvICC source;
    source.Assign_sRGBProfile();
    TQvICC destination;
    destination.Assign_AdobeRGB1998();
    // Red becomes about 219 in Adobe RGB, the same spot the scanline case gives it.
    EXPECT_NEAR(RedThrough(source, destination), 219, 4);

    // The new profile may well get the handle the old one had.
    destination.Assign_sRGBProfile();
    // Reloading the destination stops the kept transform from matching, even with the same holder
    // and parameters, so the next call rebuilds and red stays 255.
    EXPECT_FALSE(source.CheckTransform(destination, RGB8, RGB8, Perceptual, 0));
    EXPECT_NEAR(RedThrough(source, destination), 255, 1);

    destination.Clear();
    // Transforming into a cleared destination fails and also drops the kept transform.
    EXPECT_EQ(RedThrough(source, destination), -1);
    EXPECT_FALSE(source.IsTransforming());
}

TEST(ColorTransform, ANewDestinationHolderGetsANewTransform) {
    TQvICC source;
    source.Assign_sRGBProfile();
    auto destination = std::make_unique<TQvICC>();
    destination->Assign_AdobeRGB1998();
    EXPECT_NEAR(RedThrough(source, *destination), 219, 4);

    // The transform outlives its destination; the next holder may even be
    // allocated where the old one was.
    destination.reset();
    // The kept transform still refers to the deleted holder. The 255 result below shows the new
    // holder gets a transform of its own.
    EXPECT_TRUE(source.IsTransforming());
    destination = std::make_unique<TQvICC>();
    destination->Assign_sRGBProfile();
    EXPECT_NEAR(RedThrough(source, *destination), 255, 1);
}

#else

// Linux has no platform colour system: every transform is refused.
TEST(ColorTransform, NothingTransformsWithoutAColorSystem) {
    // Init and Transform fail, no handle is held, and the output keeps its fill. FreeTransform
    // with nothing built leaves IsApplied false.
    TQvICC source;
    source.Assign_sRGBProfile();
    TQvICC destination;
    destination.Assign_sRGBProfile();
    const Bytes input{255, 0, 0};
    Bytes output(3, 0x5A);
    EXPECT_FALSE(source.InitTransform(destination, RGB8, RGB8, Perceptual, 0));
    EXPECT_FALSE(source.Transform(destination, RGB8, RGB8, Perceptual, 0, input.data(), output.data(), 1));
    EXPECT_FALSE(source.IsTransforming());
    EXPECT_EQ(source.MSTransform(), 0u);
    EXPECT_EQ(output, Bytes(3, 0x5A));
    source.FreeTransform();
    EXPECT_FALSE(source.IsApplied());
}

#endif

}  // namespace
