// The anatomy of profiles that no one here wrote: Debian's icc-profiles-free,
// the other profiles installed in /usr/share/color/icc, and the built-ins.
// None may raise an error-level check, and every stored profile ID must equal
// what md5sum computes over a copy with the ID's excluded fields zeroed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "icc/BuiltinProfiles.h"
#include "icc/ProfileAnatomy.h"
#include "icc/ProfileId.h"
#include "icc/TempFolder.h"

namespace {

using ProfileBytes = std::vector<std::uint8_t>;

// icc-profiles-free and the profiles of other packages (ghostscript, argyll).
std::vector<std::string> InstalledProfiles() {
    std::vector<std::string> paths;
    // The error_code form of the iterator makes a missing root yield no entries instead of
    // throwing.
    for (const char* root : {"/usr/share/color/icc", "/usr/share/color/argyll/ref"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
            std::string extension = entry.path().extension().string();
            // The extension is lower-cased so files ending in .ICC or .ICM are also collected.
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (entry.is_regular_file() && (extension == ".icc" || extension == ".icm")) {
                paths.push_back(entry.path().string());
            }
        }
    }
    // Sorting makes the visiting order the same on every run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

ProfileBytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::map<std::string, ProfileBytes> AllProfiles() {
    std::map<std::string, ProfileBytes> profiles;
    for (const std::string& path : InstalledProfiles()) profiles[path] = ReadFile(path);
    const auto srgb = BuiltinSRGBProfile();
    const auto adobe = BuiltinAdobeRGB1998Profile();
    profiles["built-in sRGB"] = ProfileBytes(srgb.begin(), srgb.end());
    profiles["built-in Adobe RGB (1998)"] = ProfileBytes(adobe.begin(), adobe.end());
    // The CMYK built-in is read through InflateBuiltinCMYKProfile, while the two RGB built-ins are
    // copied from their byte ranges.
    profiles["built-in CMYK"] = InflateBuiltinCMYKProfile();
    return profiles;
}

// Error-level checks that real profiles raise for a reason they cannot help,
// by file name and code.
const std::map<std::pair<std::string, std::string>, const char*> KnownErrors = {};

TEST(RealProfileAnatomy, NoErrorLevelChecks) {
    const auto profiles = AllProfiles();
    // The three built-ins are always present, so passing this needs at least one installed
    // profile.
    ASSERT_GT(profiles.size(), 3u) << "no profiles installed in /usr/share/color/icc";
    for (const auto& [path, bytes] : profiles) {
        SCOPED_TRACE(path);
        const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(bytes.data(), bytes.size()));
        ASSERT_TRUE(anatomy.Header);
        EXPECT_FALSE(anatomy.Tags.empty());
        for (const TProfileCheck& check : anatomy.Checks) {
            if (check.Level != TCheckLevel::Error) continue;
            // KnownErrors is keyed by file name without the directory, so a listed profile matches
            // wherever it is installed.
            const std::string name = std::filesystem::path(path).filename().string();
            EXPECT_TRUE(KnownErrors.count({name, check.Code})) << check.Code << ": " << check.Text;
        }
    }
}

// Profiles whose ID field holds something other than their MD5, and why.
const std::map<std::string, const char*> KnownWrongIds = {
    {"LCMSLABI.ICM", "an early lcms wrote a counting pattern, not an MD5, into the ID field"},
};

std::string Md5sum(const std::string& path) {
    // The path is quoted in single quotes so spaces in it reach md5sum as one argument.
    const std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // The first 32 characters of md5sum's output are the hex digest. A failed pipe or no output
    // gives an empty string, which cannot match.
    return read ? std::string(line, 32) : std::string();
}

TEST(RealProfileAnatomy, StoredIdsEqualMd5sumOfTheZeroedCopy) {
    TempFolder folder;
    int withId = 0;
    for (const auto& [path, bytes] : AllProfiles()) {
        SCOPED_TRACE(path);
        const TProfileAnatomy anatomy = AnalyzeProfile(TIccReader(bytes.data(), bytes.size()));
        ASSERT_TRUE(anatomy.Header);
        if (!anatomy.Header->HasId()) continue;
        ++withId;
        // The copy stops at the size stated in the header, or at the file's end if the file is
        // shorter. The flags, the rendering intent and the ID itself are then zeroed, as the ID
        // computation requires.
        ProfileBytes zeroed(bytes.begin(), bytes.begin() + std::min<std::size_t>(anatomy.Header->Size, bytes.size()));
        std::fill_n(zeroed.begin() + HeaderFlagsOffset, 4, 0);
        std::fill_n(zeroed.begin() + HeaderIntentOffset, 4, 0);
        std::fill_n(zeroed.begin() + HeaderIdOffset, 16, 0);
        const std::filesystem::path copy = folder.Write("zeroed.icc", zeroed);
        ASSERT_TRUE(anatomy.ComputedId);
        // Our MD5 of the zeroed bytes must equal md5sum's result for the same bytes written to
        // disk.
        EXPECT_EQ(ProfileIdText(*anatomy.ComputedId), Md5sum(copy.string()));
        const std::string name = std::filesystem::path(path).filename().string();
        // The stored ID may differ from the computed one only for the profiles listed in
        // KnownWrongIds.
        EXPECT_EQ(anatomy.IdMatches(), !KnownWrongIds.count(name));
    }
    // At least one profile must carry an ID, otherwise the check above never runs.
    EXPECT_GT(withId, 0) << "no installed profile carries an ID";
}

}  // namespace
