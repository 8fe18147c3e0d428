#include "icc/BuiltinProfiles.h"

#include <gtest/gtest.h>

#include <functional>

#include "icc/QvICC.h"

#ifndef _WIN32
#include <lcms2.h>
#endif

namespace {

struct Builtin {
    const char* name;
    std::function<void(TQvICC&)> assign;
    // A positive size is compared with the holder's length.
    std::int32_t size;  // 0: any size
    // Compared byte for byte with header bytes 8 to 11.
    std::string version;
    std::string deviceClass;
    // Empty means only that some description exists is checked.
    std::string description;
    std::string input;
    std::string output;
};

// The length 4 keeps the zero bytes inside each version string, which would otherwise end it
// early.
const Builtin Builtins[] = {
    {"sRGB", &TQvICC::Assign_sRGBProfile, 3144, std::string("\x02\x10\x00\x00", 4), "mntr", "sRGB IEC61966-2.1",
     "RGB ", "XYZ "},
    {"AdobeRGB1998", &TQvICC::Assign_AdobeRGB1998, 560, std::string("\x02\x10\x00\x00", 4), "mntr",
     "Adobe RGB (1998)", "RGB ", "XYZ "},
    {"CMYK", &TQvICC::Assign_CMYKProfile, 0, std::string("\x02\x20\x00\x00", 4), "prtr", "", "CMYK", "Lab "},
};

class BuiltinProfileTest : public testing::TestWithParam<Builtin> {};

// Header fields are big-endian, so the first byte is the most significant.
std::uint32_t BigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

TEST_P(BuiltinProfileTest, IsAWellFormedProfile) {
    const Builtin& builtin = GetParam();
    TQvICC holder;
    builtin.assign(holder);
    // Beyond 132 bytes the header and tag count exist, which the reads below rely on.
    ASSERT_GT(holder.RawLength(), 132);
    if (builtin.size) {
        EXPECT_EQ(holder.RawLength(), builtin.size);
    }
    const std::uint8_t* raw = holder.Raw();
    // The first header word must equal the holder's own length.
    EXPECT_EQ(BigEndian(raw), static_cast<std::uint32_t>(holder.RawLength()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 8), 4), builtin.version);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 12), 4), builtin.deviceClass);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 36), 4), "acsp");
    EXPECT_EQ(holder.InputColorSpace(), builtin.input);
    EXPECT_EQ(holder.OutputColorSpace(), builtin.output);
    if (!builtin.description.empty()) {
        EXPECT_EQ(holder.Description(), builtin.description);
    }
    EXPECT_FALSE(holder.Description().empty());
    EXPECT_FALSE(holder.Copyright().empty());
#ifdef _WIN32
    EXPECT_TRUE(holder.IsValid()) << "the colour system rejected the built-in " << builtin.name << " profile";
#else
    cmsHPROFILE profile = cmsOpenProfileFromMem(raw, static_cast<cmsUInt32Number>(holder.RawLength()));
    ASSERT_NE(profile, nullptr) << "lcms2 rejected the built-in " << builtin.name << " profile";
    cmsCloseProfile(profile);
#endif
}

// Each profile's name becomes its test name; gtest accepts only letters, digits and underscores
// there, and all three names keep to them.
INSTANTIATE_TEST_SUITE_P(Builtins, BuiltinProfileTest, testing::ValuesIn(Builtins),
                         [](const testing::TestParamInfo<Builtin>& info) { return info.param.name; });

TEST(BuiltinProfiles, SRGBHasSeventeenTags) {
    const auto profile = BuiltinSRGBProfile();
    // The tag count sits at offset 128, just after the 128-byte header.
    EXPECT_EQ(BigEndian(profile.data() + 128), 17u);
}

#ifndef _WIN32
// The colorimetry is real: white stays white, and the CMYK ink model makes
// paper light and full black dark.
TEST(BuiltinProfiles, ConvertPlausiblyToLab) {
    // Each colour goes from 16-bit device values to L*a*b* doubles through lcms2's Lab profile,
    // created once and closed at the end. Only L* is checked.
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    struct Colour {
        const char* name;
        std::function<void(TQvICC&)> assign;
        cmsUInt32Number format;
        std::vector<std::uint16_t> input;
        double minL;
        double maxL;
    };
    const Colour colours[] = {
        {"sRGB white", &TQvICC::Assign_sRGBProfile, TYPE_RGB_16, {65535, 65535, 65535}, 99, 101},
        {"sRGB black", &TQvICC::Assign_sRGBProfile, TYPE_RGB_16, {0, 0, 0}, 0, 1},
        {"Adobe RGB white", &TQvICC::Assign_AdobeRGB1998, TYPE_RGB_16, {65535, 65535, 65535}, 99, 101},
        {"paper", &TQvICC::Assign_CMYKProfile, TYPE_CMYK_16, {0, 0, 0, 0}, 90, 101},
        {"full black", &TQvICC::Assign_CMYKProfile, TYPE_CMYK_16, {0, 0, 0, 65535}, 0, 30},
    };
    // Every profile and transform opened here is closed within its pass of the loop.
    for (const Colour& colour : colours) {
        SCOPED_TRACE(colour.name);
        TQvICC holder;
        colour.assign(holder);
        cmsHPROFILE profile = cmsOpenProfileFromMem(holder.Raw(), static_cast<cmsUInt32Number>(holder.RawLength()));
        ASSERT_NE(profile, nullptr);
        cmsHTRANSFORM transform = cmsCreateTransform(profile, colour.format, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
        ASSERT_NE(transform, nullptr);
        cmsCIELab result{};
        cmsDoTransform(transform, colour.input.data(), &result, 1);
        EXPECT_GE(result.L, colour.minL);
        EXPECT_LE(result.L, colour.maxL);
        cmsDeleteTransform(transform);
        cmsCloseProfile(profile);
    }
    cmsCloseProfile(lab);
}
#endif

}  // namespace
