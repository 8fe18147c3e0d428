// Profiles that no one here wrote, from Debian's icc-profiles-free package:
// our five values must agree with what lcms2 reads from the same bytes.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/TextConvert.h"
#include "icc/ProfileParser.h"

namespace {

// dpkg's list of every path the package installed, one per line.
const char* PackageFileList = "/var/lib/dpkg/info/icc-profiles-free.list";

std::vector<std::string> PackageProfiles() {
    // A missing list reads as no lines, and the test's assertion then reports the package as not
    // installed.
    std::ifstream list(PackageFileList);
    std::vector<std::string> profiles;
    for (std::string line; std::getline(list, line);) {
        std::string lower = line;
        // The lower-case copy is only for matching the extension. The path is pushed unchanged.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.ends_with(".icc") || lower.ends_with(".icm")) profiles.push_back(line);
    }
    return profiles;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Takes the bytes from the most significant down and stops at the first zero byte, so a signature
// whose low byte is zero gives three characters.
std::string SignatureText(cmsUInt32Number signature) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((signature >> shift) & 0xFF);
        if (c == '\0') break;
        text += c;
    }
    return text;
}

// lcms2's reading of a text tag, for US English, as UTF-16 units.
std::wstring LcmsText(cmsHPROFILE profile, cmsTagSignature tag) {
    const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(profile, tag));
    // A missing tag gives an empty string, which must then match our empty text.
    if (!mlu) return {};
    // With a null buffer lcms2 returns only the byte count needed. The extra zero-initialised
    // element keeps the text terminated.
    const cmsUInt32Number bytes = cmsMLUgetWide(mlu, "en", "US", nullptr, 0);
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    cmsMLUgetWide(mlu, "en", "US", buffer.data(), static_cast<cmsUInt32Number>(buffer.size() * sizeof(wchar_t)));
    // The round trip through UTF-8 turns lcms2's wide characters into UTF-16 units, the form our
    // Unicode text uses.
    return Utf8ToUtf16(Utf16ToUtf8(std::wstring(buffer.data())));
}

TEST(RealProfiles, AgreeWithLcms2) {
    const std::vector<std::string> profiles = PackageProfiles();
    ASSERT_FALSE(profiles.empty()) << "icc-profiles-free is not installed (" << PackageFileList << ")";
    for (const std::string& path : profiles) {
        SCOPED_TRACE(path);
        const std::vector<std::uint8_t> bytes = ReadFile(path);
        const TProfileTexts ours = ParseProfileTexts(bytes.data(), static_cast<std::int32_t>(bytes.size()));

        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(ours.InputColorSpace, SignatureText(cmsGetColorSpace(profile)));
        EXPECT_EQ(ours.OutputColorSpace, SignatureText(cmsGetPCS(profile)));

        const std::wstring description = LcmsText(profile, cmsSigProfileDescriptionTag);
        // The ANSI description must match lcms2's text after conversion. The Unicode description
        // is compared only when the profile supplies one.
        EXPECT_EQ(AnsiToUtf16(ours.Description), description);
        if (!ours.DescriptionUnicode.empty()) {
            EXPECT_EQ(ours.DescriptionUnicode, description);
        }
        EXPECT_EQ(AnsiToUtf16(ours.Copyright), LcmsText(profile, cmsSigCopyrightTag));
        cmsCloseProfile(profile);
    }
}

}  // namespace
